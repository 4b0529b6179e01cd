/*
 * Puts a hunter beside a player, lets simulated time pass and reads the player's health to see
 * which strikes landed. StrikeScene settles the player before it spawns the hunter, so a health
 * value read afterwards is the baseline that the tests subtract from. A test alters the setup
 * either through the configure callback, while the hunter is being put together, or on the
 * finished scene between two waits. The knock-back cases build a rig of their own, since they
 * check only the vector and need no landed hit.
 */
#include <gtest/gtest.h>

#include "tests/hunters/HunterRig.hpp"

using hunter_rig::Brain;
using hunter_rig::Hunter;
using player_rig::Rig;

namespace {
// Half a strike period past the first wake-up (attackRate 0.5 s).
constexpr float kFirstWakeUp = 0.5f;

/// The player settled at the origin and a brainless hunter whose strike circle covers it.
struct StrikeScene {
    Rig rig;
    Hunter hunter;
    explicit StrikeScene(const std::function<void(Hunter&)>& configure = {}) {
        // The hunter is absent while the rig settles, so the waits in the tests count from its
        // spawn.
        rig.settle();
        hunter = hunter_rig::spawnHunter(rig, Brain::None, {0.8f, 0.0f}, configure);
    }
    int health() const { return rig.health->health; }
};
}  // namespace

TEST(Strike, EachWakeUpTakesTheDamageOfAPlayerInTheCircle) {
    StrikeScene s;
    const int before = s.health();
    // 0.6 s takes in the wake-up at 0.5 s but not the one at 1.0 s; the next wait ends at 1.1 s
    // and adds just that second one.
    s.rig.seconds(kFirstWakeUp + 0.1f);
    EXPECT_EQ(s.health(), before - 10);
    s.rig.seconds(0.5f);
    EXPECT_EQ(s.health(), before - 20);
}

TEST(Strike, APlayerOutsideTheCircleIsNotHurt) {
    StrikeScene s;
    const int before = s.health();
    s.hunter.root->setPosition({3.0f, 0.0f, 0.0f});
    s.rig.seconds(1.6f);
    EXPECT_EQ(s.health(), before);
}

struct KnockBackCase {
    const char* name;
    float facing;
    Vec2 expected;
};

class StrikeKnockBack : public testing::TestWithParam<KnockBackCase> {};

// Both components follow the facing, so a hunter facing right knocks the player down as well.
TEST_P(StrikeKnockBack, FollowsTheFacingInBothComponents) {
    // Declared before the rig, because the callback fills it while the rig is constructed.
    Hunter h;
    Rig rig([&](Rig& r) { h = hunter_rig::addHunter(r, Brain::None, {0.8f, 0.0f}); });
    h.root->setLocalScale({GetParam().facing, 1.0f, 1.0f});
    EXPECT_EQ(h.strike->knockBack(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Facings, StrikeKnockBack,
                         testing::Values(KnockBackCase{"left", 1.0f, {-4.0f, 6.0f}},
                                         KnockBackCase{"right", -1.0f, {4.0f, -6.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Strike, SwitchingTheScriptOffKeepsTheLoopStriking) {
    StrikeScene s;
    s.rig.frames();
    // A frame has already run, so the loop is going by now; 1.1 s more holds two wake-ups, 20
    // health.
    s.hunter.strike->setEnabled(false);
    const int before = s.health();
    s.rig.seconds(1.1f);
    EXPECT_EQ(s.health(), before - 20);
}

TEST(Strike, ALoopNeverStartedNeverStrikes) {
    // Switched off during setup, before the first frame can start the loop.
    StrikeScene s([](Hunter& h) { h.strike->setEnabled(false); });
    const int before = s.health();
    s.rig.seconds(1.6f);
    EXPECT_EQ(s.health(), before);
}

TEST(Strike, ADeadHunterDealsNoFurtherStrike) {
    StrikeScene s;
    s.rig.seconds(kFirstWakeUp + 0.1f);
    const int afterFirst = s.health();
    s.hunter.strike->Dead();
    s.rig.seconds(1.6f);
    EXPECT_EQ(s.health(), afterFirst);
    // The loop has ended: coming back to life through the flag alone strikes no more.
    s.hunter.strike->setEnabled(false);
    s.hunter.strike->setEnabled(true);
    s.rig.seconds(1.1f);
    EXPECT_EQ(s.health(), afterFirst);
}

TEST(Strike, FindsTheHealthAboveAColliderOfAChildObject) {
    StrikeScene s([](Hunter& h) {
        h.strike->object().world().find("LastCollider")->setLayer(hunter_rig::kHidingPlayer);
        // The mask is narrowed to the layer just given to LastCollider, so the hit has to come
        // through that collider.
        player_rig::setField(*h.strike, "isPlayer",
                             nlohmann::json::array({hunter_rig::kHidingPlayer}));
    });
    const int before = s.health();
    s.rig.seconds(kFirstWakeUp + 0.1f);
    EXPECT_EQ(s.health(), before - 10);
}

TEST(Strike, NoStrikePointMeansNoStrike) {
    StrikeScene s([](Hunter& h) { player_rig::setField(*h.strike, "attackPoint", nullptr); });
    const int before = s.health();
    s.rig.seconds(1.1f);
    EXPECT_EQ(s.health(), before);
}

#include <gtest/gtest.h>

#include <cmath>

#include "tests/hunters/HunterRig.hpp"

using hunter_rig::Brain;
using hunter_rig::Hunter;
using player_rig::Rig;

namespace {
/// A stealth hunter at `x`, the player at 0 beside a bush. `hidingRayHits` puts the player's
/// last collider on the layer of the hunter's hiding ray and keeps it on for ten seconds.
struct StealthScene {
    Rig rig;
    Hunter hunter;
    StealthScene(float x, bool hidingRayHits, const std::function<void(Hunter&)>& configure = {})
        : rig([hidingRayHits](Rig& r) {
              hunter_rig::addBush(r, 0.0f);
              if (!hidingRayHits) return;
              r.lastColliderObject->setLayer(hunter_rig::kHidingPlayer);
              player_rig::setField(*r.hideBush, "timeToDisableLastCollider", 10.0);
          }) {
        rig.settle();
        hunter_rig::placePlayer(rig, 0.0f);
        hunter = hunter_rig::spawnHunter(rig, Brain::Stealth, {x, 0.0f}, configure);
    }
    /// Runs frames until `done` holds (at most `limit` seconds).
    bool runUntil(const std::function<bool()>& done, float limit) {
        for (int i = 0; i < static_cast<int>(limit * 60.0f); ++i) {
            if (done()) return true;
            rig.frames();
        }
        return done();
    }
};
}  // namespace

TEST(Stealth, AWatchingHunterTurnsAboutEveryFrame) {
    StealthScene s(20.0f, false);
    for (float expected : {-1.0f, 1.0f, -1.0f, 1.0f}) {
        s.rig.frames();
        EXPECT_EQ(s.hunter.facing(), expected);
    }
    EXPECT_EQ(s.hunter.x(), 20.0f);
}

TEST(Stealth, TurningAboutLetsItSeeThePlayerBehindIt) {
    StealthScene s(-8.0f, false);
    s.rig.frames();  // faced left, away from the player: turns about
    EXPECT_FALSE(s.hunter.moving());
    s.rig.frames();
    EXPECT_TRUE(s.hunter.moving());
    EXPECT_GT(s.hunter.x(), -8.0f);
}

struct FrozenCase {
    const char* name;
    std::function<void(Rig&)> trouble;
};

class StealthFrozen : public testing::TestWithParam<FrozenCase> {};

// While the player is in the air or being hit the hunter neither turns nor paces.
TEST_P(StealthFrozen, NeitherTurnsNorPaces) {
    StealthScene s(20.0f, false);
    s.rig.frames();
    const float facing = s.hunter.facing();
    GetParam().trouble(s.rig);
    for (int i = 0; i < 5; ++i) {
        s.rig.frames();
        ASSERT_EQ(s.hunter.facing(), facing) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(PlayerStates, StealthFrozen,
                         testing::Values(FrozenCase{"Airborne",
                                                    [](Rig& r) {
                                                        r.body->setVelocity({0.0f, 6.0f});
                                                        r.frames(2);
                                                    }},
                                         FrozenCase{"BeingHit",
                                                    [](Rig& r) {
                                                        r.health->takeDamage(0, false, {}, false);
                                                    }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Stealth, AHiddenPlayerOutOfTheHidingRayIsPacedAroundNeverApproached) {
    devlog::Capture log;
    StealthScene s(10.0f, false, [](Hunter& h) {
        player_rig::setField(*h.controller, "chaseSpeed", 12.0);
        player_rig::setField(*h.controller, "startWaitTime", 1.0);
    });
    s.rig.frames();
    s.rig.hideBush->Hiding();
    ASSERT_TRUE(s.rig.hideBush->isHiding());
    // Pacing walks at half the chase speed toward the point 7 to the player's left.
    const float from = s.hunter.x();
    s.rig.frames();
    EXPECT_NEAR(s.hunter.x(), from - 6.0f / 60.0f, 1e-4f);
    EXPECT_TRUE(s.hunter.controller->searching());
    EXPECT_FALSE(s.hunter.launch->activeSelf());
    EXPECT_FALSE(s.hunter.striking());
    // Standing on a point allows for the last step's rounding (0.00001 units).
    const auto standsOn = [&](float x) { return std::fabs(s.hunter.x() - x) < 1e-5f; };
    ASSERT_TRUE(s.runUntil([&] { return standsOn(-7.0f); }, 4.0f));
    const float launchScale = s.hunter.launch->localScale().x;
    // The first arrival does not pause: it turns toward the player and sets off at once.
    s.rig.frames(3);
    EXPECT_EQ(s.hunter.facing(), -1.0f);
    EXPECT_EQ(s.hunter.launch->localScale().x, launchScale);  // the launch point is not turned
    EXPECT_GT(s.hunter.x(), -7.0f);
    ASSERT_TRUE(s.runUntil([&] { return standsOn(7.0f); }, 4.0f));
    // Later arrivals pause startWaitTime.
    s.rig.seconds(0.9f);
    EXPECT_TRUE(standsOn(7.0f));
    EXPECT_FALSE(s.hunter.moving());
    s.rig.seconds(0.3f);
    EXPECT_LT(s.hunter.x(), 7.0f);
    EXPECT_EQ(log.count("instantDeath"), 0);
    EXPECT_TRUE(s.rig.hideBush->isHiding());
}

TEST(Stealth, AHunterThatCatchesAHidingPlayerClosesInAndKillsIt) {
    devlog::Capture log;
    StealthScene s(8.0f, true);
    int deaths = 0;
    s.rig.health->OnDie.add([&](PlayerHealth*, const NoArgs&) { ++deaths; });
    s.rig.frames();  // watching: turns about, now facing right, away from the player
    s.rig.frames();  // faces left again
    s.rig.hideBush->Hiding();
    Handle<SceneObject> hunter(s.hunter.root);
    Handle<SceneObject> gfx(s.hunter.gfx);
    bool attackedOnTheWay = false;
    ASSERT_TRUE(s.runUntil(
        [&] {
            if (hunter && (s.hunter.launch->activeSelf() || s.hunter.striking()))
                attackedOnTheWay = true;
            return !hunter;
        },
        6.0f));
    EXPECT_FALSE(attackedOnTheWay);
    EXPECT_EQ(log.count("instantDeath"), 1);
    EXPECT_EQ(deaths, 1);
    ASSERT_TRUE(gfx);
    EXPECT_EQ(gfx->parent(), nullptr);
    // It stood within half the striking distance of the player when it killed.
    EXPECT_LE(std::fabs(gfx->position().x), 1.0f);
    // The player is flung away from the hunter once the death's delay is over.
    s.rig.seconds(1.1f);
    EXPECT_LT(s.rig.body->velocity().x * gfx->position().x, 0.0f);
}

TEST(Stealth, AHunterThatLosesTheHidingRayStopsClosingIn) {
    devlog::Capture log;
    StealthScene s(8.0f, true);
    player_rig::setField(*s.rig.hideBush, "timeToDisableLastCollider", 0.3);
    s.rig.frames(2);
    s.rig.hideBush->Hiding();
    s.rig.seconds(0.2f);
    const float closing = s.hunter.x();
    EXPECT_LT(closing, 8.0f - 0.2f * 3.0f);  // pacing and chasing steps together
    s.rig.seconds(0.5f);
    // Only the pacing step is left: half the chase speed, toward the point left of the player.
    const float from = s.hunter.x();
    s.rig.frames(10);
    EXPECT_NEAR(s.hunter.x(), from - 10.0f * 1.5f / 60.0f, 1e-3f);
    s.rig.seconds(4.0f);
    EXPECT_EQ(log.count("instantDeath"), 0);
    EXPECT_NE(s.rig.world.find("Hunter"), nullptr);
}

TEST(Stealth, AfterThePlayerLeavesTheBushItSearchesUntilItSeesThePlayer) {
    StealthScene s(10.0f, false, [](Hunter& h) {
        player_rig::setField(*h.controller, "chaseSpeed", 12.0);
        player_rig::setField(*h.controller, "sightDistance", 8.0);  // blind to the player at 10
    });
    s.rig.frames(2);  // turned about twice: facing left, toward the player, when it hides
    ASSERT_EQ(s.hunter.facing(), 1.0f);
    s.rig.hideBush->Hiding();
    // Pacing to the far point walks past the bush; past it the hunter looks away from the player.
    ASSERT_TRUE(s.runUntil([&] { return s.hunter.x() < -2.0f; }, 3.0f));
    s.rig.hideBush->StopHiding();
    const float facing = s.hunter.facing();
    const float x = s.hunter.x();
    s.rig.frames(3);
    EXPECT_TRUE(s.hunter.controller->searching());
    EXPECT_EQ(s.hunter.facing(), facing);  // pacing on, not turning about
    EXPECT_LT(s.hunter.x(), x);
    // At the pacing point it turns toward the player, sees it and chases.
    ASSERT_TRUE(s.runUntil([&] { return !s.hunter.controller->searching(); }, 3.0f));
    EXPECT_TRUE(s.hunter.controller->isPlayerSeen());
    EXPECT_EQ(s.hunter.facing(), -1.0f);  // turned toward the player, 7 units to its right
}

TEST(Stealth, WithoutAPlayerItStaysPut) {
    Rig rig;
    rig.settle();
    rig.world.destroy(*rig.player);
    rig.frames();
    Hunter h = hunter_rig::spawnHunter(rig, Brain::Stealth, {5.0f, 0.0f});
    rig.seconds(0.5f);
    EXPECT_EQ(h.x(), 5.0f);
    EXPECT_EQ(h.facing(), 1.0f);
}

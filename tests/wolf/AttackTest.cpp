#include <gtest/gtest.h>

#include "tests/wolf/WolfRig.hpp"

using wolf_rig::kPlayerHealth;
using wolf_rig::Layout;
using wolf_rig::Rig;

namespace {
constexpr int kDamage = 10;  // the fixture's bite

/// Bites so far, read from the player's health.
int bites(const Rig& rig) {
    return (kPlayerHealth - rig.health->health) / kDamage;
}

/// A wolf whose jaws reach the whole fixture, so every bite test finds the player.
void longJaws(Rig& r) {
    wolf_rig::setField(*r.wolfBite, "attackRange", 100.0);
}
}  // namespace

// ---- the rate -----------------------------------------------------------------------------

struct RateCase {
    const char* name;
    std::function<void(Rig&)> doing;  // what the wolf does meanwhile
};

class WolfBiteRate : public testing::TestWithParam<RateCase> {};

TEST_P(WolfBiteRate, OneBiteTestASecondFromTheFirstFrameWhateverTheWolfDoes) {
    Rig rig(Layout{}, longJaws);
    rig.frames();  // the first frame starts the loop
    GetParam().doing(rig);
    rig.seconds(0.95f);
    EXPECT_EQ(bites(rig), 0);
    rig.seconds(0.1f);
    EXPECT_EQ(bites(rig), 1);
    rig.seconds(0.9f);
    EXPECT_EQ(bites(rig), 1);
    rig.seconds(0.1f);
    EXPECT_EQ(bites(rig), 2);
    rig.seconds(1.0f);
    EXPECT_EQ(bites(rig), 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, WolfBiteRate,
                         testing::Values(RateCase{"Pursuing", [](Rig&) {}},
                                         RateCase{"Patrolling",
                                                  [](Rig& r) {
                                                      r.patrol->setEnabled(true);
                                                      r.pursuit->setEnabled(false);
                                                  }},
                                         RateCase{"Stopped",
                                                  [](Rig& r) {
                                                      r.patrol->setEnabled(false);
                                                      r.pursuit->setEnabled(false);
                                                  }},
                                         RateCase{"BiteScriptSwitchedOff",
                                                  [](Rig& r) { r.wolfBite->setEnabled(false); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- what a bite does ---------------------------------------------------------------------

TEST(WolfBite, APlayerPassingThroughBetweenTwoTestsIsNotHurt) {
    Rig rig(Layout{.playerAt = {-20.0f, 0.0f}});  // out of sight and reach
    rig.frames();
    rig.seconds(0.3f);
    rig.placePlayer(-1.2f);  // in the jaws
    rig.seconds(0.4f);
    rig.placePlayer(-20.0f);
    rig.seconds(0.8f);
    EXPECT_EQ(rig.health->health, kPlayerHealth);
}

TEST(WolfBite, TheFirstBitePinsThePlayerDownTheNextOnlyHurt) {
    Rig rig(Layout{}, longJaws);
    rig.frames();
    const std::size_t freezesBefore = rig.movement->OnGrounded.size();
    ASSERT_TRUE(rig.framesUntil([&] { return bites(rig) == 1; }));
    // noEscape: the health script waits for the next ground contact to freeze the player.
    EXPECT_EQ(rig.movement->OnGrounded.size(), freezesBefore + 1);
    EXPECT_FALSE(rig.movement->enabled());
    EXPECT_FALSE(rig.hideBush->enabled());
    EXPECT_FALSE(rig.playerBite->enabled());

    rig.hideBush->setEnabled(true);
    rig.playerBite->setEnabled(true);
    ASSERT_TRUE(rig.framesUntil([&] { return bites(rig) == 2; }));
    EXPECT_TRUE(rig.movement->enabled());  // the health script's own switch-on stands
    EXPECT_TRUE(rig.hideBush->enabled());
    EXPECT_TRUE(rig.playerBite->enabled());
    EXPECT_EQ(rig.movement->OnGrounded.size(), freezesBefore + 2);
}

TEST(WolfBite, AStopAskedDuringAWaitLetsOneMoreTestHappenThenEndsTheLoop) {
    Rig rig(Layout{}, longJaws);
    rig.frames();
    rig.seconds(0.5f);
    ASSERT_TRUE(rig.wolfBite->callMethod("SetCanAttack", false));  // as the player's last bite
    rig.seconds(0.6f);
    EXPECT_EQ(bites(rig), 1);
    rig.seconds(5.0f);
    EXPECT_EQ(bites(rig), 1);
    rig.wolfBite->SetCanAttack(true);  // the loop is over for good
    rig.seconds(2.0f);
    EXPECT_EQ(bites(rig), 1);
}

// ---- faults -------------------------------------------------------------------------------

TEST(WolfBiteFaults, SomethingOnThePlayersLayersThatIsNotThePlayerIsNotBitten) {
    Rig rig(Layout{.playerAt = {-20.0f, 0.0f}}, [](Rig& r) {
        SceneObject& decoy = r.world.createObject("Decoy");
        decoy.setLayer(wolf_rig::kPlayer);
        decoy.setLocalPosition({-1.2f, 0.4f});
        decoy.addPart<BoxCollider>()->setSize({0.2f, 0.2f});
        r.pursuit->setEnabled(false);  // the decoy would draw its sight: the wolf stays put
    });
    rig.frames();
    rig.seconds(1.1f);
    EXPECT_EQ(rig.health->health, kPlayerHealth);
    rig.world.destroy(*rig.world.find("Decoy"));
    rig.placePlayer(-1.2f);
    ASSERT_TRUE(rig.framesUntil([&] { return bites(rig) == 1; }));
    EXPECT_FALSE(rig.hideBush->enabled());  // the decoy did not use up the first bite
}

TEST(WolfBiteFaults, WithoutJawsTheLoopRunsAndBitesNothing) {
    Rig rig(Layout{}, [](Rig& r) {
        longJaws(r);
        wolf_rig::setField(*r.wolfBite, "attackPoint", nullptr);
    });
    rig.seconds(3.5f);
    EXPECT_EQ(rig.health->health, kPlayerHealth);
}

TEST(WolfBiteFaults, ARateOfZeroTestsOnceAFrame) {
    Rig rig(Layout{}, [](Rig& r) {
        longJaws(r);
        wolf_rig::setField(*r.wolfBite, "attackRate", 0.0);
        wolf_rig::setField(*r.wolfBite, "damage", 1);
    });
    rig.frames();
    rig.frames(5);
    EXPECT_EQ(rig.health->health, kPlayerHealth - 5);
}

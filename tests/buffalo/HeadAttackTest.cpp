#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/buffalo/BuffaloScene.hpp"

using buffalo_scene::kRestingY;
using buffalo_scene::Scene;

namespace {
/// A lurking buffalo that never sees the animal by itself: only bites drive it.
void blind(Scene& s) {
    s.set(*s.charge, "startSightDistance", 0.0);
    s.set(*s.charge, "normalSightDistance", 0.0);
}
}  // namespace

// ---- main paths ----------------------------------------------------------------------------

struct ButtCase {
    const char* name;
    float playerX;
    float facingBefore;
};

class BuffaloButt : public ::testing::TestWithParam<ButtCase> {};

TEST_P(BuffaloButt, ABiteThatLeavesItAliveTurnsItAndLaunchesThePlayerWhereverTheyStand) {
    const ButtCase c = GetParam();
    Scene s({20.0f, 0.0f}, c.playerX);
    blind(s);
    s.buffalo->setLocalScale({c.facingBefore, 1.0f, 1.0f});
    s.frames(3);
    s.bite();
    s.frames(2);
    EXPECT_EQ(s.cues->butted, 1);
    EXPECT_FLOAT_EQ(s.facing(), -c.facingBefore);
    EXPECT_EQ(s.health->health, 100 - 20);
    EXPECT_FALSE(s.headAttack->enabled()) << "the controller switched it off once it was dealt";
    // A launching hit stuns for launchTime (1 s), a plain one only for hurtTime (0.2 s).
    s.seconds(0.5f);
    EXPECT_FALSE(s.movement->enabled());
    s.seconds(0.7f);
    EXPECT_TRUE(s.movement->enabled());
}

INSTANTIATE_TEST_SUITE_P(Facings, BuffaloButt,
                         ::testing::Values(ButtCase{"BehindItAfterTheTurn", 10.0f, 1.0f},
                                           ButtCase{"FarOffFacingRight", -20.0f, -1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BuffaloController, TheChargeComesBackAfterThePause) {
    Scene s;
    blind(s);
    s.frames(3);
    s.bite();
    s.frames(2);
    ASSERT_EQ(s.cues->butted, 1);
    s.seconds(0.8f);
    EXPECT_FALSE(s.charge->enabled()) << "recovering";
    s.seconds(0.4f);
    EXPECT_TRUE(s.charge->enabled());
}

struct ClearCase {
    const char* name;
    float secondsAfterButt;
    bool keepsRunning;
};

class BuffaloRecovery : public ::testing::TestWithParam<ClearCase> {};

TEST_P(BuffaloRecovery, EveryFrameOfThePauseStartsAHandBackThatClearsTheRunAgain) {
    const ClearCase c = GetParam();
    Scene s;
    blind(s);
    s.frames(3);
    s.bite();
    s.frames(2);
    ASSERT_EQ(s.cues->butted, 1);
    s.seconds(c.secondsAfterButt);
    ASSERT_TRUE(s.charge->enabled());
    const float before = s.x();
    s.charge->setStartMoving(true);
    s.frames(10);
    // Inside the second pause the run lasts one frame before a late hand-back clears it.
    const float step = 6.0f / 60.0f;
    EXPECT_NEAR(std::fabs(s.x() - before), c.keepsRunning ? 10.0f * step : step, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Moments, BuffaloRecovery,
                         ::testing::Values(ClearCase{"InTheSecondPause", 1.5f, false},
                                           ClearCase{"AfterIt", 2.3f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- arming ------------------------------------------------------------------------------

struct ArmCase {
    const char* name;
    int bites;
    int butts;
};

class BuffaloArming : public ::testing::TestWithParam<ArmCase> {};

TEST_P(BuffaloArming, TheButtIsArmedOnlyBelowMaxHealth) {
    const ArmCase c = GetParam();
    Scene s;
    blind(s);
    s.set(*s.enemyHealth, "initialHealth", 5);
    s.set(*s.controller, "maxHealth", 3);
    s.frames(3);
    for (int i = 0; i < c.bites; ++i) {
        s.bite();
        s.frames(5);
    }
    EXPECT_EQ(s.cues->butted, c.butts);
    if (c.butts == 0) {
        // Halted: the bite switched the charge off and nothing hands it back.
        s.player->setPosition({17.0f, kRestingY, 0.0f});
        s.seconds(2.0f);
        EXPECT_FALSE(s.charge->enabled());
        EXPECT_FLOAT_EQ(s.x(), 20.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Bites, BuffaloArming,
                         ::testing::Values(ArmCase{"FourLeft", 1, 0},
                                           ArmCase{"ThreeLeft", 2, 0},  // not below maxHealth 3
                                           ArmCase{"TwoLeft", 3, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BuffaloController, TheButtComesOnceInALifetimeAndALaterBiteHaltsTheBuffalo) {
    Scene s;
    blind(s);
    s.frames(3);
    s.bite();
    // Past the second pause too: no late hand-back is left to switch the charge on again.
    s.seconds(2.5f);
    ASSERT_TRUE(s.charge->enabled());
    s.bite();  // one hit point left
    s.seconds(3.0f);
    EXPECT_EQ(s.cues->butted, 1);
    EXPECT_EQ(s.health->health, 80);
    EXPECT_FALSE(s.charge->enabled());
    EXPECT_FLOAT_EQ(s.x(), 20.0f) << "at one hit point only a charge that is on runs";
}

TEST(BuffaloController, ABiteDuringTheSecondPauseIsUndoneByALateHandBack) {
    Scene s;
    blind(s);
    s.frames(3);
    s.bite();
    s.seconds(1.5f);
    ASSERT_TRUE(s.charge->enabled());
    s.bite();  // one hit point left: the bite switches the charge off ...
    ASSERT_FALSE(s.charge->enabled());
    s.seconds(0.6f);
    // ... and a hand-back started in the first pause switches it on again: wounded to one hit
    // point, it now charges back and forth.
    EXPECT_TRUE(s.charge->enabled());
    const float x = s.x();
    s.frames(10);
    EXPECT_NE(s.x(), x);
}

TEST(BuffaloController, StaysPassiveUntilTheFirstBite) {
    Scene s;
    blind(s);
    s.seconds(2.0f);
    EXPECT_FALSE(s.controller->enabled());
    EXPECT_FALSE(s.headAttack->enabled());
    EXPECT_EQ(s.cues->butted, 0);
}

// ---- faults --------------------------------------------------------------------------------

TEST(BuffaloHeadAttack, WithNoObjectNamedPlayerTheButtHitsNobodyAndTheChargeStillReturns) {
    Scene s;
    blind(s);
    s.player->setName("Animal");
    s.frames(3);
    s.bite();
    s.seconds(1.5f);
    EXPECT_EQ(s.cues->butted, 1);
    EXPECT_EQ(s.health->health, 100);
    EXPECT_TRUE(s.charge->enabled());
}

TEST(BuffaloController, WithNoHeadAttackABiteOnlyHaltsTheBuffalo) {
    Scene s;
    blind(s);
    s.buffalo->removeScript(*s.headAttack);
    s.frames(3);
    // The controller looked its parts up at creation; the removed head attack is gone now.
    s.bite();
    s.seconds(2.0f);
    EXPECT_EQ(s.cues->butted, 0);
    EXPECT_EQ(s.health->health, 100);
    EXPECT_FALSE(s.charge->enabled());
}

#include <gtest/gtest.h>

#include <string>

#include "tests/buffalo/BuffaloScene.hpp"

using buffalo_scene::kRestingY;
using buffalo_scene::Scene;

namespace {
// World units the fixture's buffalo covers in one frame (6 units a second).
constexpr float kStep = 6.0f / 60.0f;
// Float slack on positions summed from many frame steps.
constexpr float kSlack = 1e-3f;
}  // namespace

// ---- main paths ----------------------------------------------------------------------------

TEST(BuffaloCharge, LurksInTheDarkUntilItsSightRayMeetsThePlayer) {
    Scene s;  // the sight point is 8.4 units from the animal's nearest edge
    s.set(*s.charge, "startSightDistance", 5.0);
    s.frames(30);
    EXPECT_FLOAT_EQ(s.x(), 20.0f);
    EXPECT_TRUE(s.anim->getBool("ShakeHead"));
    EXPECT_FALSE(s.anim->getBool("Running"));
    EXPECT_EQ(s.cues->emerged, 0);

    s.player->setPosition({16.0f, kRestingY, 0.0f});
    s.frames(5);
    EXPECT_LT(s.x(), 20.0f);
    EXPECT_FALSE(s.anim->getBool("ShakeHead"));
    EXPECT_TRUE(s.anim->getBool("Running"));
    EXPECT_EQ(s.cues->emerged, 1);
}

TEST(BuffaloCharge, RunsPastThePlayerTurnsAndRunsBackPastIt) {
    Scene s;  // offset 3, stop distance 0.5, the animal at x = 10
    ASSERT_TRUE(s.runUntilTurned());
    // Aimed at 10 - 3 = 7: the run ended within the stop distance of it.
    EXPECT_LE(s.x(), 7.5f + kSlack);
    EXPECT_GT(s.x(), 7.5f - kStep - kSlack);
    EXPECT_LT(s.facing(), 0.0f);

    ASSERT_TRUE(s.runUntilTurned());
    // Seen again after the turn, now aimed at 10 + 3 = 13.
    EXPECT_GE(s.x(), 12.5f - kSlack);
    EXPECT_LT(s.x(), 12.5f + kStep + kSlack);
    EXPECT_GT(s.facing(), 0.0f);
    EXPECT_EQ(s.cues->emerged, 1) << "it comes out of the dark once in its life";
}

TEST(BuffaloCharge, ARunKeepsItsHeightAndWritesDepthZeroWhenItMoves) {
    Scene s;
    s.set(*s.charge, "startSightDistance", 5.0);
    s.buffalo->setLocalPosition({20.0f, 0.25f, 0.7f});
    s.frames(10);
    EXPECT_FLOAT_EQ(s.buffalo->position().z, 0.7f) << "standing leaves depth alone";

    s.player->setPosition({16.0f, kRestingY, 0.0f});
    s.frames(10);
    EXPECT_LT(s.x(), 20.0f);
    EXPECT_FLOAT_EQ(s.buffalo->position().y, 0.25f);
    EXPECT_FLOAT_EQ(s.buffalo->position().z, 0.0f);
}

// ---- the stop distance ---------------------------------------------------------------------

struct StopCase {
    const char* name;
    float startX;
    bool turnsAtOnce;
};

class BuffaloStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(BuffaloStop, ARunEndsWhenTheGapFallsToTheStopDistance) {
    const StopCase c = GetParam();
    // At one hit point it runs without seeing the animal; its target is 10 - 3 = 7.
    Scene s({c.startX, 0.0f});
    s.set(*s.enemyHealth, "initialHealth", 1);
    s.frames();
    if (c.turnsAtOnce) {
        EXPECT_FLOAT_EQ(s.x(), c.startX);
        EXPECT_LT(s.facing(), 0.0f);
    } else {
        EXPECT_FLOAT_EQ(s.x(), c.startX - kStep);
        EXPECT_GT(s.facing(), 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Gaps, BuffaloStop,
                         ::testing::Values(StopCase{"GapEqualsStopDistance", 7.5f, true},
                                           StopCase{"GapJustAbove", 7.5078125f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- sight ---------------------------------------------------------------------------------

struct SightCase {
    const char* name;
    double normalSightDistance;
    bool seesFarPlayer;
};

class BuffaloSight : public ::testing::TestWithParam<SightCase> {};

TEST_P(BuffaloSight, FromTheFirstRunTheRayIsNormalSightDistanceLong) {
    const SightCase c = GetParam();
    Scene s;
    s.set(*s.charge, "startSightDistance", 5.0);
    s.set(*s.charge, "normalSightDistance", c.normalSightDistance);
    s.player->setPosition({16.0f, kRestingY, 0.0f});  // within the start sight
    s.frames(5);
    ASSERT_LT(s.x(), 20.0f) << "it started running";

    // About 13 units ahead: beyond the start sight, within 30 and beyond 10.
    s.player->setPosition({5.0f, kRestingY, 0.0f});
    s.frames(5);
    EXPECT_EQ(s.anim->getBool("ShakeHead"), !c.seesFarPlayer);
}

INSTANTIATE_TEST_SUITE_P(Lengths, BuffaloSight,
                         ::testing::Values(SightCase{"Normal30", 30.0, true},
                                           SightCase{"Normal10", 10.0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- health --------------------------------------------------------------------------------

TEST(BuffaloCharge, AtOneHitPointItChargesBackAndForthWithoutSeeingThePlayer) {
    Scene s;
    s.set(*s.enemyHealth, "initialHealth", 1);
    s.set(*s.charge, "startSightDistance", 0.0);
    s.set(*s.charge, "normalSightDistance", 0.0);
    ASSERT_TRUE(s.runUntilTurned());
    EXPECT_NEAR(s.x(), 7.5f - kStep / 2.0f, kStep / 2.0f + kSlack);
    ASSERT_TRUE(s.runUntilTurned());
    EXPECT_NEAR(s.x(), 12.5f + kStep / 2.0f, kStep / 2.0f + kSlack);
    EXPECT_TRUE(s.anim->getBool("ShakeHead")) << "never saw the animal";
    EXPECT_EQ(s.cues->emerged, 0);
}

TEST(BuffaloCharge, AtTwoHitPointsItStandsAfterARunWhileThePlayerIsOutOfSight) {
    Scene s;
    s.set(*s.enemyHealth, "initialHealth", 2);
    // Seen at the start; after the turn the animal is 0.9 units off the sight point: unseen.
    s.set(*s.charge, "normalSightDistance", 0.5);
    ASSERT_TRUE(s.runUntilTurned());
    const float stoppedAt = s.x();
    s.frames(60);
    EXPECT_FLOAT_EQ(s.x(), stoppedAt);
    EXPECT_TRUE(s.anim->getBool("ShakeHead"));
    EXPECT_TRUE(s.anim->getBool("Running")) << "nothing sets it back";
}

// ---- faults --------------------------------------------------------------------------------

TEST(BuffaloCharge, WithoutASightPointOrAPlayerItStandsAndShakesItsHead) {
    Scene s;
    s.set(*s.charge, "sightPoint", nullptr);
    s.frames(30);
    EXPECT_FLOAT_EQ(s.x(), 20.0f);
    EXPECT_TRUE(s.anim->getBool("ShakeHead"));

    // Wounded to one hit point it would run even unseen, but with no animal there is no aim.
    Scene alone;
    alone.set(*alone.enemyHealth, "initialHealth", 1);
    alone.player->setTag("Untagged");
    alone.frames(30);
    EXPECT_FLOAT_EQ(alone.x(), 20.0f);
    EXPECT_FALSE(alone.anim->getBool("Running"));
}

TEST(BuffaloCharge, TurnAroundByNameMirrorsItAndSwapsItsSight) {
    Scene s;
    s.set(*s.charge, "startSightDistance", 5.0);
    s.frames(3);
    ASSERT_TRUE(s.charge->callMethod("TurnAround"));
    EXPECT_FLOAT_EQ(s.facing(), -1.0f);
    // Looking right now: the animal to its right, within sight, is seen and charged.
    s.player->setPosition({23.0f, kRestingY, 0.0f});
    s.frames(5);
    EXPECT_FALSE(s.anim->getBool("ShakeHead"));
    EXPECT_GT(s.x(), 20.0f);
}

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/wolf/WolfRig.hpp"

using wolf_rig::Layout;
using wolf_rig::Rig;

namespace {
constexpr float kStep = 3.0f / 60.0f;  // the fixture's patrol speed over one frame
constexpr Vec2 kLeft{-1.0f, 0.0f};
constexpr Vec2 kRight{1.0f, 0.0f};

/// The hand-over from the pursuit, as the pursuit itself does it.
void startPatrol(Rig& rig) {
    rig.patrol->setEnabled(true);
    rig.pursuit->setEnabled(false);
}
}  // namespace

TEST(WolfPatrol, TheLevelDataStateIsPursuitOnPatrolOff) {
    Rig rig(Layout{}, [](Rig& r) { r.patrol->setEnabled(true); });  // even if left on
    EXPECT_TRUE(rig.pursuit->enabled());
    EXPECT_FALSE(rig.patrol->enabled());
    // The patrol's enable step never ran: it would have turned the wolf.
    EXPECT_FLOAT_EQ(rig.wolf->localScale().x, 1.0f);
}

TEST(WolfPatrol, WalksBetweenPointsFixedAroundThePlayerAtItsStart) {
    // The player at x = 20 when the patrol starts: the stretch is 13 to 27 for good.
    Rig rig(Layout{.wolfAt = {20.0f, 0.0f}, .playerAt = {20.0f, 3.0f}});
    rig.frames();
    rig.setPlayerVisible(false);
    startPatrol(rig);
    EXPECT_EQ(rig.patrol->getPatrolPoints()[0], (Vec2{13.0f, 0.0f}));
    EXPECT_EQ(rig.patrol->getPatrolPoints()[1], (Vec2{27.0f, 0.0f}));
    rig.placePlayer(60.0f);  // walks away
    float lowest = rig.wolfX();
    float highest = rig.wolfX();
    for (int i = 0; i < 60 * 20; ++i) {
        rig.frames();
        lowest = std::min(lowest, rig.wolfX());
        highest = std::max(highest, rig.wolfX());
        ASSERT_EQ(rig.wolf->position().y, 0.0f);
    }
    EXPECT_NEAR(lowest, 13.0f + 0.25f, kStep);
    EXPECT_NEAR(highest, 27.0f - 0.25f, kStep);
}

TEST(WolfPatrol, TurnsToFaceEachPointItHeadsFor) {
    Rig rig(Layout{.wolfAt = {20.0f, 0.0f}, .playerAt = {20.0f, 3.0f}});
    rig.frames();
    startPatrol(rig);
    // Looking right after the turn on entry, it first heads left for point 0 and turns.
    EXPECT_EQ(rig.patrol->getLookingDirection(), kRight);
    rig.frames();
    EXPECT_EQ(rig.patrol->getLookingDirection(), kLeft);
    EXPECT_FLOAT_EQ(rig.wolf->localScale().x, 1.0f);
    ASSERT_TRUE(rig.framesUntil([&] { return rig.patrol->getCurrentPatrolPoint() == 1; }));
    rig.frames();
    EXPECT_EQ(rig.patrol->getLookingDirection(), kRight);
    EXPECT_FLOAT_EQ(rig.wolf->localScale().x, -1.0f);
}

TEST(WolfPatrol, ANewPatrolHeadsForThePointIndexTheLastOneWasHeadingFor) {
    Rig rig(Layout{.wolfAt = {20.0f, 0.0f}, .playerAt = {20.0f, 3.0f}});
    rig.frames();
    startPatrol(rig);
    ASSERT_TRUE(rig.framesUntil([&] { return rig.patrol->getCurrentPatrolPoint() == 1; }));
    rig.patrol->setEnabled(false);
    rig.pursuit->setEnabled(true);
    rig.placePlayer(40.0f);  // the next stretch is 33 to 47
    rig.frames();
    startPatrol(rig);
    EXPECT_EQ(rig.patrol->getCurrentPatrolPoint(), 1);
    const float before = rig.wolfX();
    rig.frames();
    EXPECT_NEAR(rig.wolfX(), before + kStep, 1e-4f);  // towards 47, not 33
}

TEST(WolfPatrol, SeeingThePlayerHandsBackAndStillTakesOnePatrolStepFacingThePlayer) {
    // The player ahead on the right once the patrol's entry turn has the wolf looking right.
    Rig rig(Layout{.playerAt = {3.0f, 0.0f}});
    rig.frames();
    startPatrol(rig);  // points -4 and 10; heading for -4
    ASSERT_EQ(rig.patrol->getLookingDirection(), kRight);
    rig.frames();
    EXPECT_TRUE(rig.pursuit->enabled());
    EXPECT_FALSE(rig.patrol->enabled());
    EXPECT_EQ(rig.pursuit->getLookingDirection(), kRight);  // Face(1, 0)
    EXPECT_FLOAT_EQ(rig.pursuit->getDirectionOffset(), -2.0f);
    // Then the patrol's step towards -4: one step left, with no patrol turn after `Face`: the
    // wolf still looks at the player on its right, and the pursuit's next frame sees it.
    EXPECT_NEAR(rig.wolfX(), -kStep, 1e-4f);
    EXPECT_FLOAT_EQ(rig.wolf->localScale().x, -1.0f);
    rig.frames();
    EXPECT_GT(rig.wolfX(), -kStep + 1e-4f);  // the pursuit runs at the player
    EXPECT_EQ(rig.pursuit->getLookingDirection(), kRight);
    EXPECT_FLOAT_EQ(rig.wolf->localScale().x, -1.0f);
}

TEST(WolfPatrol, TheWolfResumesThePursuitOfAPlayerItFindsAgain) {
    Rig rig(Layout{.wolfAt = {16.0f, 0.0f}, .playerAt = {10.0f, 0.0f}});
    rig.frames(10);
    rig.setPlayerVisible(false);
    ASSERT_TRUE(rig.framesUntil([&] { return rig.patrol->enabled(); }));
    rig.setPlayerVisible(true);
    ASSERT_TRUE(rig.framesUntil([&] { return rig.pursuit->enabled(); }));
    EXPECT_FALSE(rig.patrol->enabled());
    rig.seconds(3.0f);
    EXPECT_NEAR(std::abs(rig.wolfX() - 10.0f), 2.0f, kStep);  // stands at stopDistance again
    EXPECT_TRUE(rig.wolfAnim->getBool("Attacking"));
}

TEST(WolfPatrolFaults, WithoutAPlayerTheStretchIsCentredOnTheWolf) {
    Rig rig(Layout{.wolfAt = {5.0f, 1.0f}}, [](Rig& r) { r.player->setTag("Untagged"); });
    rig.frames();
    startPatrol(rig);
    EXPECT_EQ(rig.patrol->getPatrolPoints()[0], (Vec2{-2.0f, 1.0f}));
    EXPECT_EQ(rig.patrol->getPatrolPoints()[1], (Vec2{12.0f, 1.0f}));
}

/*
 * Runs the wolf's chase in a hand-built scene and checks where the wolf stands, which way it
 * looks, whether it holds the attack pose and whether pursuit or patrol is switched on. Each test
 * builds its own Rig and advances it in whole frames of 1/60 s. A player is hidden by switching
 * its box off, which leaves its position as it was. Sight and arrival together pick the outcome:
 * run, stand in the attack pose, search near the player, or hand over to the patrol.
 */
#include <gtest/gtest.h>

#include "tests/wolf/WolfRig.hpp"

using wolf_rig::Layout;
using wolf_rig::Rig;

namespace {
// Works out to 0.05 units. It is also the tolerance for stopping places, since a wolf moving in
// whole steps can stop up to one step past the mark. It must follow the rig's chaseSpeed.
constexpr float kStep = 3.0f / 60.0f;  // the fixture's chase speed over one frame
constexpr Vec2 kLeft{-1.0f, 0.0f};
constexpr Vec2 kRight{1.0f, 0.0f};
}  // namespace

// ---- main paths ---------------------------------------------------------------------------

TEST(WolfPursuit, RunsAtThePlayerItSeesThenStandsInTheAttackPose) {
    Rig rig;  // wolf at 0 looking left, player at -5
    rig.frames();
    EXPECT_NEAR(rig.wolfX(), -kStep, 1e-4f);
    EXPECT_FALSE(rig.wolfAnim->getBool("Attacking"));
    ASSERT_TRUE(rig.framesUntil([&] { return rig.wolfAnim->getBool("Attacking"); }));
    EXPECT_NEAR(rig.wolfX(), -5.0f + 2.0f, kStep);  // stopped stopDistance short of the player
    const float standing = rig.wolfX();
    rig.frames(30);
    EXPECT_FLOAT_EQ(rig.wolfX(), standing);
    EXPECT_TRUE(rig.pursuit->enabled());
    EXPECT_FALSE(rig.patrol->enabled());
}

TEST(WolfPursuit, LeavesTheAttackPoseWhenThePlayerStepsAway) {
    Rig rig;
    ASSERT_TRUE(rig.framesUntil([&] { return rig.wolfAnim->getBool("Attacking"); }));
    // The gap grows from about 2 to about 5, beyond stopDistance, so the pose must end and the run
    // resume.
    rig.placePlayer(-8.0f);
    rig.frames(3);
    EXPECT_FALSE(rig.wolfAnim->getBool("Attacking"));
    EXPECT_LT(rig.wolfX(), -3.0f);
}

TEST(WolfPursuit, AfterLosingSightRunsOffsetBeyondThePlayer) {
    // Looking left at a player at x = 10 with offset 2: the search point is x = 8.
    Rig rig(Layout{.wolfAt = {16.0f, 0.0f}, .playerAt = {10.0f, 0.0f}});
    // Ten frames cover about 0.5 units, so the wolf is near 15.5, well short of its stop at 12,
    // when it loses sight.
    rig.frames(10);
    ASSERT_TRUE(rig.pursuit->hasSeenPlayer());
    rig.setPlayerVisible(false);
    ASSERT_TRUE(rig.framesUntil([&] { return !rig.pursuit->enabled(); }));
    EXPECT_NEAR(rig.wolfX(), 8.0f + 2.0f, kStep);  // arrived: stopDistance from the point
    EXPECT_TRUE(rig.patrol->enabled());
}

TEST(WolfPursuit, TheHandOverTurnsTheWolfAndFixesThePatrolAroundThePlayer) {
    Rig rig(Layout{.wolfAt = {16.0f, 0.0f}, .playerAt = {10.0f, 0.0f}});
    rig.frames(10);
    rig.setPlayerVisible(false);
    ASSERT_TRUE(rig.framesUntil([&] { return !rig.pursuit->enabled(); }));
    // The patrol's enable step turned the wolf; the pursuit's facing rule then found the wolf
    // still right of its target, looking left, and left it so.
    EXPECT_FLOAT_EQ(rig.wolf->localScale().x, -1.0f);
    EXPECT_EQ(rig.patrol->getLookingDirection(), kRight);
    EXPECT_EQ(rig.pursuit->getLookingDirection(), kLeft);
    // The points take the wolf's height and lie 7 units either side of the player's x: 10 - 7 = 3
    // and 10 + 7 = 17.
    const float y = rig.wolf->position().y;
    EXPECT_EQ(rig.patrol->getPatrolPoints()[0], (Vec2{3.0f, y}));
    EXPECT_EQ(rig.patrol->getPatrolPoints()[1], (Vec2{17.0f, y}));
}

TEST(WolfPursuit, ARunStepWritesDepthZero) {
    Rig rig(Layout{}, [](Rig& r) { r.wolf->setLocalPosition({0.0f, 0.0f, 0.5f}); });
    rig.frames();
    EXPECT_EQ(rig.wolf->position().z, 0.0f);
    EXPECT_LT(rig.wolfX(), 0.0f);
}

// ---- arriving: a gap exactly equal to stopDistance counts ---------------------------------

struct ArrivalCase {
    const char* name;
    bool seesOnArrival;
    bool attacking;
    bool patrolling;
};

class WolfArrival : public testing::TestWithParam<ArrivalCase> {};

// Setting the offset to 0 puts the search point on the player, so the gap is 2 whether or not the
// wolf still sees it, and 2 and 0 are exact as floats. With the rig's offset of 2 the unseen
// target would be -2 and the gap 4, and the wolf would run on.
TEST_P(WolfArrival, AGapOfExactlyStopDistanceIsArrival) {
    const ArrivalCase& c = GetParam();
    // The player stands exactly stopDistance (2) away, in the wolf's sight.
    Rig rig(Layout{.wolfAt = {2.0f, 0.0f}, .playerAt = {0.0f, 0.0f}},
            [](Rig& r) { wolf_rig::setField(*r.pursuit, "offset", 0.0); });
    rig.frames();  // seen: exactly arrived, so the attack pose
    // Without this the NotSeeing case could stand still merely because the wolf had no sighting to
    // follow up.
    ASSERT_TRUE(rig.pursuit->hasSeenPlayer());
    rig.setPlayerVisible(c.seesOnArrival);
    rig.frames();
    EXPECT_FLOAT_EQ(rig.wolfX(), 2.0f);  // no move either way
    EXPECT_EQ(rig.wolfAnim->getBool("Attacking"), c.attacking);
    EXPECT_EQ(rig.patrol->enabled(), c.patrolling);
    EXPECT_EQ(rig.pursuit->enabled(), !c.patrolling);
}

INSTANTIATE_TEST_SUITE_P(Cases, WolfArrival,
                         testing::Values(ArrivalCase{"Seeing", true, true, false},
                                         ArrivalCase{"NotSeeing", false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Face ---------------------------------------------------------------------------------

struct FaceCase {
    const char* name;
    Vec2 direction;
    float scaleX;
    float offsetSign;
};

class WolfFace : public testing::TestWithParam<FaceCase> {};

TEST_P(WolfFace, SetsScaleOffsetAndLookingDirection) {
    const FaceCase& c = GetParam();
    Rig rig;
    // The scale starts at -2 for Left and 2 for Right, wrong in both sign and size, so Face has to
    // write it outright; flipping the sign would leave a width of 2.
    rig.wolf->setLocalScale({-c.scaleX * 2.0f, 1.0f, 1.0f});  // some other facing before
    rig.pursuit->Face(c.direction);
    EXPECT_EQ(rig.wolf->localScale(), (Vec3{c.scaleX, 1.0f, 1.0f}));
    EXPECT_FLOAT_EQ(rig.pursuit->getDirectionOffset(), c.offsetSign * 2.0f);
    EXPECT_EQ(rig.pursuit->getLookingDirection(), c.direction);
}

INSTANTIATE_TEST_SUITE_P(Cases, WolfFace,
                         testing::Values(FaceCase{"Left", kLeft, 1.0f, 1.0f},
                                         FaceCase{"Right", kRight, -1.0f, -1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- waiting ------------------------------------------------------------------------------

struct UnseenCase {
    const char* name;
    Vec2 playerAt;
};

class WolfWaiting : public testing::TestWithParam<UnseenCase> {};

TEST_P(WolfWaiting, AWolfThatNeverSawThePlayerStaysPut) {
    Rig rig(Layout{.playerAt = GetParam().playerAt});
    for (float x : {GetParam().playerAt.x, GetParam().playerAt.x + 1.0f, GetParam().playerAt.x}) {
        rig.placePlayer(x);
        rig.frames(20);
    }
    EXPECT_FALSE(rig.pursuit->hasSeenPlayer());
    EXPECT_EQ(rig.wolf->position(), (Vec3{0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(rig.pursuit->enabled());
    EXPECT_FALSE(rig.patrol->enabled());
}

// Sight starts at -0.9 and reaches 10 units, to x = -10.9. BeyondSight keeps the player's near
// edge at -12.6, then -11.6 after the one-unit step, so it stays out of reach. AboveTheRay puts
// the box between y = 2.0 and 2.8, while the sight point is at 0.4.
INSTANTIATE_TEST_SUITE_P(Cases, WolfWaiting,
                         testing::Values(UnseenCase{"Behind", {4.0f, 0.0f}},
                                         UnseenCase{"BeyondSight", {-13.0f, 0.0f}},
                                         UnseenCase{"AboveTheRay", {-4.0f, 2.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- missing pieces -----------------------------------------------------------------------

TEST(WolfPursuitFaults, WithoutAPlayerTheWolfWaits) {
    Rig rig(Layout{}, [](Rig& r) { r.player->setTag("Untagged"); });
    rig.frames(30);
    EXPECT_EQ(rig.wolfX(), 0.0f);
}

TEST(WolfPursuitFaults, WithoutAPatrolThePursuitStaysOnAtTheSearchPoint) {
    Rig rig(Layout{.wolfAt = {16.0f, 0.0f}, .playerAt = {10.0f, 0.0f}, .withPatrol = false});
    rig.frames(10);
    rig.setPlayerVisible(false);
    // Four seconds at speed 3 would cover 12 units; only about 5.5 remain, so the wolf has long
    // arrived.
    rig.seconds(4.0f);
    EXPECT_TRUE(rig.pursuit->enabled());
    EXPECT_NEAR(rig.wolfX(), 10.0f, kStep);
    rig.placePlayer(5.0f);  // back in sight, ahead of the wolf
    rig.setPlayerVisible(true);
    rig.frames(5);
    // Five frames can cover 0.25 units. Asking for more than one step keeps the spread of the
    // resting place from passing as a run.
    EXPECT_LT(rig.wolfX(), 10.0f - kStep);
}

TEST(WolfPursuitFaults, WithoutASightPointTheWolfSeesNothing) {
    Rig rig(Layout{}, [](Rig& r) { wolf_rig::setField(*r.pursuit, "sightPoint", nullptr); });
    rig.frames(30);
    EXPECT_FALSE(rig.pursuit->hasSeenPlayer());
    EXPECT_EQ(rig.wolfX(), 0.0f);
}

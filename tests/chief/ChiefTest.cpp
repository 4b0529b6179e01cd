// The simpler chief: its late turn to the right, its strikes, and the script that holds it back.

#include "tests/chief/ChiefRig.hpp"

namespace {
using namespace chief_rig;

// Builds a chief at the origin and a player for each case, runs the world in 0.02 s frames, then
// reads what happened from the chief's x scale and launch force, the player's health and the fired
// triggers. A positive x scale is facing left, a negative one facing right. The turn left comes at
// once and the turn right after a delay, so the turning tests move the player across and count
// frames.
constexpr float kDelay = 0.5f;

// ---- turning --------------------------------------------------------------------------------

TEST(Chief, FacesAPlayerOnItsRightOnlyAfterTheDelay) {
    Brute b(kPlayerFarLeft, kDelay);
    b.tick(3);
    ASSERT_FLOAT_EQ(b.facing(), 1.0f);
    b.movePlayer(kPlayerFarRight);
    b.tick();  // the frame that sees the player on the right
    // Taken after the frame that first sees the player on the right, so the wait is measured from
    // there. The 2 s cap makes a chief that never turns fail the test instead of looping for ever.
    const float crossed = b.now();
    while (b.facing() > 0.0f && b.now() - crossed < 2.0f) b.tick();
    EXPECT_NEAR(b.now() - crossed, kDelay, 1.5f * kTick);
    // A turn writes the whole scale, z included, which comes out as 0.
    EXPECT_EQ(b.chief->localScale(), Vec3(-1.0f, 1.0f, 0.0f));
}

TEST(Chief, FacesAPlayerOnItsLeftAtOnce) {
    Brute b(kPlayerFarRight, kDelay);
    b.tick(40);
    ASSERT_FLOAT_EQ(b.facing(), -1.0f);
    b.movePlayer(kPlayerFarLeft);
    b.tick();
    EXPECT_EQ(b.chief->localScale(), Vec3(1.0f, 1.0f, 0.0f));
}

TEST(Chief, ALateTurnRightAfterThePlayerCameBackLastsOneFrame) {
    Brute b(kPlayerFarLeft, kDelay);
    b.tick();
    b.movePlayer(kPlayerFarRight);
    // 0.1 s on the right starts the 0.5 s wait without finishing it, and going back left does not
    // cancel it.
    b.tick(5);
    b.movePlayer(kPlayerFarLeft);
    b.tick();
    ASSERT_FLOAT_EQ(b.facing(), 1.0f) << "faced at once on the left";
    std::vector<float> facings;
    for (int i = 0; i < 40; ++i) {
        b.tick();
        facings.push_back(b.facing());
    }
    // Five frames on the right leave one pending turn, not five; the 0.8 s watched here outlast
    // the 0.4 s or so still to wait.
    EXPECT_EQ(std::count(facings.begin(), facings.end(), -1.0f), 1)
        << "the pending turn still comes, and the next frame undoes it";
    EXPECT_FLOAT_EQ(facings.back(), 1.0f);
}

TEST(Chief, APlayerAtTheSameXIsNotFaced) {
    for (const float start : {1.0f, -1.0f}) {
        Brute b({0.0f, 6.0f}, 0.0f);
        b.chief->setLocalScale({start, 1.0f, 1.0f});
        b.tick(20);
        // A turn would have set z to 0, so z still at 1 shows that none was written, even with a
        // delay of 0.
        EXPECT_EQ(b.chief->localScale(), Vec3(start, 1.0f, 1.0f)) << "starting at " << start;
    }
}

// ---- striking -------------------------------------------------------------------------------

struct LaunchCase {
    const char* name;
    Vec2 player;
    float x;
};

class ChiefLaunch : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(ChiefLaunch, TheLaunchPointsAwayFromThePlayersSideKeepingItsHeight) {
    const LaunchCase& c = GetParam();
    Brute b(c.player, kDelay);
    b.tick();
    // Only x is rewritten, to plus or minus the rig's launchForceX of 5: the authored 7 goes and
    // the 4 stays. A player at the same x gets the same launch as one on the left.
    EXPECT_EQ(b.brute->launchForce, Vec2(c.x, 4.0f));
}

INSTANTIATE_TEST_SUITE_P(Cases, ChiefLaunch,
                         ::testing::Values(LaunchCase{"PlayerOnTheRight", kPlayerFarRight, -5.0f},
                                           LaunchCase{"PlayerOnTheLeft", kPlayerFarLeft, 5.0f},
                                           LaunchCase{"PlayerAtTheSameX", {0.0f, 6.0f}, 5.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Chief, TheFirstStrikeUsesTheAuthoredLaunchAndLaterOnesThePreviousFrames) {
    Brute b(kPlayerInReach, kDelay);
    ASSERT_EQ(b.brute->launchForce, Vec2(7.0f, 4.0f));
    b.tick();
    EXPECT_EQ(b.playerHealth->health, 97) << "struck on its first frame";
    EXPECT_EQ(b.brute->launchForce, Vec2(5.0f, 4.0f)) << "rewritten after the strike";
}

TEST(Chief, StrikesOnEveryFrameThePlayerStaysInReach) {
    Brute b(kPlayerInReach, kDelay);
    for (int i = 1; i <= 10; ++i) {
        b.tick();
        EXPECT_EQ(b.playerHealth->health, 100 - 3 * i);
        // Reading the triggers also clears them, so each frame has to fire its own.
        EXPECT_TRUE(fired(b.triggers(), "Attack")) << "frame " << i;
    }
    b.movePlayer(kPlayerFarLeft);
    b.tick(5);
    EXPECT_EQ(b.playerHealth->health, 70);
    EXPECT_FALSE(fired(b.triggers(), "Attack"));
}

TEST(Chief, WithAnAttackRateStrikesAtOnceThenOnceEachRate) {
    Brute b(kPlayerInReach, kDelay);
    setField(*b.brute, "attackRate", 0.5);
    b.tick();
    EXPECT_EQ(b.playerHealth->health, 97);  // the first strike does not wait
    b.tick(23);                             // 0.46 s at the rig's 0.02 s frames: still waiting
    EXPECT_EQ(b.playerHealth->health, 97);
    // 25 frames after the first strike make 0.5 s, so exactly one more is due: 97 - 3 = 94.
    b.tick(2);
    EXPECT_EQ(b.playerHealth->health, 94);
}

TEST(ChiefMissing, WithoutAStrikePointItOnlyTurns) {
    Brute b(kPlayerInReach, 0.0f);
    setField(*b.brute, "attackDetection", nullptr);
    b.tick(5);
    EXPECT_EQ(b.playerHealth->health, 100);
    EXPECT_TRUE(b.triggers().empty());
    b.movePlayer(kPlayerFarRight);
    b.tick(3);
    EXPECT_FLOAT_EQ(b.facing(), -1.0f);
}

// ---- held back ------------------------------------------------------------------------------

struct Held : Brute {
    ActivateScriptsAfterTime* holder = nullptr;
    // The base has already built the chief, so the holder's field has an object to name.
    explicit Held(bool withChief) : Brute(kPlayerInReach, kDelay) {
        SceneObject& o = world.createObject("Chief Start");
        World::Construction batch(world);
        holder = o.addScript<ActivateScriptsAfterTime>();
        if (withChief) setField(*holder, "chief", "Chief");
        setField(*holder, "time", 1.0);
    }
};

TEST(ActivateScriptsAfterTime, HoldsTheChiefOffForItsTimeThenLetsItStrike) {
    Held h(true);
    // First-frame steps all come before the frame's calls: held before its first strike.
    h.tick();
    EXPECT_FALSE(h.brute->enabled());
    while (h.now() < 0.98f) h.tick();
    EXPECT_EQ(h.playerHealth->health, 100) << "no strike while held";
    h.tick(3);
    EXPECT_TRUE(h.brute->enabled());
    EXPECT_LT(h.playerHealth->health, 100);
}

TEST(ActivateScriptsAfterTime, WithoutAChiefItDoesNothing) {
    Held h(false);
    h.tick(60);
    EXPECT_TRUE(h.brute->enabled());
    EXPECT_LT(h.playerHealth->health, 100);
}
}  // namespace

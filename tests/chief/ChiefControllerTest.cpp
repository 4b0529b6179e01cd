// The watching chief: turning, the front strike and its deadly half, the spin, the collapse.

#include "tests/chief/ChiefRig.hpp"

namespace {
using namespace chief_rig;

// ---- facing ---------------------------------------------------------------------------------

struct FacingCase {
    const char* name;
    Vec2 player;
    // Facing is the signed x scale: 1.1 looks left, -1.1 looks right.
    float startFacing;
    float expectedFacing;
};

class ChiefFacing : public ::testing::TestWithParam<FacingCase> {};

TEST_P(ChiefFacing, TurnsTowardsThePlayerKeepingItsSize) {
    const FacingCase& c = GetParam();
    Guard g({.player = c.player});
    g.chief->setLocalScale({c.startFacing, 1.1f, 1.0f});
    g.tick(3);
    EXPECT_FLOAT_EQ(g.facing(), c.expectedFacing);
    // A turn writes z as 0 although the test starts it at 1, so y and z are checked only in the
    // cases that expect a turn.
    if (c.startFacing != c.expectedFacing) {
        EXPECT_FLOAT_EQ(g.chief->localScale().y, 1.1f);
        EXPECT_FLOAT_EQ(g.chief->localScale().z, 0.0f);
    }
}

// In the last two cases the player shares the chief's x, and whichever way it looks stays: neither
// side wins a tie.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChiefFacing,
    ::testing::Values(FacingCase{"PlayerOnTheRight", kPlayerFarRight, 1.1f, -1.1f},
                      FacingCase{"PlayerOnTheLeft", kPlayerFarLeft, -1.1f, 1.1f},
                      FacingCase{"AlreadyFacingRight", kPlayerFarRight, -1.1f, -1.1f},
                      FacingCase{"AlreadyFacingLeft", kPlayerFarLeft, 1.1f, 1.1f},
                      FacingCase{"SameXFacingLeft", {0.0f, 6.0f}, 1.1f, 1.1f},
                      FacingCase{"SameXFacingRight", {0.0f, 6.0f}, -1.1f, -1.1f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChiefController, DoesNotTurnWhileAFrontStrikeRuns) {
    Guard g({.player = kPlayerInFront});
    ASSERT_TRUE(g.untilStrike());
    g.movePlayer(kPlayerFarRight);
    while (g.strike->enabled()) {
        g.tick();
        // The tick itself may have ended the strike, so its state is asked again; the facing is
        // held only while the strike is still on.
        if (g.strike->enabled()) {
            ASSERT_FLOAT_EQ(g.facing(), 1.1f);
        }
    }
    // The strike's end does not turn the chief by itself; the next step that watches again does.
    g.tick();
    EXPECT_FLOAT_EQ(g.facing(), -1.1f);
}

// ---- the front strike -----------------------------------------------------------------------

TEST(ChiefController, HandsThePlayersHealthOverAndSwitchesBothAttacksOff) {
    Guard g;
    g.tick();
    EXPECT_FALSE(g.spin->enabled());
    EXPECT_FALSE(g.strike->enabled());
    // The handed-over health is what the spin kills through.
    g.movePlayer(kPlayerAbove);
    g.tick(2);
    EXPECT_EQ(g.kills(), 1);
}

TEST(ChiefController, APlayerInFrontStartsOneStrikeOfItsDuration) {
    Guard g({.player = kPlayerInFront});
    ASSERT_TRUE(g.untilStrike());
    // Reading the triggers also empties them, which is why the check at the end of this test sees
    // only what fired after this point.
    EXPECT_TRUE(fired(g.triggers(), "FrontAttack"));
    const float start = g.now();
    g.movePlayer(kPlayerFarLeft);
    while (g.strike->enabled()) g.tick();
    // Time advances in whole steps, so the end can miss the exact duration by a step; the half
    // step more absorbs rounding.
    EXPECT_NEAR(g.now() - start, kStrikeSeconds, 1.5f * kTick);
    EXPECT_FALSE(fired(g.triggers(), "FrontAttack")) << "one strike, not restarted";
}

TEST(ChiefController, StrikesFollowEachOtherWithoutPauseWhileThePlayerStaysInFront) {
    Guard g({.player = kPlayerInFront});
    setField(*g.strike, "PlayerLayer", json::array());  // harmless, so the player stays
    ASSERT_TRUE(g.untilStrike());
    g.triggers();
    int strikesEnded = 0;
    // The limit of 100 steps keeps the test from hanging if a strike never ends; the count after
    // the loop then fails.
    for (int i = 0; i < 100 && strikesEnded < 3; ++i) {
        g.tick();
        if (g.strike->enabled()) continue;
        ++strikesEnded;
        g.tick();
        EXPECT_TRUE(g.strike->enabled()) << "switched on again on the next step";
        EXPECT_TRUE(fired(g.triggers(), "FrontAttack"));
    }
    EXPECT_EQ(strikesEnded, 3);
}

struct WindowCase {
    const char* name;
    float from;  // seconds after the strike started that the player steps back in front
    float to;    // ... and leaves again
    bool killed;
};

class StrikeWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(StrikeWindow, OnlyTheSecondHalfOfAStrikeKills) {
    const WindowCase& c = GetParam();
    Guard g({.player = kPlayerInFront});
    ASSERT_TRUE(g.untilStrike());
    const float start = g.now();
    while (g.now() - start < 1.2f) {
        const float t = g.now() - start;
        // The player stands in front only while from <= t < to, so a kill has to come from that
        // window. A window of one kTick puts it there for about a single step.
        g.movePlayer(t >= c.from && t < c.to ? kPlayerInFront : kPlayerFarLeft);
        g.tick();
    }
    EXPECT_EQ(g.kills(), c.killed ? 1 : 0);
}

// In the last case the player steps in at 0.54 s and leaves at 0.68 s. That stay of 0.14 s is
// shorter than the 0.18 s that the first case shows to be harmless at the start of a strike.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrikeWindow,
    ::testing::Values(WindowCase{"WholeFirstHalf", 0.0f, 0.18f, false},
                      WindowCase{"OneStepAfterTheMiddle", 0.28f, 0.28f + kTick, true},
                      WindowCase{"OneStepNearTheEnd", 0.42f, 0.42f + kTick, true},
                      // Back after the end: a new strike starts, harmless in its first half.
                      WindowCase{"FirstHalfOfTheNextStrike", 0.54f, 0.68f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChiefController, AStrikeKillsLeftwardsAtOnceAndLaterStrikesNeverKillAgain) {
    Guard g({.player = kPlayerInFront});
    ASSERT_TRUE(g.untilStrike());
    while (g.kills() == 0 && g.strike->enabled()) g.tick();
    ASSERT_EQ(g.kills(), 1);
    EXPECT_FLOAT_EQ(g.world.timeScale(), 0.3f) << "no delay: the death is carried out at once";
    // The chief looks left here, so the player is thrown to the left and upwards.
    EXPECT_LT(g.playerBody->velocity().x, 0.0f);
    EXPECT_GT(g.playerBody->velocity().y, 0.0f);
    // Three more strikes, the player in front for all of them.
    for (int i = 0; i < 250; ++i) {
        // The kill gave the player a velocity, so it is put back before each step. Otherwise it
        // would drift out of reach and the missing second kill would show nothing.
        g.movePlayer(kPlayerInFront);
        g.tick();
    }
    EXPECT_EQ(g.kills(), 1);
}

// ---- the spin -------------------------------------------------------------------------------

TEST(ChiefController, TheFirstSpinKillsAfterItsDelayAndSwitchesItselfOff) {
    Guard g({.player = kPlayerAbove});
    g.tick();
    EXPECT_TRUE(fired(g.triggers(), "SpinAbove"));
    // The kill is counted in the step that finds the player, but its effect on the time scale is
    // still pending: 1.0 after three more steps, 0.3 after six.
    ASSERT_EQ(g.kills(), 1);
    EXPECT_FALSE(g.spin->enabled());
    // Moved away so that the next step does not find the player above again and switch the spin
    // back on.
    g.movePlayer(kPlayerFarLeft);
    g.tick(3);
    EXPECT_FLOAT_EQ(g.world.timeScale(), 1.0f) << "the fall comes 0.1 s later";
    g.tick(3);
    EXPECT_FLOAT_EQ(g.world.timeScale(), 0.3f);
}

TEST(ChiefController, ASecondDetectionSpinsAgainAndLeavesTheSpinOn) {
    Guard g({.player = kPlayerAbove});
    g.tick();
    ASSERT_FALSE(g.spin->enabled());
    g.triggers();
    g.tick();
    EXPECT_TRUE(fired(g.triggers(), "SpinAbove"));
    // Only the first spin switched itself off. This one stays on, and since the trigger comes from
    // being switched on, a player who remains above sets off no further spin.
    EXPECT_TRUE(g.spin->enabled());
    g.tick(5);
    EXPECT_FALSE(fired(g.triggers(), "SpinAbove")) << "switching on an enabled spin does nothing";
    EXPECT_EQ(g.kills(), 1);
}

TEST(ChiefController, APlayerAboveDuringAStrikeIsSpunOnlyAfterTheStrike) {
    Guard g({.player = kPlayerInFront});
    ASSERT_TRUE(g.untilStrike());
    g.movePlayer(kPlayerAbove);
    g.triggers();
    while (g.strike->enabled()) {
        g.tick();
        ASSERT_FALSE(fired(g.triggers(), "SpinAbove"));
    }
    EXPECT_EQ(g.kills(), 0);
    // The running strike held back the look above, so the spin comes on the first step after it.
    g.tick();
    EXPECT_TRUE(fired(g.triggers(), "SpinAbove"));
    EXPECT_EQ(g.kills(), 1);
}

TEST(ChiefController, FoundByBothCirclesThePlayerIsSpunAndStruckInOneStep) {
    Guard g({.player = {-0.7f, 1.5f}});
    // The wider radius lets both the circle above and the one in front reach this single spot.
    setField(*g.controller, "DetectionRadius", 1.0);
    ASSERT_TRUE(g.untilStrike());
    const std::vector<std::string> both = g.triggers();
    EXPECT_TRUE(fired(both, "SpinAbove"));
    EXPECT_TRUE(fired(both, "FrontAttack"));
    // The one kill is the spin's: the strike has only just begun and is still in its harmless
    // half.
    EXPECT_EQ(g.kills(), 1);
}

// ---- the collapse ---------------------------------------------------------------------------

TEST(ChiefController, ABiteThatLeavesTenCollapsesItOnEveryFrameAndStopsItWatching) {
    Guard g({.health = 11, .player = kPlayerFarRight});
    g.tick(2);
    ASSERT_FLOAT_EQ(g.facing(), -1.1f) << "at 11 it still turns";
    // The chief now looks right, so a player on the left would make it turn if it were still
    // watching.
    g.movePlayer(kPlayerFarLeft);
    g.health->ReceiveDamage();
    ASSERT_EQ(g.health->getCurrentHealth(), 10);
    g.triggers();
    for (int i = 0; i < 5; ++i) {
        g.tick();
        EXPECT_TRUE(fired(g.triggers(), "Collapse")) << "frame " << i;
    }
    EXPECT_FLOAT_EQ(g.facing(), -1.1f) << "no turning once collapsed";
    g.movePlayer({1.32f, 0.88f});  // in front of a chief facing right
    g.tick(5);
    g.movePlayer({0.0f, 2.2f});
    g.tick(5);
    // A chief that still watched would have struck at the first of these two spots and spun at the
    // second.
    EXPECT_FALSE(g.strike->enabled());
    EXPECT_FALSE(fired(g.triggers(), "SpinAbove"));
    EXPECT_EQ(g.kills(), 0);
}

struct HealthCase {
    const char* name;
    int health;
    bool fights;
    bool collapses;
};

class ChiefHealth : public ::testing::TestWithParam<HealthCase> {};

TEST_P(ChiefHealth, FightsFromElevenCollapsesFromTwoToTen) {
    const HealthCase& c = GetParam();
    Guard g({.health = c.health, .player = kPlayerFarRight});
    g.tick(3);
    EXPECT_EQ(fired(g.triggers(), "Collapse"), c.collapses);
    EXPECT_EQ(g.facing() < 0.0f, c.fights) << "turned to the player on its right";
    g.movePlayer(kPlayerAbove);
    g.tick(3);
    EXPECT_EQ(g.kills(), c.fights ? 1 : 0);
}

// The cases sit on both edges: 11 and 10 part fighting from collapsing, 2 and 1 part collapsing
// from doing neither. At 1 no Collapse fires, yet the chief neither turns nor kills.
INSTANTIATE_TEST_SUITE_P(Cases, ChiefHealth,
                         ::testing::Values(HealthCase{"Eleven", 11, true, false},
                                           HealthCase{"Ten", 10, false, true},
                                           HealthCase{"Two", 2, false, true},
                                           HealthCase{"One", 1, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChiefController, AStrikeUnderWayWhenItCollapsesRunsToItsEnd) {
    Guard g({.health = 11, .player = kPlayerInFront});
    ASSERT_TRUE(g.untilStrike());
    // This takes health from 11 to 10, which ends the watching but leaves the enabled strike to
    // run out its own time.
    g.health->ReceiveDamage();
    const float start = g.now();
    while (g.strike->enabled() && g.now() - start < 1.0f) g.tick();
    EXPECT_EQ(g.kills(), 1) << "its deadly half still came";
    EXPECT_FALSE(g.strike->enabled());
}

// ---- what the level data left out ----------------------------------------------------------

TEST(ChiefControllerMissing, WithoutAPlayerTheAttacksStillRunButHurtNobody) {
    Guard g({.player = kPlayerFarLeft, .withPlayer = false});
    SceneObject& stand_in = g.world.createObject("Stand-in");
    stand_in.setLayer(kPlayerLayer);
    stand_in.setLocalPosition(kPlayerAbove);
    stand_in.addPart<BoxCollider>()->setSize({0.5f, 0.5f});
    g.tick();
    EXPECT_TRUE(fired(g.triggers(), "SpinAbove"));
    // The first spin switches itself off even when there was nobody to kill.
    EXPECT_FALSE(g.spin->enabled());
    stand_in.setLocalPosition(kPlayerInFront);
    ASSERT_TRUE(g.untilStrike());
    g.tick(30);
    EXPECT_EQ(g.kills(), 0);
}

TEST(ChiefControllerMissing, WithoutChildrenItTurnsButWatchesNothing) {
    Guard g({.player = kPlayerFarRight, .withChildren = false});
    g.tick(3);
    // Turning needs only the player's position, while both detections depend on the children.
    EXPECT_FLOAT_EQ(g.facing(), -1.1f);
    g.movePlayer({0.0f, 0.5f});
    g.tick(10);
    EXPECT_FALSE(g.strike->enabled());
    EXPECT_FALSE(g.spin->enabled());
    EXPECT_TRUE(g.triggers().empty());
}

TEST(ChiefControllerMissing, WithoutItsHealthItStandsStill) {
    Guard g({.player = kPlayerFarRight, .withHealth = false});
    g.tick(3);
    // The player is on the right, so a working chief would have turned to -1.1; without a health
    // to read it does not even turn.
    EXPECT_FLOAT_EQ(g.facing(), 1.1f);
    g.movePlayer(kPlayerAbove);
    g.tick(3);
    EXPECT_EQ(g.kills(), 0);
}

TEST(ChiefControllerMissing, AStrikeWithoutKillPointsNeverKills) {
    Guard g({.player = kPlayerInFront});
    // These points belong to the strike and decide whom it kills. The controller's own detection
    // is untouched, so strikes still start.
    setField(*g.strike, "detectFront", nullptr);
    setField(*g.strike, "detectMiddle", nullptr);
    ASSERT_TRUE(g.untilStrike());
    g.tick(60);
    EXPECT_EQ(g.kills(), 0);
}

TEST(ChiefControllerMissing, AStrikeOfNoLengthIsOverAtOnceAndNeverDeadly) {
    Guard g({.player = kPlayerInFront});
    setField(*g.strike, "AttackDuration", 0.0);
    // Each step that finds the player starts a strike and ends it again, so the next step can
    // start another. That gives more than ten triggers in 30 steps, and none of those strikes
    // reaches a deadly half.
    int strikes = 0;
    for (int i = 0; i < 30; ++i) {
        g.tick();
        if (fired(g.triggers(), "FrontAttack")) ++strikes;
        EXPECT_FALSE(g.strike->enabled()) << "ended in the frame it started";
    }
    EXPECT_GT(strikes, 10);
    EXPECT_EQ(g.kills(), 0);
}
}  // namespace

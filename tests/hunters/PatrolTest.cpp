/*
 * Steps a patrolling hunter through its walk between two markers, its pauses, its chase of a seen
 * player and its return to patrol once the player hides. PatrolScene settles the player before it
 * spawns the hunter, and a test then alters fields or markers, either in the configure callback or
 * between frames. Results are read from the hunter's position, its facing and the captured log
 * lines. Facing is the root's x scale, so 1 means left and -1 means right.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/hunters/HunterRig.hpp"

using hunter_rig::Brain;
using hunter_rig::Hunter;
using player_rig::Rig;

namespace {
/// A patrolling hunter at x = 20, its markers at 16 and 24, the player at 0 out of its sight.
struct PatrolScene {
    Rig rig{[](Rig& r) { hunter_rig::addBush(r, 0.0f); }};
    Hunter hunter;
    // The hunter is spawned last, so no frame has run with it when a test begins. Changes made in
    // `configure` are therefore in place before its first step.
    explicit PatrolScene(const std::function<void(Hunter&)>& configure = {}) {
        rig.settle();
        hunter_rig::placePlayer(rig, 0.0f);
        hunter = hunter_rig::spawnHunter(rig, Brain::Patrol, {20.0f, 0.0f}, configure);
    }
    /// Runs frames until the hunter stands within `reach` of x (at most `limit` seconds).
    bool walkUntilNear(float x, float reach, float limit = 6.0f) {
        for (int i = 0; i < static_cast<int>(limit * 60.0f); ++i) {
            if (std::fabs(hunter.x() - x) < reach) return true;
            rig.frames();
        }
        return false;
    }
};
}  // namespace

TEST(Patrol, WalksToAMarkerThenTurnsForTheOther) {
    devlog::Capture log;
    PatrolScene s;
    s.rig.frames();
    // One frame at patrol speed 1.5 covers 1.5 / 60 = 0.025, which puts the hunter at 19.975.
    EXPECT_NEAR(s.hunter.x(), 20.0f - 1.5f / 60.0f, 1e-4f);
    EXPECT_EQ(log.count("is patroling"), 1);
    EXPECT_TRUE(s.hunter.moving());
    EXPECT_EQ(s.hunter.facing(), 1.0f);  // marker A lies to the left
    for (int i = 0; i < 240 && log.count("Got to patrol point") == 0; ++i) s.rig.frames();
    EXPECT_LT(std::fabs(s.hunter.x() - 16.0f), 0.2f);
    // With startWaitTime 0 the first frame of arrival already switches markers.
    EXPECT_EQ(log.count("Got to patrol point"), 1);
    EXPECT_EQ(log.count("Change patrol point"), 1);
    EXPECT_EQ(s.hunter.movement->patrolPointIndex(), 1);
    s.rig.frames(2);
    EXPECT_EQ(s.hunter.facing(), -1.0f);
    // From about 16.2 to 23.8 is 7.6 units, roughly 5.1 seconds at speed 1.5, so the default limit
    // of 6 seconds is enough.
    ASSERT_TRUE(s.walkUntilNear(24.0f, 0.2f));
}

TEST(Patrol, PausesAtEachMarkerForItsWaitTime) {
    devlog::Capture log;
    PatrolScene s([](Hunter& h) { player_rig::setField(*h.movement, "startWaitTime", 0.5); });
    ASSERT_TRUE(s.walkUntilNear(16.0f, 0.2f));
    // 0.45 seconds stays just under the wait of 0.5; the later 0.1 brings the total to 0.55 and
    // past it.
    s.rig.seconds(0.45f);
    EXPECT_EQ(log.count("Change patrol point"), 0);
    EXPECT_FALSE(s.hunter.moving());
    EXPECT_LT(std::fabs(s.hunter.x() - 16.0f), 0.2f);
    s.rig.seconds(0.1f);
    EXPECT_EQ(log.count("Change patrol point"), 1);
}

TEST(Patrol, StandingOnTheMarkersXFacesRight) {
    // The marker sits straight above the hunter, so the horizontal difference is zero and neither
    // side is favoured.
    PatrolScene s([](Hunter& h) { h.markerA->setLocalPosition({20.0f, 3.0f}); });
    s.rig.frames();
    EXPECT_EQ(s.hunter.facing(), -1.0f);
    EXPECT_EQ(s.hunter.launch->localScale().x, 1.0f);
}

TEST(Patrol, ASeenPlayerStaysChasedOutOfSightUntilItHides) {
    devlog::Capture log;
    PatrolScene s;
    // At 9 units the player is inside the sight distance of 12 but beyond the long attack distance
    // of 6, so the hunter runs and does not attack.
    s.hunter.root->setPosition({9.0f, 0.0f, 0.0f});
    s.rig.frames();
    ASSERT_TRUE(s.hunter.movement->chasing());
    // A sight distance of zero makes the ray miss, leaving only the memory of the seen player to
    // keep the chase going.
    s.hunter.movement->sightDistance = 0.0f;
    const float before = s.hunter.x();
    s.rig.frames(10);
    EXPECT_LT(s.hunter.x(), before);  // still running at the player
    EXPECT_EQ(log.count("is patroling"), 0);
    s.rig.hideBush->Hiding();
    ASSERT_TRUE(s.rig.hideBush->isHiding());
    s.rig.frames();
    EXPECT_FALSE(s.hunter.movement->chasing());
    EXPECT_EQ(log.count("is patroling"), 1);
    EXPECT_FALSE(s.hunter.launch->activeSelf());
    EXPECT_FALSE(s.hunter.striking());
    EXPECT_FALSE(s.hunter.throwing());
}

TEST(Patrol, AHidingPlayerStillInTheRayIsStillChased) {
    devlog::Capture log;
    Hunter h;
    Rig rig([](Rig& r) {
        hunter_rig::addBush(r, 0.0f);
        r.lastColliderObject->setLayer(hunter_rig::kHidingPlayer);
    });
    rig.settle();
    hunter_rig::placePlayer(rig, 0.0f);
    h = hunter_rig::spawnHunter(rig, Brain::Patrol, {4.0f, 0.0f}, [](Hunter& hunter) {
        // With both layers in the mask, the ray still finds the player's last collider, which sits
        // on the hiding layer.
        player_rig::setField(
            *hunter.movement, "isPlayer",
            nlohmann::json::array({player_rig::kPlayer, hunter_rig::kHidingPlayer}));
    });
    rig.frames();
    rig.hideBush->Hiding();
    rig.seconds(0.5f);  // the last collider stays on for a second after hiding
    EXPECT_TRUE(h.movement->chasing());
    EXPECT_TRUE(h.throwing());
    EXPECT_EQ(log.count("is patroling"), 0);
    // Now 1.2 seconds after hiding, the last collider is off, so the ray misses and the chase
    // ends.
    rig.seconds(0.7f);
    EXPECT_FALSE(h.movement->chasing());
    EXPECT_GT(log.count("is patroling"), 0);
}

TEST(Patrol, MarkersAreTakenAgainWhenPatrollingResumes) {
    PatrolScene s;
    s.hunter.root->setPosition({9.0f, 0.0f, 0.0f});
    s.rig.frames();
    ASSERT_TRUE(s.hunter.movement->chasing());
    s.hunter.markerA->setPosition({30.0f, 0.0f, 0.0f});
    s.rig.hideBush->Hiding();
    const float before = s.hunter.x();
    s.rig.frames(5);
    EXPECT_GT(s.hunter.x(), before);  // off to the moved marker, away from the player
    EXPECT_EQ(s.hunter.facing(), -1.0f);
}

TEST(Patrol, WithoutMarkersItWaitsWhereItStands) {
    devlog::Capture log;
    // The wait time is still 0, so marker changes go on being logged although there is nowhere to
    // walk.
    PatrolScene s([](Hunter& h) { h.movement->patrolPoints.clear(); });
    s.rig.seconds(1.0f);
    EXPECT_FLOAT_EQ(s.hunter.x(), 20.0f);
    EXPECT_GT(log.count("Change patrol point"), 0);
}

TEST(Patrol, AGoneMarkerIsReplacedByTheHuntersPlace) {
    PatrolScene s([](Hunter& h) { h.root->world().destroy(*h.markerB); });
    ASSERT_TRUE(s.walkUntilNear(16.0f, 0.2f));
    s.rig.frames();
    ASSERT_TRUE(s.walkUntilNear(20.0f, 0.2f));  // back to where it stood at the start
}

TEST(Patrol, ASwitchedOffBrainStandsStill) {
    PatrolScene s;
    s.rig.frames();
    s.hunter.movement->setEnabled(false);
    const float x = s.hunter.x();
    s.rig.seconds(0.5f);
    EXPECT_EQ(s.hunter.x(), x);
}

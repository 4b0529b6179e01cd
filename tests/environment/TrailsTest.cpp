/*
 * Runs scripts that carry an object to a goal, hide or show a trail, and stretch a trail's
 * lifetime. The trail's enabled flag is what two of them share: the manager on a child clears its
 * parent's flag on the first frame, and the delayed script on the parent sets it again later.
 * Travel is counted in frames and waiting in game time, so tests advance by frames or by seconds
 * to suit what they measure. Parts are reached through pointers into the scene's world, so the
 * scene must outlive them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "environment/ActivateTrailAfterTime.hpp"
#include "environment/MakeTrailInfite.hpp"
#include "environment/TrailManager.hpp"
#include "tests/environment/EnvironmentScene.hpp"

using environment_scene::Scene;
using environment_scene::setField;

namespace {
// ---- TrailManager -----------------------------------------------------------------------------

// A comet (with its trail) carries a child spark that travels to a goal 3 units to the right
// of the spark's start. The spark starts at depth 2 so the depth write shows.
struct Comet {
    std::unique_ptr<Scene> scene;
    TrailRenderer* trail = nullptr;
    SceneObject* spark = nullptr;
    SceneObject* goal = nullptr;
    TrailManager* manager = nullptr;
};

// A negative delay, the default, leaves the delayed script off the comet. Zero or more adds it
// with that wait.
Comet comet(float speed, float delayOnComet = -1.0f) {
    Comet c;
    c.scene = std::make_unique<Scene>([&](Scene& s) {
        SceneObject& body = s.add("Comet", {0.0f, 5.0f});
        c.trail = body.addPart<TrailRenderer>();
        if (delayOnComet >= 0.0f)
            setField(*body.addScript<ActivateTrailAfterTime>(), "timeToWait", delayOnComet);
        // The spark is a child of the comet, so its local origin lies at (0, 5) in the world,
        // level with the goal. Travel is then purely sideways unless a test moves the goal.
        c.spark = &s.add("Spark", {0.0f, 0.0f}, &body);
        c.spark->setLocalPosition({0.0f, 0.0f, 2.0f});
        c.goal = &s.add("Goal", {3.0f, 5.0f});
        c.manager = c.spark->addScript<TrailManager>();
        setField(*c.manager, "destination", "Goal");
        setField(*c.manager, "movementSpeed", speed);
    });
    return c;
}

// The expected x is speed times frames, held at the goal's 3: "slow" gives 4 * 0.25 = 1, while
// "lands" takes 2 and then just the remaining 1. A negative speed must not drive the spark
// backwards.
struct StepCase {
    const char* name;
    float speed;
    int frames;
    float expectedX;  // of the spark, in the world
};

class TrailManagerSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(TrailManagerSteps, StepsAtMostItsSpeedEachFrameAndNeverOvershoots) {
    const StepCase& c = GetParam();
    Comet m = comet(c.speed);
    m.scene->frames(c.frames);
    EXPECT_NEAR(m.spark->position().x, c.expectedX, 1e-5f);
    EXPECT_FLOAT_EQ(m.spark->position().y, 5.0f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, TrailManagerSteps,
                         ::testing::Values(StepCase{"still", 0.0f, 30, 0.0f},
                                           StepCase{"slow", 0.25f, 4, 1.0f},
                                           StepCase{"lands", 2.0f, 2, 3.0f},
                                           StepCase{"hugeStep", 100.0f, 1, 3.0f},
                                           StepCase{"negativeStandsStill", -1.0f, 10, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TrailManager, MovesInThePlaneAtDepthZero) {
    Comet m = comet(0.5f);
    m.scene->frames();
    EXPECT_FLOAT_EQ(m.spark->position().z, 0.0f);
}

// The line to the goal is 3 across and 4 up, so a unit step adds 0.6 to x and 0.8 to y. Two steps
// give 1.2 and 1.6, on top of the start height of 5.
TEST(TrailManager, TravelsDiagonallyAlongTheStraightLine) {
    Comet m = comet(1.0f);
    m.goal->setPosition({3.0f, 9.0f, 0.0f});  // 3 across, 4 up: 5 units away
    m.scene->frames(2);
    EXPECT_NEAR(m.spark->position().x, 1.2f, 1e-5f);
    EXPECT_NEAR(m.spark->position().y, 5.0f + 1.6f, 1e-5f);
}

TEST(TrailManager, StepsPerFrameEvenWhileThePauseHoldsTime) {
    Comet m = comet(0.5f);
    // Time stands still, yet two frames at 0.5 still move the spark a full unit: the step is not
    // scaled by frame time.
    m.scene->world.setTimeScale(0.0f);
    m.scene->frames(2);
    EXPECT_NEAR(m.spark->position().x, 1.0f, 1e-5f);
}

// The speed exceeds the distance both times, so each frame ends exactly on the goal. The second
// step needs the goal's new position, not one remembered from the first frame.
TEST(TrailManager, StaysOnAMovingDestination) {
    Comet m = comet(10.0f);
    m.scene->frames();
    m.goal->setPosition({4.0f, 6.0f, 0.0f});
    m.scene->frames();
    EXPECT_FLOAT_EQ(m.spark->position().x, 4.0f);
    EXPECT_FLOAT_EQ(m.spark->position().y, 6.0f);
}

TEST(TrailManager, HidesItsParentsTrailOnTheFirstFrame) {
    Comet m = comet(0.5f);
    ASSERT_TRUE(m.trail->enabled);
    m.scene->frames();
    EXPECT_FALSE(m.trail->enabled);
}

TEST(TrailManager, GoingAwayRisesStraightUpInsteadOfTravelling) {
    Comet m = comet(0.5f);
    m.scene->frames();
    EXPECT_FALSE(m.manager->isGoingAway());
    // callMethod finds the method by its text name; the assertion stops the test if that name is
    // unknown.
    ASSERT_TRUE(m.manager->callMethod("TrailGoAway"));  // as the level data calls it
    EXPECT_TRUE(m.manager->isGoingAway());
    const Vec3 before = m.spark->position();
    m.scene->frames(20);
    EXPECT_FLOAT_EQ(m.spark->position().x, before.x) << "no more travel to the destination";
    // Goal and spark share the same height, so ordinary travel would leave y alone and the rise
    // can come only from going away.
    EXPECT_GT(m.spark->position().y, before.y + 2.0f) << "off upwards, fast";
    EXPECT_FALSE(m.trail->enabled);
}

// The speed is set to 1, so the object stands still for want of a destination and not for want of
// speed.
TEST(TrailManager, WithoutParentOrDestinationNothingHappens) {
    Scene scene([](Scene& s) {
        SceneObject& loose = s.add("Loose", {1.0f, 1.0f});
        loose.addPart<TrailRenderer>();  // its own trail is not the parent's: left alone
        setField(*loose.addScript<TrailManager>(), "movementSpeed", 1.0f);
    });
    scene.frames(3);
    SceneObject* loose = scene.world.find("Loose");
    EXPECT_FLOAT_EQ(loose->position().x, 1.0f);
    EXPECT_TRUE(loose->getPart<TrailRenderer>()->enabled);
}

TEST(TrailManager, ADestinationDestroyedMidFlightLeavesItWhereItIs) {
    Comet m = comet(0.5f);
    m.scene->frames(2);
    // Destruction does not take hold before the next frame's scripts run. Of the five frames,
    // three move the spark: 3 * 0.5 = 1.5.
    m.scene->world.destroy(*m.goal);
    m.scene->frames(3);
    EXPECT_NEAR(m.spark->position().x, 1.5f, 1e-5f);  // the third frame still saw the goal
}

// ---- ActivateTrailAfterTime and its pairing with TrailManager -------------------------------

TEST(TrailsTogether, AHiddenParentTrailShowsOnlyAfterTheDelay) {
    Comet m = comet(0.1f, /*delayOnComet=*/1.0f);
    m.scene->frames();
    EXPECT_FALSE(m.trail->enabled);
    m.scene->untilGameTime(0.9f);
    EXPECT_FALSE(m.trail->enabled);
    m.scene->untilGameTime(1.1f);
    EXPECT_TRUE(m.trail->enabled);
}

// The wait is 2 s of game time, which is real seconds times the scale: 3.5 * 0.5 = 1.75 is too
// short, 4.2 * 0.5 = 2.1 is enough. At scale 0 it never ends.
struct WaitCase {
    const char* name;
    float timeScale;
    float realSeconds;
    bool shown;
};

class ActivateTrailWaits : public ::testing::TestWithParam<WaitCase> {};

TEST_P(ActivateTrailWaits, CountsGameTime) {
    const WaitCase& c = GetParam();
    Scene scene([](Scene& s) {
        SceneObject& ember = s.add("Ember", {0.0f, 0.0f});
        ember.addPart<TrailRenderer>()->enabled = false;
        setField(*ember.addScript<ActivateTrailAfterTime>(), "timeToWait", 2.0f);
    });
    scene.world.setTimeScale(c.timeScale);
    scene.seconds(c.realSeconds);
    EXPECT_EQ(scene.world.find("Ember")->getPart<TrailRenderer>()->enabled, c.shown);
}

INSTANTIATE_TEST_SUITE_P(Scales, ActivateTrailWaits,
                         ::testing::Values(WaitCase{"normalBefore", 1.0f, 1.9f, false},
                                           WaitCase{"normalAfter", 1.0f, 2.1f, true},
                                           WaitCase{"halfSpeedStillWaiting", 0.5f, 3.5f, false},
                                           WaitCase{"halfSpeedDone", 0.5f, 4.2f, true},
                                           WaitCase{"pausedNeverShows", 0.0f, 10.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three seconds pass while the script is disabled, three times its wait, and must not count. After
// enabling, 0.5 s is too early and 1.1 s in total is past the 1 s wait.
TEST(ActivateTrailAfterTime, AScriptStartedLateWaitsFromItsOwnFirstFrame) {
    Scene scene([](Scene& s) {
        SceneObject& ember = s.add("Ember", {0.0f, 0.0f});
        ember.addPart<TrailRenderer>()->enabled = false;
        auto* activate = ember.addScript<ActivateTrailAfterTime>(/*enabled=*/false);
        setField(*activate, "timeToWait", 1.0f);
    });
    SceneObject* ember = scene.world.find("Ember");
    scene.seconds(3.0f);
    ember->getScript<ActivateTrailAfterTime>()->setEnabled(true);
    scene.seconds(0.5f);
    EXPECT_FALSE(ember->getPart<TrailRenderer>()->enabled);
    scene.seconds(0.6f);
    EXPECT_TRUE(ember->getPart<TrailRenderer>()->enabled);
}

// ---- MakeTrailInfite --------------------------------------------------------------------------

TEST(MakeTrailInfite, TheTrailOutlastsAnyVisitFromTheFirstFrameOn) {
    Scene scene([](Scene& s) {
        SceneObject& streak = s.add("Streak", {0.0f, 0.0f});
        streak.addPart<TrailRenderer>()->time = 0.5f;
        // The script sits disabled on a separate object, so the trail must come from the reference
        // to Streak, and the untouched lifetime can be read first.
        auto* infinite = s.add("Keeper", {0.0f, 0.0f}).addScript<MakeTrailInfite>(false);
        setField(*infinite, "trail", nlohmann::json{{"object", "Streak"}});
    });
    TrailRenderer* trail = scene.world.find("Streak")->getPart<TrailRenderer>();
    scene.frames();
    EXPECT_FLOAT_EQ(trail->time, 0.5f);  // not before its first frame
    scene.world.find("Keeper")->getScript<MakeTrailInfite>()->setEnabled(true);
    scene.frames();
    EXPECT_GE(trail->time, 99999.0f);
    // Points recorded now are still there after a long flight.
    SceneObject* streak = scene.world.find("Streak");
    // Feeds the trail one point per step by hand, without running the world's frames.
    for (int i = 0; i < 120; ++i) {
        streak->setPosition({static_cast<float>(i), 0.0f, 0.0f});
        trail->record(environment_scene::kFrameSeconds);
    }
    // Ten minutes is far below the new lifetime of at least 99999 s, but would have outlived the
    // original 0.5 s many times over.
    trail->record(600.0f);  // ten minutes of game time at once
    EXPECT_FALSE(trail->points().empty());
}

}  // namespace

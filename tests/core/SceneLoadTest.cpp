/*
 * Exercises scene loading in a World: what is torn down, what survives, when the switch happens
 * and which names are refused. The fixture registers two scenes whose builders each make one
 * object with a Recorder, and a listener writes scene changes into the same journal. That shared
 * journal lets a test compare the order of script steps and the change notification. loadSceneNow
 * switches at once here, while loadScene queues the switch until frame() runs.
 */
#include <gtest/gtest.h>

#include "platform/Log.hpp"
#include "tests/support/Recorder.hpp"

namespace {
class Keeper : public Script {
public:
    static constexpr std::string_view kindName = "Keeper";
    // callAfter finds the method by this registered name, so the delayed calls below depend on it.
    static void describe(KindBuilder<Keeper>& k) { k.method("Tick", &Keeper::Tick); }
    int ticks = 0;
    void Tick() { ++ticks; }
};

class SceneLoad : public ::testing::Test {
protected:
    void SetUp() override {
        devlog::setStderr(false);
        world.scenes().add("First", [this](World& w) {
            SceneObject& o = w.createObject("first object");
            auto* r = o.addScript<Recorder>();
            r->journal = &journal;
            r->label = "first";
        });
        world.scenes().add("Second", [this](World& w) {
            SceneObject& o = w.createObject("second object");
            auto* r = o.addScript<Recorder>();
            r->journal = &journal;
            r->label = "second";
        });
        world.activeSceneChanged.add([this](World*, const SceneChange& c) {
            journal.add("changed " + c.previous + " -> " + c.current);
        });
    }
    void TearDown() override { devlog::setStderr(true); }
    Journal journal;  // outlives the world: teardown still records
    World world;
};
}  // namespace

TEST_F(SceneLoad, ReplacesObjectsAndRaisesTheChangeAfterCreation) {
    ASSERT_TRUE(world.loadSceneNow("First"));
    EXPECT_EQ(world.activeSceneName(), "First");
    journal.clear();
    ASSERT_TRUE(world.loadScene("Second"));
    EXPECT_NE(world.find("first object"), nullptr);  // loads wait for the next frame
    frame(world);
    EXPECT_EQ(world.find("first object"), nullptr);
    ASSERT_NE(world.find("second object"), nullptr);
    // The old object is disabled before the new one is created and enabled. The change is
    // announced once the builder has finished, and the new script's first-frame and frame steps
    // still follow within the same frame.
    const std::vector<std::string> expected{"first:disable", "second:create", "second:enable",
                                            "changed First -> Second", "second:first", "second:frame"};
    EXPECT_EQ(journal.entries, expected);
}

TEST_F(SceneLoad, SurvivorsKeepThemselvesAndTheirDelayedCalls) {
    world.loadSceneNow("First");
    SceneObject& survivor = world.createObject("survivor");
    world.createObject("child of survivor", &survivor);
    survivor.setSurvivesSceneLoads();
    Keeper* kept = survivor.addScript<Keeper>();
    kept->callAfter("Tick", 0.5f);
    Keeper* doomed = world.find("first object")->addScript<Keeper>();
    Handle<Keeper> doomedHandle(doomed);
    doomed->callAfter("Tick", 0.5f);
    // One call belongs to the survivor and one to an object of the First scene; the load must drop
    // just the second.
    EXPECT_EQ(world.scheduler().pendingCalls(), 2u);

    world.loadSceneNow("Second");
    EXPECT_FALSE(doomedHandle);
    EXPECT_EQ(world.scheduler().pendingCalls(), 1u);
    // Comparing addresses shows that the object itself stayed, not a copy with the same name.
    EXPECT_EQ(world.find("survivor"), &survivor);
    EXPECT_NE(world.find("child of survivor"), nullptr);
    // 0.5 s is 30 frames of 1/60 s; the extra frame absorbs float rounding.
    frame(world, 31);
    EXPECT_EQ(kept->ticks, 1);
}

TEST_F(SceneLoad, UnknownOrPathLikeScenesAreRefused) {
    world.loadSceneNow("First");
    for (const char* name : {"Third", "", "../content/scenes/level1.json"}) {
        devlog::Capture log;
        // Refusal is immediate and logged. The frame afterwards shows that nothing was queued
        // either.
        EXPECT_FALSE(world.loadScene(name)) << name;
        EXPECT_TRUE(log.contains("no scene named")) << name;
        frame(world);
        EXPECT_EQ(world.activeSceneName(), "First");
        EXPECT_NE(world.find("first object"), nullptr);
    }
    // Names holding a slash or backslash are turned away at registration too, so a scene name
    // cannot look like a path.
    EXPECT_FALSE(world.scenes().add("levels/secret", [](World&) {}));
    EXPECT_FALSE(world.scenes().add("a\\b", [](World&) {}));
}

TEST_F(SceneLoad, TimeScaleCarriesOverALoad) {
    world.loadSceneNow("First");
    world.setTimeScale(0.0f);
    world.loadScene("Second");
    // The queued load goes through even with game time standing still.
    frame(world);
    EXPECT_EQ(world.activeSceneName(), "Second");
    EXPECT_EQ(world.timeScale(), 0.0f);
}

TEST_F(SceneLoad, LastRequestOfAFrameWins) {
    world.loadSceneNow("Second");
    world.loadScene("First");
    world.loadScene("Second");
    journal.clear();
    frame(world);
    EXPECT_EQ(world.activeSceneName(), "Second");
    EXPECT_NE(world.find("second object"), nullptr);
}

TEST(TimeScale, RefusesNegativeAndNonFiniteValues) {
    devlog::setStderr(false);
    World world;
    for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        // Set again before each bad value, so 0.5 afterwards means that very value was ignored.
        world.setTimeScale(0.5f);
        world.setTimeScale(bad);
        EXPECT_EQ(world.timeScale(), 0.5f);
    }
    devlog::setStderr(true);
}

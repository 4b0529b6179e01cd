/*
 * Pins down the order in which a world calls its scripts: creation, enabling, first frame,
 * per-frame and physics steps, disabling and destruction. Recorder scripts write each call as
 * "label:step" into a shared journal, and the tests compare that journal with the exact sequence
 * expected. Most tests change some state, run frames with the frame helper and clear the journal
 * in between, so that only the calls of interest remain. Changes of state act at once, while
 * destruction and script removal wait for the end of the frame.
 */
#include <gtest/gtest.h>

#include "platform/Log.hpp"
#include "tests/support/Recorder.hpp"

using Entries = std::vector<std::string>;

class Lifecycle : public ::testing::Test {
protected:
    // Logging is muted for each test and restored in TearDown, which gtest also runs after a
    // failed assertion.
    void SetUp() override { devlog::setStderr(false); }
    void TearDown() override { devlog::setStderr(true); }
    Journal journal;  // outlives the world: teardown still records
    World world;
};

TEST_F(Lifecycle, CreatedEnabledRunsCreateEnableThenFirstFrameBeforeFrame) {
    SceneObject& o = world.createObject("o");
    addRecorder(o, journal, "a");
    // Both steps have run before any frame: adding an enabled script to an active object is
    // enough.
    EXPECT_EQ(journal.entries, (Entries{"a:create", "a:enable"}));
    frame(world);
    EXPECT_EQ(journal.entries, (Entries{"a:create", "a:enable", "a:first", "a:frame"}));
    frame(world);
    EXPECT_EQ(journal.entries.back(), "a:frame");
    EXPECT_EQ(std::count(journal.entries.begin(), journal.entries.end(), "a:first"), 1);
}

// The first-frame call is kept back, not lost: three frames pass while the script is disabled, and
// it still comes once the script is enabled.
TEST_F(Lifecycle, CreatedDisabledGetsFirstFrameOnlyAfterEnable) {
    SceneObject& o = world.createObject("o");
    Recorder* r = addRecorder(o, journal, "a", false);
    frame(world, 3);
    EXPECT_EQ(journal.entries, (Entries{"a:create"}));
    r->setEnabled(true);
    EXPECT_EQ(journal.entries, (Entries{"a:create", "a:enable"}));
    frame(world);
    EXPECT_EQ(journal.entries, (Entries{"a:create", "a:enable", "a:first", "a:frame"}));
}

// Here the script itself is enabled and only its object is inactive. The object must be switched
// off before the recorder is added, or the enable step would run straight away.
TEST_F(Lifecycle, InactiveObjectGetsCreationButNoEnableUntilActivated) {
    SceneObject& o = world.createObject("o");
    o.setActive(false);
    addRecorder(o, journal, "a");
    frame(world, 2);
    EXPECT_EQ(journal.entries, (Entries{"a:create"}));
    o.setActive(true);
    EXPECT_EQ(journal.entries, (Entries{"a:create", "a:enable"}));
    frame(world);
    EXPECT_EQ(journal.entries, (Entries{"a:create", "a:enable", "a:first", "a:frame"}));
}

TEST_F(Lifecycle, EnabledMidFrameEnablesAtOnceAndStartsNextFrame) {
    SceneObject& o = world.createObject("o");
    Recorder* later = nullptr;
    Recorder* a = addRecorder(o, journal, "a");
    later = addRecorder(o, journal, "b", false);
    frame(world);
    journal.clear();
    a->frameAction = [&](Recorder&) { later->setEnabled(true); };
    frame(world);
    // b comes after a in the per-frame pass but has not had its first frame: no call yet.
    EXPECT_EQ(journal.entries, (Entries{"a:frame", "b:enable"}));
    a->frameAction = nullptr;
    journal.clear();
    frame(world);
    // First-frame calls form a pass of their own ahead of the per-frame pass, so b:first comes
    // before a:frame although a was added earlier.
    EXPECT_EQ(journal.entries, (Entries{"b:first", "a:frame", "b:frame"}));
}

// Setting the state a script already has does nothing, so four changes in a row leave one enable
// and one disable.
TEST_F(Lifecycle, SecondEnableRunsNoEnableStepAndDisableRunsOnce) {
    SceneObject& o = world.createObject("o");
    Recorder* r = addRecorder(o, journal, "a");
    r->setEnabled(true);
    r->setEnabled(false);
    r->setEnabled(false);
    EXPECT_EQ(journal.entries, (Entries{"a:create", "a:enable", "a:disable"}));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesScriptsBelowAndReactivatingEnablesThem) {
    SceneObject& parent = world.createObject("parent");
    SceneObject& child = world.createObject("child", &parent);
    addRecorder(parent, journal, "p");
    addRecorder(child, journal, "c");
    journal.clear();
    parent.setActive(false);
    EXPECT_FALSE(child.activeInScene());
    // The child keeps its own active flag while the parent is off, which is why reactivating the
    // parent brings it back without touching the child.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(journal.entries, (Entries{"p:disable", "c:disable"}));
    journal.clear();
    parent.setActive(true);
    EXPECT_EQ(journal.entries, (Entries{"p:enable", "c:enable"}));
}

TEST_F(Lifecycle, CallsSkipDisabledScriptsAndInactiveObjects) {
    SceneObject& on = world.createObject("on");
    SceneObject& off = world.createObject("off");
    addRecorder(on, journal, "on")->recordSteps = true;
    Recorder* disabled = addRecorder(on, journal, "disabled");
    disabled->recordSteps = true;
    addRecorder(off, journal, "inactive")->recordSteps = true;
    // Uses up the first-frame calls while everything is still on. It also leaves 1/60 s, about
    // 0.0167 s, waiting for physics, too little for a step; the next frame brings that to 0.0333
    // s, which gives one step and leaves 0.0133 s.
    frame(world);
    disabled->setEnabled(false);
    off.setActive(false);
    journal.clear();
    // Frames 2 to 4 of 1/60 s each complete one physics step of 0.02 s.
    frame(world, 3);
    for (const std::string& e : journal.entries) EXPECT_EQ(e.rfind("on:", 0), 0u) << e;
    EXPECT_EQ(std::count(journal.entries.begin(), journal.entries.end(), "on:frame"), 3);
    EXPECT_EQ(std::count(journal.entries.begin(), journal.entries.end(), "on:step"), 3);
}

// While the batch is open no creation step runs, so a's step can already find b and its script.
// The steps run when the batch goes out of scope at the closing brace.
TEST_F(Lifecycle, CreationStepsOfABatchAllRunBeforeAnyEnableStep) {
    std::string seenByFirst;
    {
        World::Construction batch(world);
        SceneObject& a = world.createObject("a");
        SceneObject& b = world.createObject("b");
        auto* ra = a.addScript<Recorder>();
        // The journal and label must be set inside the batch, since the creation step records into
        // them when it closes.
        ra->journal = &journal;
        ra->label = "a";
        ra->createAction = [&](Recorder& self) {
            SceneObject* other = self.world().find("b");
            seenByFirst = other != nullptr && other->getScript<Recorder>() != nullptr ? "b" : "none";
        };
        auto* rb = b.addScript<Recorder>();
        rb->journal = &journal;
        rb->label = "b";
        // An inactive object still gets its creation step but no enable step, hence no b:enable
        // below.
        b.setActive(false);
    }
    EXPECT_EQ(seenByFirst, "b");
    EXPECT_EQ(journal.entries, (Entries{"a:create", "b:create", "a:enable"}));
}

// The victim was created first and has had its frame when the killer acts. It can still be found
// for the rest of that frame; its disable step runs at the end, and then the handle turns empty.
TEST_F(Lifecycle, DestructionWaitsForTheEndOfTheFrame) {
    SceneObject& victim = world.createObject("victim");
    SceneObject& killer = world.createObject("killer");
    addRecorder(victim, journal, "v");
    Recorder* k = addRecorder(killer, journal, "k");
    Handle<SceneObject> handle = victim.handle();
    frame(world);
    journal.clear();
    bool foundDuringFrame = false;
    k->frameAction = [&](Recorder& self) {
        self.world().destroy(*handle.get());
        foundDuringFrame = self.world().find("victim") != nullptr;
    };
    frame(world);
    EXPECT_TRUE(foundDuringFrame);
    EXPECT_EQ(journal.entries, (Entries{"v:frame", "k:frame", "v:disable"}));
    EXPECT_FALSE(handle);
    EXPECT_EQ(world.find("victim"), nullptr);
}

TEST_F(Lifecycle, ScriptRemovalWaitsForTheEndOfTheFrame) {
    SceneObject& o = world.createObject("o");
    Recorder* a = addRecorder(o, journal, "a");
    Recorder* b = addRecorder(o, journal, "b");
    Handle<Script> bHandle(b);
    frame(world);
    journal.clear();
    // Script b comes after a in the pass, so it still gets this frame's call after being removed,
    // and its disable step follows at the end.
    a->frameAction = [&](Recorder& self) { self.object().removeScript(*b); };
    frame(world);
    EXPECT_EQ(journal.entries, (Entries{"a:frame", "b:frame", "b:disable"}));
    EXPECT_FALSE(bHandle);
    EXPECT_EQ(o.scripts().size(), 1u);
    a->frameAction = nullptr;
    journal.clear();
    frame(world);
    EXPECT_EQ(journal.entries, (Entries{"a:frame"}));
}

TEST_F(Lifecycle, DestroyingAParentTakesItsChildren) {
    SceneObject& parent = world.createObject("parent");
    SceneObject& child = world.createObject("child", &parent);
    Handle<SceneObject> childHandle = child.handle();
    world.destroy(parent);
    frame(world);
    EXPECT_FALSE(childHandle);
    EXPECT_TRUE(world.roots().empty());
}

TEST_F(Lifecycle, DelayedDestroyCountsScaledTime) {
    SceneObject& o = world.createObject("o");
    Handle<SceneObject> h = o.handle();
    world.destroy(o, 1.0f);
    // 59 frames make about 0.983 s and 61 about 1.017 s. Frame 60 would fall right on the limit,
    // where rounding decides, so it is not checked.
    frame(world, 59);
    EXPECT_TRUE(h);
    frame(world, 2);
    EXPECT_FALSE(h);
}

TEST_F(Lifecycle, PhysicsStepsFollowTheTimeScaleAndStopAtEight) {
    struct Case {
        float scale;
        float frameSeconds;
        int frames;
        int expectedSteps;
    };
    const Case cases[] = {
        {1.0f, 0.02f, 10, 10},   // one step a frame
        {0.5f, 0.02f, 10, 5},    // half as many
        {0.0f, 0.02f, 10, 0},    // paused
        {1.0f, 0.1f, 1, 5},      // the frame clamp keeps 0.1 s
        {4.0f, 0.1f, 1, 8},      // 20 steps due, at most 8 run
    };
    for (const Case& c : cases) {
        // Each case gets a new world, so no leftover physics time carries over. The journal is
        // declared first so that it outlives the world, as in the fixture.
        Journal j;
        World w;
        SceneObject& o = w.createObject("o");
        addRecorder(o, j, "a")->recordSteps = true;
        w.setTimeScale(c.scale);
        int steps = 0;
        for (int i = 0; i < c.frames; ++i) {
            // The extra microsecond keeps rounding from leaving the time just short of a 0.02 s
            // step. At scale 0.5 a frame adds about 0.01 s, so every second frame steps: 5 in 10
            // frames.
            w.runFrame(c.frameSeconds + 1e-6f);
            steps += w.physicsStepsLastFrame();
        }
        EXPECT_EQ(steps, c.expectedSteps) << "scale " << c.scale;
        EXPECT_EQ(std::count(j.entries.begin(), j.entries.end(), "a:step"), c.expectedSteps);
    }
}

// The script sits on the middle object, so each lookup shows its direction: a plain one stays on
// the object, the parent one climbs from leaf to mid, the children one descends from top. A failed
// lookup gives null.
TEST_F(Lifecycle, ScriptLookupsOnObjectAncestorsAndDescendants) {
    SceneObject& top = world.createObject("top");
    SceneObject& mid = world.createObject("mid", &top);
    SceneObject& leaf = world.createObject("leaf", &mid);
    Recorder* onMid = addRecorder(mid, journal, "m");
    EXPECT_EQ(leaf.getScript<Recorder>(), nullptr);
    EXPECT_EQ(leaf.getScriptInParent<Recorder>(), onMid);
    EXPECT_EQ(top.getScriptInChildren<Recorder>(), onMid);
    EXPECT_EQ(top.getScriptInParent<Recorder>(), nullptr);
    EXPECT_EQ(world.find("leaf"), &leaf);
    leaf.setTag("Player");
    EXPECT_EQ(world.findWithTag("Player"), &leaf);
    EXPECT_EQ(world.findWithTag("Nobody"), nullptr);
}

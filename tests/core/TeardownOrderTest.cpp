// Scripts that create, load or enable things from the odd moments of the frame: teardown steps,
// scene loads, first-frame queues. Run under AddressSanitizer, a fault here is a report.
#include <gtest/gtest.h>

#include "platform/Log.hpp"
#include "tests/support/Recorder.hpp"

namespace {
using Entries = std::vector<std::string>;

// Fixture whose First scene creates a further object while it is being torn down, the case a load
// has to cope with. Second builds a single object, which keeps the counts after a load easy to
// predict.
class TeardownOrder : public ::testing::Test {
  protected:
    void SetUp() override {
        devlog::setStderr(false);
        world.scenes().add("First", [this](World& w) {
            SceneObject& o = w.createObject("Keeper");
            Recorder* r = addRecorder(o, journal, "keeper");
            // Runs when the Keeper's script is disabled, so during a load the Straggler appears
            // after teardown has begun.
            r->disableAction = [](Recorder& self) { self.world().createObject("Straggler"); };
        });
        world.scenes().add("Second", [](World& w) { w.createObject("Newcomer"); });
    }
    void TearDown() override { devlog::setStderr(true); }

    /// Enough objects that the world's lists must grow under the loop that called us.
    static void crowd(World& w) {
        for (int i = 0; i < 200; ++i) w.createObject("crowd");
    }

    // Declared before the world because members are destroyed in reverse order: disable steps run
    // by the world's destructor still write here.
    Journal journal;
    World world;
};
}  // namespace

TEST_F(TeardownOrder, ADisableStepOfARemovedScriptMayCreateObjectsAndScripts) {
    SceneObject& host = world.createObject("host");
    SceneObject& other = world.createObject("other");
    Recorder* leaving = addRecorder(host, journal, "leaving");
    addRecorder(other, journal, "staying");
    // The disable step grows the object list and also adds a script to another object, both while
    // the removal is in progress.
    leaving->disableAction = [&other, this](Recorder& self) {
        crowd(self.world());
        addRecorder(other, journal, "added");
    };
    frame(world);
    host.removeScript(*leaving);
    frame(world);
    EXPECT_EQ(host.getScript<Recorder>(), nullptr);
    // host and other plus the 200 crowd objects: the disable step ran exactly once, as a second
    // run would give 402.
    EXPECT_EQ(world.liveObjects(), 202u);
    frame(world);
    // A script added during teardown must still get its first-frame step, at the latest in the
    // frame just run.
    EXPECT_NE(std::find(journal.entries.begin(), journal.entries.end(), "added:first"),
              journal.entries.end());
}

TEST_F(TeardownOrder, AChildCreatedUnderADyingObjectGoesWithIt) {
    SceneObject& parent = world.createObject("parent");
    Recorder* r = addRecorder(parent, journal, "parent");
    r->disableAction = [](Recorder& self) {
        // The parent is already being destroyed here, so the new child has to be included in a
        // teardown that has started.
        SceneObject& child = self.world().createObject("late child", &self.object());
        child.addScript<Recorder>();
        crowd(self.world());
    };
    world.destroy(parent);
    frame(world);
    EXPECT_EQ(world.find("late child"), nullptr);
    EXPECT_EQ(world.find("parent"), nullptr);
    // The crowd objects were created without a parent. A parent found here would belong to a child
    // that outlived the destroyed object.
    for (SceneObject* o : world.allObjects()) EXPECT_EQ(o->parent(), nullptr) << o->name();
    // Gives any step still queued for the dead child's script a chance to run and show up as a
    // fault.
    frame(world, 2);
}

TEST_F(TeardownOrder, ASceneLoadReplacesObjectsMadeDuringItsOwnTeardown) {
    ASSERT_TRUE(world.loadSceneNow("First"));
    ASSERT_NE(world.find("Keeper"), nullptr);
    ASSERT_TRUE(world.loadSceneNow("Second"));
    EXPECT_EQ(world.find("Straggler"), nullptr);
    EXPECT_EQ(world.find("Keeper"), nullptr);
    EXPECT_NE(world.find("Newcomer"), nullptr);
    // Just the Newcomer: neither the old scene's Keeper nor the Straggler made during its teardown
    // may be counted.
    EXPECT_EQ(world.liveObjects(), 1u);
}

TEST_F(TeardownOrder, SurvivorsStayThroughALoadWhoseTeardownCreatesObjects) {
    ASSERT_TRUE(world.loadSceneNow("First"));
    SceneObject& manager = world.createObject("Manager");
    manager.setSurvivesSceneLoads();
    ASSERT_TRUE(world.loadSceneNow("Second"));
    EXPECT_NE(world.find("Manager"), nullptr);
    // The Manager stays because it was marked as surviving; the Straggler was not, so being
    // created late does not save it.
    EXPECT_EQ(world.find("Straggler"), nullptr);
}

TEST_F(TeardownOrder, LoadSceneNowFromAScriptMomentBecomesALoadAtTheNextFrame) {
    ASSERT_TRUE(world.loadSceneNow("First"));
    SceneObject& caller = world.createObject("Caller");
    Recorder* r = addRecorder(caller, journal, "caller");
    bool accepted = false;
    r->frameAction = [&accepted](Recorder& self) {
        // Inside a script step the call cannot switch at once, since that would destroy the
        // running script. It returns true for a load that has been accepted but not yet done.
        accepted = self.world().loadSceneNow("Second");
        // The caller is still whole after the call: nothing was torn down under it.
        self.object().setName("Caller after the call");
        self.frameAction = nullptr;
    };
    frame(world);
    EXPECT_TRUE(accepted);
    // The frame that made the request ends in the old scene; the switch belongs to the next one.
    EXPECT_EQ(world.activeSceneName(), "First");
    EXPECT_NE(world.find("Caller after the call"), nullptr);
    frame(world);
    EXPECT_EQ(world.activeSceneName(), "Second");
    EXPECT_EQ(world.find("Caller after the call"), nullptr);
}

TEST_F(TeardownOrder, LoadSceneNowFromACreationStepDoesNotTearTheBatchDown) {
    world.scenes().add("Loader", [this](World& w) {
        // The load's own batch is open: the creation step runs when the scene is built.
        auto* r = w.createObject("Loader object").addScript<Recorder>();
        r->journal = &journal;
        // Asks for another load while the Loader scene is still being built. Acting on it at once
        // would tear down objects whose creation steps are still running.
        r->createAction = [](Recorder& self) { self.world().loadSceneNow("Second"); };
    });
    ASSERT_TRUE(world.loadSceneNow("Loader"));
    // The outer load completes first; the inner request waits for the following frame.
    EXPECT_EQ(world.activeSceneName(), "Loader");
    frame(world);
    EXPECT_EQ(world.activeSceneName(), "Second");
}

TEST_F(TeardownOrder, PendingFirstFrameStepsRunInCreationOrder) {
    SceneObject& o = world.createObject("o");
    // The scripts are added disabled, then enabled in the order third, first, second. The expected
    // order therefore can come from creation alone, not from enabling.
    Recorder* first = addRecorder(o, journal, "first made", false);
    Recorder* second = addRecorder(o, journal, "second made", false);
    Recorder* third = addRecorder(o, journal, "third made", false);
    third->setEnabled(true);
    first->setEnabled(true);
    second->setEnabled(true);
    journal.clear();
    frame(world);
    // The journal was cleared after enabling, so its first three entries are the first-frame
    // steps. The range needs at least three entries to exist.
    const Entries firsts(journal.entries.begin(), journal.entries.begin() + 3);
    EXPECT_EQ(firsts, (Entries{"first made:first", "second made:first", "third made:first"}));
}

/*
 * Tests the world's scheduler through a script that counts its ticks and runs coroutines. Delayed
 * calls are made by method name, while sequences suspend on waits and are resumed as frames pass.
 * Both follow game time, so the time scale stretches or stops them. Most tests step a known number
 * of 1/60 s frames, stopping just short of a deadline and then just past it, so that float
 * rounding cannot decide the result.
 */
#include <gtest/gtest.h>

#include "platform/Log.hpp"
#include "tests/support/Recorder.hpp"

namespace {
// Counts its calls and runs sequences of waits, recording when each step ran.
class Waiter : public Script {
public:
    static constexpr std::string_view kindName = "Waiter";
    static void describe(KindBuilder<Waiter>& k) {
        // Delayed calls look methods up by these names; an unregistered name such as Tock is
        // refused.
        k.method("Tick", &Waiter::Tick);
        k.method("StopAll", &Waiter::StopAll);
    }
    int ticks = 0;
    std::vector<double> tickTimes;
    std::vector<std::string> steps;
    bool sequenceFinished = false;

    void Tick() {
        ++ticks;
        // Unscaled time is kept so the slow-motion test can measure how long a delay really took.
        tickTimes.push_back(world().time().unscaledTime);
    }
    void StopAll() { stopAllSequences(); }

    // The vector is taken by value on purpose: a coroutine copies its parameters into its own
    // frame, whereas a reference to the caller's temporary would dangle after the first wait. The
    // frame number is noted before each wait, so the next entry shows when that wait ended.
    TimedSequence waits(std::vector<float> seconds) {
        for (float s : seconds) {
            steps.push_back("before " + std::to_string(world().time().frame));
            co_await waitSeconds(s);
        }
        steps.push_back("end " + std::to_string(world().time().frame));
        sequenceFinished = true;
    }

    // Has no end of its own. The suspension at nextFrame() is what hands control back; without it
    // the loop would never return to the caller.
    TimedSequence endlessZeroWaits() {
        for (;;) {
            steps.push_back("tick " + std::to_string(world().time().frame));
            co_await nextFrame();
        }
    }
};

class Timing : public ::testing::Test {
protected:
    void SetUp() override { devlog::setStderr(false); }
    void TearDown() override { devlog::setStderr(true); }
    Waiter& addWaiter(const std::string& name = "w") {
        SceneObject& o = world.createObject(name);
        return *o.addScript<Waiter>();
    }
    World world;
};
}  // namespace

TEST_F(Timing, DelayedCallOnceRunsAfterItsDelayThenNeverAgain) {
    Waiter& w = addWaiter();
    w.callAfter("Tick", 0.5f);
    // The delay is 30 frames long: 29 must not be enough, and 31 must be.
    frame(world, 29);
    EXPECT_EQ(w.ticks, 0);
    frame(world, 2);
    EXPECT_EQ(w.ticks, 1);
    frame(world, 120);
    EXPECT_EQ(w.ticks, 1);
    EXPECT_FALSE(w.hasDelayedCall("Tick"));
}

TEST_F(Timing, RepeatingCallKeepsItsIntervalUntilCancelled) {
    Waiter& w = addWaiter();
    w.callRepeating("Tick", 0.0f, 0.25f);
    frame(world, 60);  // 1 s: at 0, 0.25, 0.5, 0.75 (and 1.0 within float error)
    EXPECT_GE(w.ticks, 4);
    EXPECT_LE(w.ticks, 5);
    w.cancelDelayedCalls("Tick");
    const int before = w.ticks;
    frame(world, 60);
    EXPECT_EQ(w.ticks, before);
}

TEST_F(Timing, RepeatingCallWithNoIntervalIsRefusedAndLogged) {
    // A repeat with no positive interval would be due again at once, so both zero and a negative
    // value have to be refused.
    for (float interval : {0.0f, -1.0f}) {
        devlog::Capture log;
        Waiter& w = addWaiter();
        w.callRepeating("Tick", 0.0f, interval);
        EXPECT_FALSE(w.hasDelayedCall());
        frame(world, 3);
        EXPECT_EQ(w.ticks, 0);
        EXPECT_TRUE(log.contains("Waiter.Tick has an interval of")) << interval;
    }
}

TEST_F(Timing, ShortRepeatingIntervalRunsAtMostOnceAFrame) {
    Waiter& w = addWaiter();
    // The interval fits into one 1/60 s frame about 166 times. Missed repeats are not made up, so
    // ten frames give ten ticks.
    w.callRepeating("Tick", 0.0f, 0.0001f);
    frame(world, 10);
    EXPECT_EQ(w.ticks, 10);
}

TEST_F(Timing, UnknownMethodIsLoggedWithKindAndName) {
    devlog::Capture log;
    Waiter& w = addWaiter();
    // The name is checked when the call is scheduled, not a second later when it would be due.
    w.callAfter("Tock", 1.0f);
    EXPECT_FALSE(w.hasDelayedCall());
    EXPECT_TRUE(log.contains("Waiter has no method named 'Tock'"));
    EXPECT_FALSE(w.callMethod("Tock"));
}

TEST_F(Timing, DelayedCallIsDroppedWithItsObject) {
    Waiter& w = addWaiter();
    w.callAfter("Tick", 0.1f);
    world.destroy(w.object());
    frame(world, 30);
    EXPECT_EQ(world.scheduler().pendingCalls(), 0u);
}

TEST_F(Timing, DelayedCallsWaitAtTimeScaleZero) {
    Waiter& w = addWaiter();
    w.callAfter("Tick", 0.1f);
    world.setTimeScale(0.0f);
    // Ten seconds of real time, but no game time, so the 0.1 s delay has not moved.
    frame(world, 600);
    EXPECT_EQ(w.ticks, 0);
    world.setTimeScale(1.0f);
    // 0.1 s is six frames; the seventh is for rounding.
    frame(world, 7);
    EXPECT_EQ(w.ticks, 1);
}

TEST_F(Timing, SlowMotionStretchesADelayByTheScale) {
    Waiter& w = addWaiter();
    world.setTimeScale(0.3f);
    const double start = world.time().unscaledTime;
    w.callAfter("Tick", 3.0f);
    // 3 s of game time at scale 0.3 takes 10 s, or 600 frames, so 700 leaves ample room. The check
    // below allows one frame of error.
    frame(world, 700);
    ASSERT_EQ(w.ticks, 1);
    EXPECT_NEAR(w.tickTimes[0] - start, 10.0, 1.0 / 60.0 + 1e-6);
}

TEST_F(Timing, SequenceWaitsInScaledTimeAndZeroWaitResumesNextFrame) {
    Waiter& w = addWaiter();
    frame(world);  // frame 1
    // The body runs at once up to its first wait, which is why "before 1" is recorded before
    // another frame has passed.
    w.startSequence(w.waits({0.0f, 0.5f}));
    EXPECT_EQ(w.steps, (std::vector<std::string>{"before 1"}));
    frame(world);  // frame 2: the zero wait ends
    EXPECT_EQ(w.steps.back(), "before 2");
    // The 0.5 s wait began in frame 2 and needs 30 frames: 29 leave it pending and two more end
    // it.
    frame(world, 29);
    EXPECT_FALSE(w.sequenceFinished);
    frame(world, 2);
    EXPECT_TRUE(w.sequenceFinished);
}

TEST_F(Timing, ZeroWaitLoopAdvancesOnceAFrame) {
    Waiter& w = addWaiter();
    w.startSequence(w.endlessZeroWaits());
    frame(world, 5);
    EXPECT_EQ(w.steps.size(), 6u);  // the first step runs at start, then one a frame
}

TEST_F(Timing, SequenceKeepsRunningWhileItsScriptIsDisabled) {
    Waiter& w = addWaiter();
    w.startSequence(w.waits({0.1f}));
    // Disabling the script differs from deactivating its object, which does end sequences, as the
    // next test shows.
    w.setEnabled(false);
    frame(world, 10);
    EXPECT_TRUE(w.sequenceFinished);
}

TEST_F(Timing, SequenceEndsOnDeactivationDestructionAndStop) {
    struct Case {
        const char* how;
        std::function<void(Waiter&, World&)> end;
    };
    const Case cases[] = {
        {"deactivated", [](Waiter& w, World&) { w.object().setActive(false); }},
        {"parent deactivated",
         [](Waiter& w, World& world) {
             SceneObject& p = world.createObject("p");
             w.object().setParent(&p);
             p.setActive(false);
         }},
        {"destroyed", [](Waiter& w, World& world) { world.destroy(w.object()); }},
        {"stopped by its script", [](Waiter& w, World&) { w.stopAllSequences(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // A fresh world per case keeps the count of running sequences and the lookup by name free
        // of earlier cases.
        World w2;
        SceneObject& o = w2.createObject("w");
        Waiter& w = *o.addScript<Waiter>();
        w.startSequence(w.waits({0.2f}));
        // One frame of a 0.2 s wait, so the sequence is certainly still suspended when the case
        // ends it.
        frame(w2);
        c.end(w, w2);
        frame(w2);
        EXPECT_EQ(w2.scheduler().runningSequences(), 0u);
        // Null in the destroyed case. In the others the object is made active again for 0.5 s,
        // longer than the wait, to show that a stopped sequence does not come back.
        if (Waiter* alive = w2.find("w") != nullptr ? w2.find("w")->getScript<Waiter>() : nullptr) {
            alive->object().setActive(true);
            frame(w2, 30);
            EXPECT_FALSE(alive->sequenceFinished);
        }
    }
}

TEST_F(Timing, SequenceStoppedByIdLeavesTheOthers) {
    Waiter& w = addWaiter();
    const SequenceId first = w.startSequence(w.waits({0.1f}));
    w.startSequence(w.endlessZeroWaits());
    w.stopSequence(first);
    // Twenty frames are well past the 0.1 s the stopped sequence would have needed.
    frame(world, 20);
    EXPECT_FALSE(w.sequenceFinished);
    EXPECT_EQ(world.scheduler().runningSequences(), 1u);
}

TEST_F(Timing, StartingASequenceOnAnInactiveObjectIsRefused) {
    devlog::Capture log;
    Waiter& w = addWaiter();
    w.object().setActive(false);
    // The returned id tests as false when the start is refused.
    EXPECT_FALSE(w.startSequence(w.waits({0.1f})));
    EXPECT_TRUE(log.contains("cannot start a sequence"));
}

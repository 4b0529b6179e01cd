/*
 * Checks scripts that react to trigger areas, calls by name and elapsed time, mostly by counting
 * the pings their event lists send to a Recorder. Area, Once and Clock each own a World and build
 * their objects directly in it, without a named scene; a test then moves the walker, calls Trigger
 * or runs frames, and reads the count. TriggerEvents and EventsOnce remove themselves after use,
 * so tests look them up again with getScript before relying on them.
 */
#include <gtest/gtest.h>

#include "level/DestroyThis.hpp"
#include "level/EventsOnce.hpp"
#include "level/Timer.hpp"
#include "level/TriggerEvents.hpp"
#include "player/PlayerMovement.hpp"
#include "tests/flow/FlowRig.hpp"

using flow_rig::Flow;
using flow_rig::pingOf;
using flow_rig::place;
using flow_rig::setField;
using Tolvaren::Assets::Scripts::Utility::Timer;

// ---- TriggerEvents --------------------------------------------------------------------------

namespace {
struct Area {
    Flow flow;
    Recorder* entered = nullptr;
    Recorder* exited = nullptr;
    SceneObject* area = nullptr;
    SceneObject* walker = nullptr;
    // Good until the player's first exit, when the script removes itself; after that, go through
    // the area's getScript.
    TriggerEvents* events = nullptr;

    Area(const std::string& walkerTag, bool withOnEnter) {
        // Stays open until the constructor ends, so the objects and their fields are set up within
        // one construction batch.
        World::Construction batch(flow.world);
        entered = &flow_rig::addListener(flow.world, flow.journal, "Entered");
        exited = &flow_rig::addListener(flow.world, flow.journal, "Exited");
        walker = &flow_rig::addWalker(flow.world, "Walker", walkerTag);
        area = &flow_rig::addArea(flow.world, "Area");
        events = area->addScript<TriggerEvents>();
        if (withOnEnter) setField(*events, "OnEnter", pingOf("Entered"));
        setField(*events, "OnExit", pingOf("Exited"));
    }
    void enter() { place(flow, *walker, {0.0f, 0.0f}); }
    void leave() { place(flow, *walker, {-20.0f, 0.0f}); }
};
}  // namespace

TEST(TriggerEvents, OneVisitFiresEnterThenExitAndEndsTheScript) {
    Area a("Player", true);
    a.enter();
    EXPECT_EQ(a.entered->pings, 1);
    EXPECT_EQ(a.exited->pings, 0);
    a.leave();
    EXPECT_EQ(a.exited->pings, 1);
    EXPECT_EQ(a.area->getScript<TriggerEvents>(), nullptr);
    ASSERT_NE(a.flow.world.find("Area"), nullptr);  // the object stays
    // A full second visit: with the script gone, neither count may move.
    a.enter();
    a.leave();
    EXPECT_EQ(a.entered->pings, 1);
    EXPECT_EQ(a.exited->pings, 1);
}

TEST(TriggerEvents, SomethingElseFiresNothingAndLeavesItArmed) {
    Area a("Enemy", true);
    a.enter();
    a.leave();
    EXPECT_EQ(a.entered->pings, 0);
    EXPECT_EQ(a.exited->pings, 0);
    // The exit of an untagged visitor must not use the script up, or the player would later find
    // it missing.
    EXPECT_NE(a.area->getScript<TriggerEvents>(), nullptr);
}

TEST(TriggerEvents, WithoutAnEnterListItStillEndsAtTheFirstExit) {
    // The enter list is left unset; the script's end depends on the exit alone.
    Area a("Player", false);
    a.enter();
    a.leave();
    EXPECT_EQ(a.exited->pings, 1);
    EXPECT_EQ(a.area->getScript<TriggerEvents>(), nullptr);
}

TEST(TriggerEvents, ADisabledScriptStillReacts) {
    Area a("Player", true);
    // Switching the script off does not disarm it: the enter call still reaches it and runs its
    // list.
    a.events->setEnabled(false);
    a.enter();
    EXPECT_EQ(a.entered->pings, 1);
}

// ---- EventsOnce -----------------------------------------------------------------------------

namespace {
struct Once {
    Flow flow;
    Recorder* listener = nullptr;
    SceneObject* holder = nullptr;
    explicit Once(bool withEvents) {
        World::Construction batch(flow.world);
        listener = &flow_rig::addListener(flow.world, flow.journal, "Listener");
        holder = &flow.world.createObject("Holder");
        EventsOnce* once = holder->addScript<EventsOnce>();
        if (withEvents) setField(*once, "events", pingOf("Listener"));
    }
    /// Calls Trigger by name, as level data does; false once the script has gone.
    bool trigger() {
        // Looked up on each call, since the script may have removed itself; a missing one gives
        // false without a call.
        EventsOnce* once = holder->getScript<EventsOnce>();
        return once != nullptr && once->callMethod("Trigger");
    }
};
}  // namespace

TEST(EventsOnce, TheFirstTriggerRunsTheListAndLaterOnesFindNoScript) {
    Once o(true);
    EXPECT_TRUE(o.trigger());
    // The removal is complete after this frame; until then the script can still be found and
    // called.
    o.flow.frames();
    EXPECT_FALSE(o.trigger());
    EXPECT_EQ(o.listener->pings, 1);
}

TEST(EventsOnce, CallsInTheSameFrameRunTheListAgain) {
    Once o(true);
    EXPECT_TRUE(o.trigger());
    // No frame has passed, so the script is still on its object and runs the list a second time,
    // for 2 pings in all.
    EXPECT_TRUE(o.trigger());
    o.flow.frames();
    EXPECT_EQ(o.listener->pings, 2);
    EXPECT_EQ(o.holder->getScript<EventsOnce>(), nullptr);
}

TEST(EventsOnce, AnEmptyListOnlyRemovesTheScript) {
    Once o(false);
    // True means the call found its method, even though there was nothing in the list to run.
    EXPECT_TRUE(o.trigger());
    o.flow.frames();
    EXPECT_EQ(o.holder->getScript<EventsOnce>(), nullptr);
    EXPECT_EQ(o.listener->pings, 0);
}

// ---- Timer ----------------------------------------------------------------------------------

namespace {
struct Clock {
    Flow flow;
    Recorder* listener = nullptr;
    SceneObject* holder = nullptr;
    Timer* timer = nullptr;
    PlayerMovement* movement = nullptr;

    Clock(float wait, bool loop, bool withPlayer = true) {
        World::Construction batch(flow.world);
        listener = &flow_rig::addListener(flow.world, flow.journal, "Listener");
        // The timer's pings depend on an enabled PlayerMovement; withPlayer = false builds a world
        // without one.
        if (withPlayer) movement = flow.world.createObject("Player").addScript<PlayerMovement>();
        holder = &flow.world.createObject("Clock");
        timer = holder->addScript<Timer>();
        setField(*timer, "loop", loop);
        setField(*timer, "OnTimerFinished", pingOf("Listener"));
        setField(*timer, "TimeToWait", wait);
    }
    int pings() const { return listener->pings; }
};
}  // namespace

namespace flow_rig {
struct LoopCase {
    const char* name;
    float wait;
    bool loop;
    float realSeconds;
    int expectedPings;
};
}  // namespace flow_rig
using flow_rig::LoopCase;

class TimerRuns : public testing::TestWithParam<LoopCase> {};

TEST_P(TimerRuns, FiresOncePerWaitWhileThePlayerCanMove) {
    const LoopCase& c = GetParam();
    Clock clock(c.wait, c.loop);
    clock.flow.seconds(c.realSeconds);
    EXPECT_EQ(clock.pings(), c.expectedPings);
}

// With a 2 s wait the ends fall at about 2, 4 and 6 s, so 6.2 s gives 3 pings when looping and 1
// when not. The 1.9 s and 2.1 s rows stand on either side of the first end.
INSTANTIATE_TEST_SUITE_P(Waits, TimerRuns,
                         testing::Values(LoopCase{"BeforeTheFirstEnd", 2.0f, true, 1.9f, 0},
                                         LoopCase{"JustAfterTheFirstEnd", 2.0f, true, 2.1f, 1},
                                         LoopCase{"ThreeEndsLooping", 2.0f, true, 6.2f, 3},
                                         LoopCase{"OnceWithoutLoop", 2.0f, false, 6.2f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Timer, SkippedEndsKeepTheRhythm) {
    Clock clock(2.0f, true);
    clock.flow.seconds(1.0f);
    clock.movement->setEnabled(false);  // held still across the end at 2 s
    clock.flow.seconds(2.0f);
    EXPECT_EQ(clock.pings(), 0);
    clock.movement->setEnabled(true);
    clock.flow.seconds(0.9f);  // 3.9 s: the next end is still at about 4 s, not 5 s
    EXPECT_EQ(clock.pings(), 0);
    // 4.2 s in total: past the end at 4 s, but short of the 5 s that a wait restarted at 3 s would
    // need.
    clock.flow.seconds(0.3f);
    EXPECT_EQ(clock.pings(), 1);
}

TEST(Timer, AtTimeScaleZeroTheWaitDoesNotAdvance) {
    Clock clock(1.0f, true);
    clock.flow.seconds(0.5f);
    clock.flow.world.setTimeScale(0.0f);
    clock.flow.seconds(5.0f);
    EXPECT_EQ(clock.pings(), 0);
    clock.flow.world.setTimeScale(1.0f);
    // The 0.5 s from before the pause still count: with these 0.6 s the wait reaches 1.1 s and
    // ends once.
    clock.flow.seconds(0.6f);
    EXPECT_EQ(clock.pings(), 1);
}

TEST(Timer, SwitchingOffAbandonsTheWaitAndSwitchingOnStartsAFreshOne) {
    Clock clock(2.0f, false);
    clock.flow.seconds(1.5f);
    clock.timer->setEnabled(false);
    clock.flow.seconds(1.0f);
    clock.timer->setEnabled(true);
    // Had the wait only been paused, its last 0.5 s would be over by now. The fresh one needs its
    // full 2 s, which the further 0.2 s below completes.
    clock.flow.seconds(1.9f);
    EXPECT_EQ(clock.pings(), 0);  // neither the abandoned end nor the fresh one yet
    clock.flow.seconds(0.2f);
    EXPECT_EQ(clock.pings(), 1);
}

TEST(Timer, DeactivatingItsObjectStopsIt) {
    Clock clock(1.0f, true);
    clock.flow.seconds(0.5f);
    clock.holder->setActive(false);
    clock.flow.seconds(3.0f);
    EXPECT_EQ(clock.pings(), 0);
    clock.holder->setActive(true);
    // Enough for one whole 1 s wait counted from the reactivation.
    clock.flow.seconds(1.1f);
    EXPECT_EQ(clock.pings(), 1);
}

TEST(Timer, ALoopOfZeroSecondsFiresAtMostOnceAFrame) {
    Clock clock(0.0f, true);
    clock.flow.frames(10);
    // Nine allows for a first frame that only starts the wait; more than ten would mean several
    // ends within one frame.
    EXPECT_GE(clock.pings(), 9);
    EXPECT_LE(clock.pings(), 10);
}

TEST(Timer, WithoutAPlayerMovementScriptTheEndsPassUnused) {
    Clock clock(0.5f, true, false);
    // Long enough for about four ends of 0.5 s, none of which may ping.
    clock.flow.seconds(2.0f);
    EXPECT_EQ(clock.pings(), 0);
}

TEST(Timer, AListThatSwitchesTheTimerOffEndsTheLoop) {
    Clock clock(0.5f, true);
    clock.listener->frameAction = [&clock](Recorder& r) {
        // Acts in the recorder's own frame after the first ping, at about 0.5 s. The rest of the 3
        // s would otherwise hold about five more ends.
        if (r.pings > 0) clock.timer->setEnabled(false);
    };
    clock.flow.seconds(3.0f);
    EXPECT_EQ(clock.pings(), 1);
}

// ---- DestroyThis ----------------------------------------------------------------------------

TEST(DestroyThis, AnAnimationEventRemovesTheWholeObject) {
    Flow flow;
    SceneObject& effect = flow.world.createObject("Effect");
    // A child of the effect, to show that the removal takes the children along.
    flow.world.createObject("Spark", &effect);
    effect.addScript<DestroyThis>();
    EXPECT_EQ(effect.sendMessage("Destroy"), 1);
    flow.frames();
    EXPECT_EQ(flow.world.find("Effect"), nullptr);
    EXPECT_EQ(flow.world.find("Spark"), nullptr);
}

/*
 * Drives the scripts that change scenes, outlive scene changes and set the time scale, inside a
 * real World advanced at 60 frames per second. A test registers scenes as builder functions, loads
 * one, runs frames and then checks the active scene, the number of scene changes or the objects
 * that remain. Script fields are set inside the builders, so they are in place before the script's
 * first frame. loadSceneNow has built the scene when it returns, while the effect of a requested
 * load is checked after at least one more frame.
 */
#include <gtest/gtest.h>

#include "level/ChangeLevelOnEnter.hpp"
#include "level/ChangeScene.hpp"
#include "level/ChangeTimeScale.hpp"
#include "level/DestroyOnMenu.hpp"
#include "level/DontDestroyOnload.hpp"
#include "level/ManagerDonDestroy.hpp"
#include "level/TimeScaleNormal.hpp"
#include "level/loadScene.hpp"
#include "tests/flow/FlowRig.hpp"

using flow_rig::Flow;
using flow_rig::place;
using flow_rig::setField;

namespace {
// A start scene holding one scripted object, and an empty "Next" to go to.
template <class Kind>
Kind& startWith(Flow& flow, const std::function<void(Kind&)>& configure = {}) {
    flow.addScene("Next");
    Kind* made = nullptr;
    // The builder refers to locals of this function, so "Start" may be loaded only by the call
    // below, while startWith is still running.
    flow.addScene("Start", [&](World& w) {
        made = w.createObject("Loader").addScript<Kind>();
        if (configure) configure(*made);
    });
    EXPECT_TRUE(flow.world.loadSceneNow("Start"));
    // The reference is good until a load removes the "Loader" object; tests use it while "Start"
    // is active.
    return *made;
}
}  // namespace

// ---- ChangeScene and loadScene --------------------------------------------------------------

TEST(ChangeScene, LeftToAButtonItNeverLoadsByItself) {
    Flow flow;
    ChangeScene& change = startWith<ChangeScene>(flow, [](ChangeScene& c) {
        setField(c, "sceneName", "Next");
        setField(c, "time", 0.5);
    });
    // Three seconds is six times the authored 0.5 s, so an automatic load would have shown by now.
    flow.seconds(3.0f);
    EXPECT_EQ(flow.world.activeSceneName(), "Start");
    // Called by hand, the load does not wait for "time": one frame, about 0.017 s, is enough.
    change.changeScene();
    flow.frames();
    EXPECT_EQ(flow.world.activeSceneName(), "Next");
}

namespace flow_rig {
// One row of the delay table. The delay runs in scaled time, so 1 s at scale 0.5 takes 2 s of
// frames.
struct AutoLoadCase {
    const char* name;
    float timeScale;
    float delay;
    float realSecondsToLoad;  // delay / timeScale
};
}  // namespace flow_rig
using flow_rig::AutoLoadCase;

class ChangeSceneOnStart : public testing::TestWithParam<AutoLoadCase> {};

TEST_P(ChangeSceneOnStart, LoadsOnceTheDelayHasPassedInGameTime) {
    const AutoLoadCase& c = GetParam();
    Flow flow;
    // Set before the scene loads, so the whole delay runs at this speed.
    flow.world.setTimeScale(c.timeScale);
    startWith<ChangeScene>(flow, [&](ChangeScene& s) {
        setField(s, "sceneName", "Next");
        setField(s, "time", c.delay);
        setField(s, "changeSceneOnStart", true);
    });
    // The two checks stand 0.1 s before and after the expected moment: SlowMotion must still be in
    // "Start" at 1.9 s and be in "Next" at 2.1 s. The margin absorbs the rounding to whole frames.
    flow.seconds(c.realSecondsToLoad - 0.1f);
    EXPECT_EQ(flow.world.activeSceneName(), "Start");
    flow.seconds(0.2f);
    EXPECT_EQ(flow.world.activeSceneName(), "Next");
    EXPECT_EQ(flow.sceneChanges, 2);  // the start, then the automatic load
}

INSTANTIATE_TEST_SUITE_P(Delays, ChangeSceneOnStart,
                         testing::Values(AutoLoadCase{"NormalSpeed", 1.0f, 1.0f, 1.0f},
                                         AutoLoadCase{"SlowMotion", 0.5f, 1.0f, 2.0f},
                                         AutoLoadCase{"QuarterSpeed", 0.25f, 0.5f, 2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChangeScene, AtTimeScaleZeroTheAutomaticLoadWaits) {
    Flow flow;
    flow.world.setTimeScale(0.0f);
    startWith<ChangeScene>(flow, [](ChangeScene& s) {
        setField(s, "sceneName", "Next");
        setField(s, "time", 0.5);
        setField(s, "changeSceneOnStart", true);
    });
    // Ten times the delay in unscaled time, but at scale 0 no game time passes and the load never
    // comes due.
    flow.seconds(5.0f);
    EXPECT_EQ(flow.world.activeSceneName(), "Start");
}

TEST(ChangeScene, ExitGameAsksTheApplicationToQuit) {
    Flow flow;
    ChangeScene& change = startWith<ChangeScene>(flow);
    EXPECT_FALSE(flow.world.quitRequested());
    // The request is visible at once; no frame runs between the call and the check.
    change.exitGame();
    EXPECT_TRUE(flow.world.quitRequested());
}

TEST(loadScene, LoadsTheSceneItsButtonNames) {
    Flow flow;
    loadScene& loader = startWith<loadScene>(flow);
    // The target scene comes in as the call's argument, not from a field. Asserting the call keeps
    // a method that was not found apart from a load that failed.
    ASSERT_TRUE(loader.callMethod("LoadScene", std::string("Next")));
    flow.frames();
    EXPECT_EQ(flow.world.activeSceneName(), "Next");
}

// Level data may name no scene at all, or one the game does not have: the load is refused
// with a log line and the current scene goes on.
namespace flow_rig {
// sceneName goes into the script's field and must come back unchanged in the log line, while name
// only labels the test.
struct BadNameCase {
    const char* name;
    const char* sceneName;
};
}  // namespace flow_rig
using flow_rig::BadNameCase;

class UnusableSceneName : public testing::TestWithParam<BadNameCase> {};

TEST_P(UnusableSceneName, IsRefusedWithALogLineAndTheSceneStays) {
    Flow flow;
    ChangeScene& change = startWith<ChangeScene>(
        flow, [&](ChangeScene& s) { setField(s, "sceneName", GetParam().sceneName); });
    // Created after the setup, so a line logged while "Start" was loading cannot satisfy the check
    // below.
    devlog::Capture log;
    change.changeScene();
    flow.frames(2);
    EXPECT_EQ(flow.world.activeSceneName(), "Start");
    // The scene name alone would not show whether "Loader" had been removed or built twice.
    EXPECT_EQ(flow.countNamed("Loader"), 1);
    // For the Unknown case this looks for: no scene named 'Level 9'.
    EXPECT_TRUE(log.contains("no scene named '" + std::string(GetParam().sceneName) + "'"));
}

INSTANTIATE_TEST_SUITE_P(Names, UnusableSceneName,
                         testing::Values(BadNameCase{"Empty", ""},
                                         BadNameCase{"Unknown", "Level 9"},
                                         BadNameCase{"Path", "../Start"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- ChangeLevelOnEnter ---------------------------------------------------------------------

namespace {
// A door scene ready to use: the constructor registers both scenes, loads "Start" and runs a
// frame, then enter and leave move the walker in and out of the trigger area.
struct Doorway {
    Flow flow;
    // Handles: a load the door makes removes what they point at.
    Handle<SceneObject> walker;
    Handle<SceneObject> timeline;

    /// `withTimeline` adds an inactive object the door shows; `survives` keeps the door's
    /// object (and so its delayed calls) through loads.
    Doorway(const std::string& walkerTag, bool withTimeline, bool survives = false) {
        flow.addScene("Next");
        // The world keeps this builder, so the constructor's arguments are captured by value. It
        // also holds this, so a Doorway must stay at one address.
        flow.addScene("Start", [this, walkerTag, withTimeline, survives](World& w) {
            walker = &flow_rig::addWalker(w, "Walker", walkerTag);
            SceneObject& area = flow_rig::addArea(w, "Door");
            auto* door = area.addScript<ChangeLevelOnEnter>();
            if (survives) area.addScript<DontDestroyOnload>();
            if (withTimeline) {
                SceneObject& shown = w.createObject("Transition");
                // Starts inactive, so finding it active later shows that the door switched it on.
                shown.setActive(false);
                timeline = &shown;
            }
            // The fields come last, when the object that "timeline" names already exists. Without
            // a timeline the field is written as JSON null.
            setField(*door, "levelName", "Next");
            setField(*door, "delay", 1.0);
            setField(*door, "timeline",
                     withTimeline ? nlohmann::json("Transition") : nlohmann::json());
        });
        EXPECT_TRUE(flow.world.loadSceneNow("Start"));
        flow.frames();
    }
    void enter() { moveWalker({0.0f, 0.0f}); }
    // Back to where addWalker put it, 20 units from the door.
    void leave() { moveWalker({-20.0f, 0.0f}); }
    void moveWalker(Vec2 at) {
        SceneObject* w = walker.get();
        // The walker goes away with "Start", so moves have to come before the load. A failed
        // ASSERT leaves only this function; the calling test goes on.
        ASSERT_NE(w, nullptr) << "the walker's scene is gone";
        place(flow, *w, at);
    }
    // Also false once the object has been removed, so ask before the level changes.
    [[nodiscard]] bool timelineShown() const {
        const SceneObject* shown = timeline.get();
        return shown != nullptr && shown->activeSelf();
    }
};
}  // namespace

TEST(ChangeLevelOnEnter, ThePlayerShowsTheTimelineAndLoadsTheLevelAfterTheDelay) {
    Doorway d("Player", true);
    d.enter();
    EXPECT_TRUE(d.timelineShown());
    // enter already ran 3 frames, 0.05 s, so the two checks fall about 0.85 s and 1.15 s after the
    // move, on either side of the 1 s delay.
    d.flow.seconds(0.8f);
    EXPECT_EQ(d.flow.world.activeSceneName(), "Start");
    d.flow.seconds(0.3f);
    EXPECT_EQ(d.flow.world.activeSceneName(), "Next");
}

TEST(ChangeLevelOnEnter, WithoutATimelineItOnlyLoads) {
    Doorway d("Player", false);
    d.enter();
    d.flow.seconds(1.1f);
    EXPECT_EQ(d.flow.world.activeSceneName(), "Next");
}

TEST(ChangeLevelOnEnter, SomethingElseEnteringDoesNothing) {
    // The walker has the same body and collider as in the other cases; only its tag differs. The 2
    // s below are twice the delay.
    Doorway d("Enemy", true);
    d.enter();
    d.flow.seconds(2.0f);
    EXPECT_EQ(d.flow.world.activeSceneName(), "Start");
    EXPECT_FALSE(d.timelineShown());
}

TEST(ChangeLevelOnEnter, ASecondEntryBeforeTheLoadIsDroppedWithTheScene) {
    Doorway d("Player", false);
    d.enter();
    d.leave();
    // Leaving takes 3 frames and this wait 18, so the second entry comes about 0.4 s after the
    // first. The first load is due at about 1 s and the second would be at about 1.4 s; the 3 s
    // wait below covers both.
    d.flow.seconds(0.3f);
    d.enter();
    d.flow.seconds(3.0f);
    EXPECT_EQ(d.flow.world.activeSceneName(), "Next");
    EXPECT_EQ(d.flow.sceneChanges, 2);  // the start and one load: the second request died
}

TEST(ChangeLevelOnEnter, EveryEntryRequestsItsOwnLoad) {
    // A door that survives keeps both requests: each one loads.
    Doorway d("Player", false, true);
    d.enter();
    d.leave();
    d.flow.seconds(0.3f);
    // Has to happen before the first load at about 1 s, because the walker does not survive it
    // even though the door does.
    d.enter();
    d.flow.seconds(3.0f);
    // The start plus two loads of "Next". The second counts as a change although "Next" is already
    // active.
    EXPECT_EQ(d.flow.sceneChanges, 3);
}

// ---- survivors ------------------------------------------------------------------------------

namespace {
// "Town" holds one object named "Keeper" carrying the asked survival kind (and DestroyOnMenu
// when asked); "MainMenu" and "Field" are empty.
struct Survivors {
    Flow flow;
    explicit Survivors(const ScriptKind& keeperKind, bool destroyOnMenu = false) {
        flow.addScene("MainMenu");
        flow.addScene("Field");
        // The kind is held by reference and must outlive this fixture. Nothing is loaded yet; the
        // first visit does that.
        flow.addScene("Town", [&keeperKind, destroyOnMenu](World& w) {
            SceneObject& keeper = w.createObject("Keeper");
            keeper.addScript(keeperKind);
            if (destroyOnMenu) keeper.addScript<DestroyOnMenu>();
        });
    }
    // Requests a load, then runs two frames, which leaves room for the switch and for the new
    // objects' scripts to have their first frame.
    void visit(const std::string& scene) {
        ASSERT_TRUE(flow.world.loadScene(scene));
        flow.frames(2);
    }
};

}  // namespace

namespace flow_rig {
struct KeeperCase {
    const char* name;
    // A function rather than the kind itself, so the kind is fetched in the test body and not
    // while the parameter table is being built.
    const ScriptKind& (*kind)();
    int keepersAfterThreeVisits;
};
}  // namespace flow_rig
using flow_rig::KeeperCase;

class SurvivingKeeper : public testing::TestWithParam<KeeperCase> {};

TEST_P(SurvivingKeeper, RevisitingItsSceneLeavesTheExpectedCopies) {
    Survivors s(GetParam().kind());
    // With DontDestroyOnload each stay in "Town" adds a Keeper and none leaves, giving 1, 2, then
    // 3. With ManagerDonDestroy the later copies remove themselves and the count stays at 1.
    for (int visit = 0; visit < 3; ++visit) {
        s.visit("Town");
        // "Field" creates nothing, so a Keeper counted here has survived a load.
        s.visit("Field");
    }
    EXPECT_EQ(s.flow.countNamed("Keeper"), GetParam().keepersAfterThreeVisits);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SurvivingKeeper,
    testing::Values(KeeperCase{"ManagerDonDestroyKeepsOne", &kindOf<ManagerDonDestroy>, 1},
                    KeeperCase{"DontDestroyOnloadHasNoGuard", &kindOf<DontDestroyOnload>, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ManagerDonDestroy, TheFirstInstanceStaysAndTheCopyGoesInItsFirstFrame) {
    Survivors s(kindOf<ManagerDonDestroy>());
    s.visit("Town");
    ManagerDonDestroy* first = ManagerDonDestroy::managerDon.get();
    ASSERT_NE(first, nullptr);
    // Loads without running a frame, so the copy can be seen before its first one; visit would run
    // two.
    ASSERT_TRUE(s.flow.world.loadSceneNow("Town"));
    EXPECT_EQ(s.flow.countNamed("Keeper"), 1);  // the copy is already on its way out
    s.flow.frames();
    EXPECT_EQ(ManagerDonDestroy::managerDon.get(), first);
    // The count cannot tell which Keeper is left. Comparing the script pointers shows it is the
    // original and not the copy.
    EXPECT_EQ(s.flow.world.find("Keeper")->getScript<ManagerDonDestroy>(), first);
}

TEST(ManagerDonDestroy, AfterTheMenuEndsItTheNextOneRegisters) {
    Survivors s(kindOf<ManagerDonDestroy>(), true);
    s.visit("Town");
    s.visit("Field");
    EXPECT_EQ(s.flow.countNamed("Keeper"), 1);
    s.visit("MainMenu");
    EXPECT_EQ(s.flow.countNamed("Keeper"), 0);
    // managerDon is static and outlasts the object it points at, so it must read null here rather
    // than keep a dead pointer.
    EXPECT_EQ(ManagerDonDestroy::managerDon.get(), nullptr);
    s.visit("Town");
    ManagerDonDestroy* second = ManagerDonDestroy::managerDon.get();
    ASSERT_NE(second, nullptr);
    s.visit("Field");  // registered, so it survives rather than removing itself
    EXPECT_EQ(s.flow.countNamed("Keeper"), 1);
    EXPECT_EQ(ManagerDonDestroy::managerDon.get(), second);
}

TEST(DestroyOnMenu, OutsideTheMenuTheObjectLives) {
    // DontDestroyOnload carries the object out of "Town", so DestroyOnMenu is also tried in a
    // scene it was not built in.
    Survivors s(kindOf<DontDestroyOnload>(), true);
    s.visit("Town");
    s.visit("Field");
    s.flow.seconds(1.0f);
    EXPECT_EQ(s.flow.countNamed("Keeper"), 1);
}

TEST(DestroyOnMenu, AnObjectOfTheMenuItselfGoesOnItsFirstFrame) {
    Flow flow;
    flow.addScene("MainMenu",
                  [](World& w) { w.createObject("Banner").addScript<DestroyOnMenu>(); });
    ASSERT_TRUE(flow.world.loadSceneNow("MainMenu"));
    // Still there straight after the load: the removal belongs to the script's first frame, not to
    // its creation.
    EXPECT_EQ(flow.countNamed("Banner"), 1);
    flow.frames();
    EXPECT_EQ(flow.countNamed("Banner"), 0);
}

// ---- time scale -----------------------------------------------------------------------------

namespace flow_rig {
struct ScaleCase {
    const char* name;
    // Puts the scripts under test on the "Setter" object; an empty body gives the baseline case.
    std::function<void(SceneObject&)> addScripts;
    float scaleAfterStart;
};
}  // namespace flow_rig
using flow_rig::ScaleCase;

class SceneLoadedWhilePaused : public testing::TestWithParam<ScaleCase> {};

TEST_P(SceneLoadedWhilePaused, KeepsTheScaleUntilAScriptSetsIt) {
    Flow flow;
    // Copied, so the stored builder owns its function.
    const auto addScripts = GetParam().addScripts;
    flow.addScene("Level", [addScripts](World& w) { addScripts(w.createObject("Setter")); });
    flow.world.setTimeScale(0.0f);  // as the pause menu leaves it
    ASSERT_TRUE(flow.world.loadSceneNow("Level"));
    // No frame has run yet: loading alone must leave the scale as it was.
    EXPECT_FLOAT_EQ(flow.world.timeScale(), 0.0f);
    // Frames still run at scale 0, which is how a script gets to end the pause.
    flow.frames(2);
    EXPECT_FLOAT_EQ(flow.world.timeScale(), GetParam().scaleAfterStart);
}

INSTANTIATE_TEST_SUITE_P(
    Setters, SceneLoadedWhilePaused,
    testing::Values(ScaleCase{"NothingStaysPaused", [](SceneObject&) {}, 0.0f},
                    ScaleCase{"TimeScaleNormal",
                              [](SceneObject& o) { o.addScript<TimeScaleNormal>(); }, 1.0f},
                    ScaleCase{"ChangeTimeScaleAuthored",
                              [](SceneObject& o) {
                                  setField(*o.addScript<ChangeTimeScale>(), "timeScale", 0.5);
                              },
                              0.5f},
                    // A negative speed is refused (and logged) by the engine: the pause stays.
                    ScaleCase{"ChangeTimeScaleNegative",
                              [](SceneObject& o) {
                                  setField(*o.addScript<ChangeTimeScale>(), "timeScale", -1.0);
                              },
                              0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChangeTimeScale, LeftAtItsDefaultItPauses) {
    Flow flow;
    flow.addScene("Level", [](World& w) { w.createObject("Setter").addScript<ChangeTimeScale>(); });
    ASSERT_TRUE(flow.world.loadSceneNow("Level"));
    // A new world runs at 1, so the 0 after the next frame comes from the script.
    EXPECT_FLOAT_EQ(flow.world.timeScale(), 1.0f);
    flow.frames();
    EXPECT_FLOAT_EQ(flow.world.timeScale(), 0.0f);
}

TEST(ChangeTimeScale, ADisabledOneWaitsForItsFirstEnabledFrame) {
    Flow flow;
    ChangeTimeScale* setter = nullptr;
    flow.addScene("Level", [&](World& w) {
        // Created disabled. The field is still written now, and its value has to last until the
        // script is enabled.
        setter = w.createObject("Setter").addScript<ChangeTimeScale>(false);
        setField(*setter, "timeScale", 0.25);
    });
    ASSERT_TRUE(flow.world.loadSceneNow("Level"));
    flow.frames(3);
    EXPECT_FLOAT_EQ(flow.world.timeScale(), 1.0f);
    // Being disabled postpones the setting and does not cancel it: three frames left the scale at
    // 1, and the first enabled one makes it 0.25.
    setter->setEnabled(true);
    flow.frames();
    EXPECT_FLOAT_EQ(flow.world.timeScale(), 0.25f);
}

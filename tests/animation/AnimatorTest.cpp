/*
 * Drives an Animator inside a real World and checks its state, its pose frame and the script
 * methods its events call. The fixture writes a sprite sheet to a temporary folder, controller()
 * builds the JSON, use() loads it through ContentAssets, and frames() steps the world at 60 frames
 * a second. Three parameterised suites cover transitions, event timing and faulty controllers. The
 * last test checks content paths as plain strings, without the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/Log.hpp"
#include "platform/World.hpp"
#include "platform/animation/AnimationModule.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/animation/ContentAssets.hpp"

namespace {
using nlohmann::json;
// Six of these steps make 0.1 s, the length of one sheet frame.
constexpr float kFrame = 1.0f / 60.0f;

// Stands in for a game script: events call its methods by the names registered in describe.
// Footstep keeps the frame number of each call, so a test can check when it came; Shout keeps the
// argument.
class Listener : public Script {
  public:
    static constexpr std::string_view kindName = "AnimationListener";
    static void describe(KindBuilder<Listener>& k) {
        k.method("Footstep", &Listener::Footstep);
        k.method("Shout", &Listener::Shout);
    }
    std::vector<std::uint64_t> footsteps;
    std::vector<std::string> shouts;
    void Footstep() { footsteps.push_back(world().time().frame); }
    void Shout(std::string what) { shouts.push_back(what); }
};

// A content folder of its own with one sheet: six frames of 0.1 s, tags "idle" (0-1),
// "run" (2-5) and "hit" (2-4, 0.3 s, played once).
class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        devlog::setStderr(false);
        // The folder carries the test's name, which keeps tests apart. Names of parameterised
        // tests contain a slash, and create_directories makes the nested folders this leads to.
        folder = std::filesystem::temp_directory_path() /
                 ("tolvaren_anim_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder / "art");
        json frames = json::array();
        // Frame i sits at x = i * 8 and lasts 100 ms. No hero.png is written, as the tests look at
        // frame numbers rather than pixels.
        for (int i = 0; i < 6; ++i)
            frames.push_back(
                {{"frame", {{"x", i * 8}, {"y", 0}, {"w", 8}, {"h", 8}}}, {"duration", 100}});
        write("art/hero.json", {{"frames", frames},
                                {"meta",
                                 {{"image", "hero.png"},
                                  {"frameTags",
                                   {{{"name", "idle"}, {"from", 0}, {"to", 1}},
                                    {{"name", "run"}, {"from", 2}, {"to", 5}},
                                    {{"name", "hit"}, {"from", 2}, {"to", 4}}}}}}});
        assets = std::make_unique<ContentAssets>(folder);
        world.addModule(std::make_unique<AnimationModule>(assets.get()));
        hero = &world.createObject("hero");
        listener = hero->addScript<Listener>();
        // The animator starts without a controller; a test calls use() or sets controllerPath to
        // give it one.
        animator = hero->addPart<Animator>();
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        devlog::setStderr(true);
    }
    void write(const std::string& path, const json& j) { std::ofstream(folder / path) << j.dump(); }

    // The controller every test starts from; `extra` adds states and transitions.
    json controller(json extraTransitions = json::array(), json extraStates = json::array()) {
        json states = {
            {{"name", "Idle"}, {"sheet", "art/hero.json"}, {"tag", "idle"}},
            {{"name", "Run"}, {"sheet", "art/hero.json"}, {"tag", "run"}},
            {{"name", "Hurt"}, {"sheet", "art/hero.json"}, {"tag", "hit"}, {"loop", false}},
            {{"name", "Dead"}, {"sheet", "art/hero.json"}, {"tag", "idle"}}};
        for (const json& s : extraStates) states.push_back(s);
        // ControllerFaults addresses states and transitions by index, so their order matters:
        // transitions[3] is Hurt to Idle and transitions[4] is the any-state move to Dead. Extra
        // entries go at the end and leave these indices alone.
        json transitions = {
            {{"from", "Idle"},
             {"to", "Run"},
             {"conditions", {{{"param", "Speed"}, {"greater", 0.1}}}}},
            {{"from", "Run"},
             {"to", "Idle"},
             {"conditions", {{{"param", "Speed"}, {"less", 0.1}}}}},
            {{"from", "Idle"}, {"to", "Hurt"}, {"conditions", {{{"param", "Hit"}}}}},
            {{"from", "Hurt"}, {"to", "Idle"}, {"exitTime", 1.0}},
            {{"from", "*"}, {"to", "Dead"}, {"conditions", {{{"param", "Dead"}, {"is", true}}}}}};
        for (const json& t : extraTransitions) transitions.push_back(t);
        return {{"parameters",
                 {{{"name", "Speed"}, {"type", "float"}},
                  {{"name", "Hit"}, {"type", "trigger"}},
                  {{"name", "Dead"}, {"type", "bool"}}}},
                {"states", states},
                {"transitions", transitions}};
    }
    // A failed ASSERT_TRUE leaves just this helper, not the test that called it, so the test would
    // go on without the new controller.
    void use(const json& c) {
        write("hero_controller.json", c);
        std::vector<std::string> faults;
        auto parsed = assets->controller("hero_controller.json", &faults);
        ASSERT_TRUE(parsed) << (faults.empty() ? "" : faults.front());
        animator->setController(parsed);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.runFrame(kFrame);
    }

    std::filesystem::path folder;
    // Members are destroyed in reverse order, so the world and its animation module go before the
    // assets whose pointer the module was given. Moving this below world would turn that round.
    std::unique_ptr<ContentAssets> assets;
    World world;
    SceneObject* hero = nullptr;
    Listener* listener = nullptr;
    Animator* animator = nullptr;
};

// One row of the transition table: `before` is followed by one frame, `change` by another, and
// then the state must equal `expected`.
struct ParameterCase {
    const char* name;
    std::function<void(Animator&)> before;  // puts the animator in its starting state
    std::function<void(Animator&)> change;
    const char* expected;
};
}  // namespace

class AnimatorTransitions : public AnimatorTest,
                            public ::testing::WithParamInterface<ParameterCase> {};

// The second frame is the one under test: a parameter written before it must already decide the
// state when that frame ends.
TEST_P(AnimatorTransitions, FollowTheParameterWrittenThisFrame) {
    use(controller());
    GetParam().before(*animator);
    frames(1);
    GetParam().change(*animator);
    frames(1);
    EXPECT_EQ(animator->currentState(), GetParam().expected);
}

// The value 0.1 sits right on the threshold and must stay in Idle, so "greater" is strict. As a
// double, 0.1f is slightly more than 0.1, so the case would fail if the float were compared with
// an unrounded double threshold. "floatLess" first reaches Run with 1.0, then drops to 0.
INSTANTIATE_TEST_SUITE_P(
    OnTriggersBoolsAndFloats, AnimatorTransitions,
    ::testing::Values(ParameterCase{"trigger", [](Animator&) {},
                                    [](Animator& a) { a.setTrigger("Hit"); }, "Hurt"},
                      ParameterCase{"bool", [](Animator&) {},
                                    [](Animator& a) { a.setBool("Dead", true); }, "Dead"},
                      ParameterCase{"floatGreater", [](Animator&) {},
                                    [](Animator& a) { a.setFloat("Speed", 0.5f); }, "Run"},
                      ParameterCase{"floatNotGreaterEnough", [](Animator&) {},
                                    [](Animator& a) { a.setFloat("Speed", 0.1f); }, "Idle"},
                      ParameterCase{"floatLess", [](Animator& a) { a.setFloat("Speed", 1.0f); },
                                    [](Animator& a) { a.setFloat("Speed", 0.0f); }, "Idle"},
                      ParameterCase{"boolFalseHoldsNothing", [](Animator&) {},
                                    [](Animator& a) { a.setBool("Dead", false); }, "Idle"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, ATriggerFiresOneTransitionAndIsConsumed) {
    // Hurt also leaves on "Hit": if the trigger survived its first use it would fire again.
    use(controller({{{"from", "Hurt"}, {"to", "Run"}, {"conditions", {{{"param", "Hit"}}}}}}));
    animator->setTrigger("Hit");
    frames(1);
    EXPECT_EQ(animator->currentState(), "Hurt");
    // Three frames are 0.05 s, well inside Hurt's 0.3 s clip, so the exit time cannot interfere
    // with what is checked here.
    frames(3);
    EXPECT_EQ(animator->currentState(), "Hurt");
    animator->setTrigger("Hit");
    frames(1);
    // Checked after a single frame because Speed is still 0, which would take Run back to Idle in
    // the next one.
    EXPECT_EQ(animator->currentState(), "Run");
}

TEST_F(AnimatorTest, AnUnusedTriggerWaitsUntilResetOrUsed) {
    use(controller());
    animator->setFloat("Speed", 1.0f);
    frames(1);
    animator->setTrigger("Hit");  // Run has no transition on it
    // Speed stays at 1, so Run is not left and nothing uses up the trigger during these frames.
    frames(5);
    animator->setFloat("Speed", 0.0f);
    frames(1);  // back to Idle, where the kept trigger fires next frame
    frames(1);
    EXPECT_EQ(animator->currentState(), "Hurt");

    animator->play("Run");
    animator->setTrigger("Hit");
    animator->resetTrigger("Hit");
    animator->setFloat("Speed", 0.0f);
    // Enough frames to go from Run to Idle and on to Hurt if the trigger had survived the reset.
    // Hurt lasts 0.3 s, so it would still be showing at the check.
    frames(3);
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, ExitTimeReturnsAfterTheClipHasPlayed) {
    use(controller());
    animator->setTrigger("Hit");
    frames(1);
    ASSERT_EQ(animator->currentState(), "Hurt");
    frames(15);  // 0.25 s of a 0.3 s clip
    EXPECT_EQ(animator->currentState(), "Hurt");
    // Pose frames are counted in the whole sheet, not within the tag. "hit" covers 2 to 4, and its
    // third frame lasts from 0.2 to 0.3 s, hence 4.
    EXPECT_EQ(animator->poseFrame(), 4);
    // Brings the total to 20 frames after entry, about 0.33 s, which is past the clip's end. An
    // exitTime of 1.0 means one full play.
    frames(5);
    EXPECT_EQ(animator->currentState(), "Idle");
}

// The "*" transition also matches Dead itself, and its condition stays true throughout. If it
// restarted the state each frame, stateTime would never grow past about one frame instead of
// reaching 0.5 s.
TEST_F(AnimatorTest, AnAnyStateTransitionDoesNotRestartItsOwnState) {
    use(controller());
    animator->setBool("Dead", true);
    frames(30);
    EXPECT_EQ(animator->currentState(), "Dead");
    EXPECT_NEAR(animator->stateTime(), 30 * kFrame, 1e-4);  // entered once, on the first frame
}

TEST_F(AnimatorTest, ADisabledControllerFreezesItsPose) {
    use(controller());
    animator->setFloat("Speed", 1.0f);
    // Seven frames are about 0.117 s, so the frozen time is not zero and an animator that reset
    // itself would be noticed.
    frames(7);
    const float time = animator->stateTime();
    const int pose = animator->poseFrame();
    animator->enabled = false;
    animator->setFloat("Speed", 0.0f);
    frames(30);
    EXPECT_EQ(animator->currentState(), "Run");
    // Compared exactly, since a disabled animator must add no time at all.
    EXPECT_EQ(animator->stateTime(), time);
    EXPECT_EQ(animator->poseFrame(), pose);
    animator->enabled = true;
    // The Speed written while disabled was kept, so the first enabled frame already leaves Run.
    frames(1);
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, ClipsLoopThroughTheirTagFrames) {
    use(controller());
    // play() alone would not be enough: with Speed at 0, the transition from Run to Idle would
    // fire.
    animator->setFloat("Speed", 1.0f);
    animator->play("Run");
    std::vector<int> seen;
    frames(3);  // sample mid-frame, 0.05 s into each 0.1 s sheet frame
    // Each turn advances 0.1 s, one sheet frame. "run" has four frames, 2 to 5, so the fifth
    // sample is back at 2.
    for (int i = 0; i < 6; ++i) {
        seen.push_back(animator->poseFrame());
        frames(6);
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 5, 2, 3}));
}

// The time scale is the one thing that varies: the event must come at the same clip time, though
// after a different number of frames.
struct EventCase {
    const char* name;
    float timeScale;
};

class AnimatorEvents : public AnimatorTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AnimatorEvents, CallTheirMethodOnTheFrameTheirTimeIsCrossed) {
    // 0.2525 s lies between frames at both speeds, so the frame it falls in is unambiguous.
    constexpr float kEventTime = 0.2525f;
    use(controller({}, {{{"name", "Walk"},
                         {"length", 2.0},
                         {"loop", false},
                         {"events", {{{"time", kEventTime}, {"method", "Footstep"}}}}}}));
    animator->play("Walk");
    world.setTimeScale(GetParam().timeScale);
    // At normal speed 0.2525 s is 15.15 frames, so the event falls in frame 16. At a scale of 0.3
    // a frame advances 0.005 s, which makes 50.5 frames and puts it in frame 51. This counts on
    // the world numbering its first frame 1.
    const auto expectedFrame =
        static_cast<std::uint64_t>(std::ceil(kEventTime / (kFrame * GetParam().timeScale)));
    // The 20 extra frames would reveal a second call. Even then the clip is at most 0.6 s into its
    // 2 s.
    frames(static_cast<int>(expectedFrame) + 20);
    EXPECT_EQ(listener->footsteps, std::vector<std::uint64_t>{expectedFrame});
}

INSTANTIATE_TEST_SUITE_P(AtAnyTimeScale, AnimatorEvents,
                         ::testing::Values(EventCase{"normal", 1.0f},
                                           EventCase{"slowMotion", 0.3f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, LoopingEventsFireEveryPlayWithTheirArgument) {
    // "loop" is left out here, and the repeated calls show that a state loops unless told
    // otherwise. The state needs no sheet, since "length" gives its duration.
    use(controller({}, {{{"name", "Chant"},
                         {"length", 0.5},
                         {"events", {{{"time", 0.1}, {"method", "Shout"}, {"arg", "hey"}}}}}}));
    animator->play("Chant");
    frames(72);  // 1.2 s: the event's times 0.1, 0.6 and 1.1 are crossed
    EXPECT_EQ(listener->shouts, (std::vector<std::string>{"hey", "hey", "hey"}));
}

TEST_F(AnimatorTest, NoTimePassesWhileTheGameIsPaused) {
    use(controller());
    animator->play("Run");
    world.setTimeScale(0.0f);
    frames(20);
    // Frames still run at scale 0, but each advances the clip by nothing, so the time must be
    // exactly 0.
    EXPECT_EQ(animator->stateTime(), 0.0f);
}

TEST_F(AnimatorTest, UnknownParametersAreLoggedOnceAndIgnored) {
    use(controller());
    // Created before the writes, so it sees both of them.
    devlog::Capture log;
    animator->setFloat("Sped", 1.0f);
    animator->setFloat("Sped", 2.0f);
    animator->setBool("Speed", true);  // a float, not a bool
    // Reading an unknown parameter gives 0, and the count below shows that the read adds no
    // message of its own.
    EXPECT_EQ(animator->getFloat("Sped"), 0.0f);
    // The write of the wrong type left the float at its starting value.
    EXPECT_EQ(animator->getFloat("Speed"), 0.0f);
    EXPECT_EQ(log.count("Animator on 'hero': no parameter 'Sped'"), 1);
    EXPECT_TRUE(log.contains("parameter 'Speed' is a float, not a bool"));
}

TEST_F(AnimatorTest, WritesBeforeTheControllerArriveAreKept) {
    // No controller is set yet, so "Dead" is not a declared parameter at this point. The value has
    // to be held until use() brings the declaration.
    animator->setBool("Dead", true);
    use(controller());
    frames(1);
    EXPECT_EQ(animator->currentState(), "Dead");
}

TEST_F(AnimatorTest, TheModuleLoadsTheControllerNamedByPath) {
    write("hero_controller.json", controller());
    animator->controllerPath = "hero_controller.json";
    // use() is not called here: the module has to find the path, load the file and enter the first
    // state within this one frame.
    frames(1);
    ASSERT_NE(animator->controller(), nullptr);
    EXPECT_EQ(animator->currentState(), "Idle");
}

// `spoil` damages a controller that would otherwise load, so the fault found can be put down to
// that one edit.
struct FaultCase {
    const char* name;
    std::function<void(json&)> spoil;
    const char* expectedFragment;
};

class ControllerFaults : public AnimatorTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ControllerFaults, AreReportedWithTheirPlace) {
    json c = controller();
    GetParam().spoil(c);
    write("bad.json", c);
    std::vector<std::string> faults;
    // A faulty controller yields null as well as a message; a partly usable one is not returned.
    EXPECT_EQ(assets->controller("bad.json", &faults), nullptr);
    ASSERT_FALSE(faults.empty());
    // Just the first fault is compared, so the order of reports counts. Emptying the states also
    // leaves the transitions without targets, yet the missing states must be named first.
    EXPECT_NE(faults.front().find(GetParam().expectedFragment), std::string::npos)
        << faults.front();
}

// Each fragment gives the place of the fault, its cause or both. transitions[3] has exitTime as
// its sole guard, so erasing it leaves a transition that nothing holds back.
INSTANTIATE_TEST_SUITE_P(
    Controllers, ControllerFaults,
    ::testing::Values(
        FaultCase{
            "undeclaredParameter",
            [](json& c) { c["transitions"][0]["conditions"][0]["param"] = "Velocity"; },
            "bad.json: transitions[0].conditions[0].param: 'Velocity' is not a declared parameter"},
        FaultCase{"unknownState", [](json& c) { c["transitions"][1]["to"] = "Fly"; },
                  "transitions[1].to: 'Fly' is not a state"},
        FaultCase{"unknownTag", [](json& c) { c["states"][0]["tag"] = "sleep"; },
                  "states[0].tag: 'sleep' is not a tag of art/hero.json"},
        FaultCase{"sheetOutsideContent",
                  [](json& c) { c["states"][1]["sheet"] = "../secret.json"; },
                  "states[1].sheet: ../secret.json: '..' leaves the content folder"},
        FaultCase{"absoluteSheet", [](json& c) { c["states"][1]["sheet"] = "/etc/passwd"; },
                  "an absolute path"},
        FaultCase{"nanSpeed", [](json& c) { c["states"][2]["speed"] = "fast"; }, "states[2].speed"},
        FaultCase{"boolWithoutValue",
                  [](json& c) { c["transitions"][4]["conditions"][0].erase("is"); },
                  "transitions[4].conditions[0].is: missing"},
        FaultCase{"transitionThatAlwaysFires",
                  [](json& c) { c["transitions"][3].erase("exitTime"); },
                  "neither conditions nor an exitTime"},
        FaultCase{"noStates", [](json& c) { c["states"] = json::array(); },
                  "states: missing or empty"}),
    [](const auto& info) { return std::string(info.param.name); });

// A true result means the path is refused. "art/..hero.json" passes because its dots belong to a
// file name, while ".." as a whole segment is refused even behind a folder. Backslashes and drive
// letters are covered too, as Windows reads them as path syntax, and so are the empty path and one
// holding a line break.
TEST(ContentPaths, RefuseWhatLeavesTheContentFolder) {
    EXPECT_FALSE(ContentAssets::pathFault("art/hero.json"));
    EXPECT_FALSE(ContentAssets::pathFault("art/..hero.json"));
    EXPECT_TRUE(ContentAssets::pathFault(""));
    EXPECT_TRUE(ContentAssets::pathFault("/art/hero.json"));
    EXPECT_TRUE(ContentAssets::pathFault("art/../../hero.json"));
    EXPECT_TRUE(ContentAssets::pathFault("art\\..\\hero.json"));
    EXPECT_TRUE(ContentAssets::pathFault("art/hero\njson"));
    EXPECT_TRUE(ContentAssets::pathFault("C:/art/hero.json"));
    EXPECT_TRUE(ContentAssets::pathFault(".."));
}

/*
 * Runs a small scene from scripted input and compares hashes of where its objects end up, which
 * shows whether a replay repeats a session. parsed() turns text into a replay, and play() feeds it
 * to a newly built world, stepped at a fixed 1/60 s. The other tests need no world: written lines
 * must read back alike, malformed text must be refused with its line named, and the replays under
 * content/replays must load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sstream>

#include "platform/Log.hpp"
#include "platform/replay/Interaction.hpp"
#include "platform/replay/Replay.hpp"
#include "platform/ui/Widgets.hpp"
#include "tests/support/Recorder.hpp"

namespace {
// A walker driven by every kind of input: the axis moves it, Jump lifts it, the on-screen stick
// moves it up and down, a touch or click puts its marker where the finger is.
class Walker : public Script {
  public:
    static constexpr std::string_view kindName = "ReplayWalker";
    void onFrame() override {
        const Input* input = world().module<Input>();
        Vec3 p = object().localPosition();
        // Scaled by the frame's time, so a full axis moves 3 units a second, or 0.05 in a 1/60 s
        // frame. The jump below is a single step of 1 and is not scaled.
        p.x += input->getAxisRaw("Horizontal") * 3.0f * world().deltaTime();
        if (input->getButtonDown("Jump")) p.y += 1.0f;
        if (const UiJoystick* stick = world().findPart<UiJoystick>())
            p.y += stick->vertical * world().deltaTime();
        object().setLocalPosition(p);
        // Only the first frame of a touch counts: later moves and the release leave the marker
        // where it was put. The scene must hold a "Marker", as the result of find is used
        // unchecked.
        for (const Touch& t : input->touches())
            if (t.phase == TouchPhase::Began) world().find("Marker")->setLocalPosition(t.position);
        // One press turns it by 15, however long the key stays down, so kSession can leave E held
        // until its end.
        if (input->getKeyDown("E")) object().setLocalRotation(object().localRotation() + 15.0f);
    }
};

void buildScene(World& w) {
    w.createObject("Marker");
    SceneObject& controls = w.createObject("Controls");
    auto* stick = controls.addPart<UiJoystick>();
    // Both walking sessions begin their stick touch close to (200, 200); moving this rect means
    // moving those touches as well.
    stick->rect = UiRect{{0, 0}, {200, 200}, {200, 200}};
    w.createObject("Walker").addScript<Walker>();
}

// Each input line is a frame number, a kind and its words. Frames may repeat, as 100 does, but not
// go back, and a key's name may contain a space. D is up at 90 before A goes down at 100, so the
// two directions don't overlap.
constexpr const char* kSession = R"(tolvaren replay 1
# walk right, jump, tap, walk left
scene Walk
10 key D down
40 button Jump down
41 button Jump up
50 touch 1 began 200 200
55 touch 1 moved 200 300
70 touch 1 ended 200 300
90 key D up
95 mouse down 700 400
96 mouse up 700 400
100 key Left Shift down
100 key A down
130 key A up
131 padaxis LeftX -0.9
140 padaxis LeftX 0
141 key E down
end 160
)";

class Replays : public ::testing::Test {
  protected:
    void SetUp() override { devlog::setStderr(false); }
    void TearDown() override { devlog::setStderr(true); }

    /// Plays a replay headless; returns the final transform hash.
    static std::uint64_t play(const Replay& replay, std::ostream* record = nullptr) {
        World world;
        world.scenes().add("Walk", buildScene);
        Interaction in = installInteraction(world, {true, "content", {}});
        in.input.setSource(std::make_unique<ReplaySource>(replay));
        // Joins before the scene loads and the first frame runs, so the recording covers the
        // session from its start.
        if (record != nullptr)
            world.addModule(std::make_unique<ReplayRecorder>(*record, replay.scene));
        // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void.
        // The replay must name "Walk", the one scene registered here.
        EXPECT_TRUE(world.loadSceneNow(replay.scene));
        for (long f = 0; f < replay.lastFrame(); ++f) world.runFrame(1.0f / 60.0f);
        return transformHash(world);
    }

    // A refusal fails the test with the parser's message, then hands back an empty Replay so that
    // the caller can go on.
    static Replay parsed(const std::string& text) {
        std::string error;
        auto r = parseReplay(text, error);
        EXPECT_TRUE(r.has_value()) << error;
        return r.value_or(Replay{});
    }
};
}  // namespace

TEST_F(Replays, TheSameReplayTwiceEndsWithTheSameHash) {
    const Replay replay = parsed(kSession);
    EXPECT_EQ(replay.scene, "Walk");
    EXPECT_EQ(replay.lastFrame(), 160);
    const std::uint64_t first = play(replay);
    // The second run gets its own World, so nothing is carried over from the first and only the
    // replay can make the hashes agree.
    EXPECT_EQ(play(replay), first);
    // The input mattered: without it the walk ends elsewhere.
    EXPECT_NE(play(parsed("tolvaren replay 1\nscene Walk\nend 160\n")), first);
}

TEST_F(Replays, ARecordedSessionPlaysBackToTheSameEndState) {
    // "Live" play: input injected by hand frame by frame, as a window would deliver it.
    std::ostringstream recording;
    // Declared outside the block along with the stream: the world and its recorder are gone before
    // the text is read, while the stream they write to outlives them.
    std::uint64_t live = 0;
    {
        World world;
        world.scenes().add("Walk", buildScene);
        Interaction in = installInteraction(world, {true, "content", {}});
        world.addModule(std::make_unique<ReplayRecorder>(recording, "Walk"));
        ASSERT_TRUE(world.loadSceneNow("Walk"));
        for (int f = 0; f < 120; ++f) {
            // Injected before runFrame, so that the event is there for frame f itself.
            if (f == 5) in.input.inject(InputEvent::key("Right", true));
            if (f == 30) in.input.inject(InputEvent::touch(3, TouchPhase::Began, {210, 190}));
            if (f == 31) in.input.inject(InputEvent::touch(3, TouchPhase::Moved, {210, 290}));
            if (f == 60) in.input.inject(InputEvent::touch(3, TouchPhase::Ended, {210, 290}));
            if (f == 61) in.input.inject(InputEvent::key("Space", true));
            if (f == 62) in.input.inject(InputEvent::key("Space", false));
            if (f == 80) in.input.inject(InputEvent::key("Right", false));
            // Fractions on purpose: the marker goes where the click is, so the text has to keep
            // them for the end states to agree.
            if (f == 90) in.input.inject(InputEvent::mouseButton(true, {1000.5f, 333.25f}));
            world.runFrame(1.0f / 60.0f);
        }
        live = transformHash(world);
    }
    Replay replay = parsed(recording.str());
    // Playback must last as long as the live run. Left to itself, a replay without an end line
    // runs on for 60 frames after its last line, as the layout test below shows.
    replay.endFrame = 120;
    // One line for each of the eight injections above; frames without input add no events.
    EXPECT_EQ(replay.events.size(), 8u);
    EXPECT_EQ(play(replay), live);
}

TEST_F(Replays, WrittenLinesReadBackAsTheSameEvents) {
    // Covers a name with a space, negative and fractional numbers, both up and down, and an event
    // that has no words after its kind.
    const std::vector<InputEvent> events = {
        InputEvent::key("Left Shift", true),
        InputEvent::button("Jump", false),
        InputEvent::touch(12, TouchPhase::Moved, {1.5f, -2.25f}),
        InputEvent::mouseMove({3, 4}),
        InputEvent::mouseButton(false, {5, 6}),
        InputEvent::padButton("Start", true),
        InputEvent::padAxis("LeftY", -0.5f),
        InputEvent::returned()};
    std::string text = replayHeader("Level 1");
    for (const InputEvent& e : events) text += replayLine(7, e) + "\n";
    const Replay back = parsed(text);
    EXPECT_EQ(back.scene, "Level 1");
    // Stops here if the counts differ, since the loop indexes both lists by the same i.
    ASSERT_EQ(back.events.size(), events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(text);
        EXPECT_EQ(back.events[i].frame, 7);
        // Events are compared through the line each one writes, so the check covers what the text
        // carries.
        EXPECT_EQ(replayLine(7, back.events[i].event), replayLine(7, events[i]));
    }
}

TEST_F(Replays, LayoutLinesReadBackAsTheSameLayoutsAmongTheInput) {
    // 75 and 150 are the ends of the accepted range; the refusals below try 74 and 151.
    const ControlLayout layouts[] = {{150, true}, {75, false}, {100, false}, {125, true}};
    std::string text = replayHeader("Level 1");
    long frame = 0;
    for (const ControlLayout& layout : layouts) {
        // Each layout shares its frame with a touch, at frames 0, 30, 60 and 90, so the reader has
        // to sort two kinds of line into two lists.
        text += layoutLine(frame, layout) + "\n" +
                replayLine(frame, InputEvent::touch(1, TouchPhase::Began, {1700, 300})) + "\n";
        frame += 30;
    }
    const Replay back = parsed(text);
    EXPECT_EQ(back.events.size(), std::size(layouts)) << "layout lines are no input";
    ASSERT_EQ(back.layouts.size(), std::size(layouts));
    for (std::size_t i = 0; i < back.layouts.size(); ++i) {
        SCOPED_TRACE(text);
        EXPECT_EQ(back.layouts[i].frame, static_cast<long>(i) * 30);
        EXPECT_EQ(back.layouts[i].layout, layouts[i]);
    }
    // Pins the exact spelling, which a round trip alone would not: writer and reader could change
    // together and still agree.
    EXPECT_EQ(layoutLine(120, {150, true}), "120 layout size 150 left-handed");
    // With no end line, the replay lasts 60 frames past its last line, at frame 90.
    EXPECT_EQ(back.lastFrame(), 90 + 60);
}

TEST_F(Replays, AMalformedReplayIsRefusedNamingItsLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "line 1: empty"},
        {"hello\n", "line 1: not a replay"},
        {"# a note\n\ntolvaren replay 2\n", "line 3: not a replay"},
        {"tolvaren replay 1\n10 key D sideways\n", "line 2: \"sideways\" (expected down or up)"},
        {"tolvaren replay 1\n10 key D down\n5 key D up\n", "line 3: frame 5 comes after frame 10"},
        {"tolvaren replay 1\nten key D down\n", "line 2: \"ten\" is not a frame number"},
        {"tolvaren replay 1\n-3 key D down\n", "line 2: \"-3\" is not a frame number"},
        {"tolvaren replay 1\n99999999999 key D down\n",
         "line 2: \"99999999999\" is not a frame number"},
        {"tolvaren replay 1\n1 touch 1 began nan 3\n", "line 2: \"nan\" is not a number in range"},
        {"tolvaren replay 1\n1 touch 1 wiggled 2 3\n", "line 2: \"wiggled\""},
        {"tolvaren replay 1\n1 touch 1 began 2\n", "line 2: wrong number of words"},
        {"tolvaren replay 1\n1 padaxis LeftX 3\n", "line 2: \"3\" is not a number in range"},
        {"tolvaren replay 1\n1 jump\n", "line 2: unknown input \"jump\""},
        {"tolvaren replay 1\n1 returned twice\n", "line 2: wrong number of words"},
        {"tolvaren replay 1\nend 10\n\n20 key D down\n",
         "line 2: end 10 comes before the last input"},
        {"tolvaren replay 1\n1 key Hyperspace down\n", "line 2: \"Hyperspace\" is not a key"},
        {"tolvaren replay 1\n1 button Fly down\n", "line 2: \"Fly\" is not a named input"},
        {"tolvaren replay 1\n1 pad Turbo down\n", "line 2: \"Turbo\" is not a gamepad button"},
        {"tolvaren replay 1\n1 padaxis RightX 0.5\n", "line 2: \"RightX\" is not a gamepad stick"},
        {"tolvaren replay 1\n1 key D" + std::string(1, '\0') + "x down\n",
         "line 2: \"D...\" is not a key"},
        {"tolvaren replay 1\n1 key " + std::string(5000, 'D') + " down\n", "line 2: \"DDDD"},
        {"tolvaren replay 1\nscene A\nscene B\n", "line 3: a second scene line"},
        {"tolvaren replay 1\n1 layout size 74 left-handed\n",
         "line 2: \"74\" is not a control size (expected a whole percent 75 to 150)"},
        {"tolvaren replay 1\n1 layout size 151 right-handed\n", "line 2: \"151\" is not a control"},
        {"tolvaren replay 1\n1 layout size 1e2 right-handed\n", "line 2: \"1e2\" is not a control"},
        {"tolvaren replay 1\n1 layout size 100 both-handed\n",
         "line 2: \"both-handed\" (expected left-handed or right-handed)"},
        {"tolvaren replay 1\n1 layout width 100 left-handed\n",
         "line 2: \"width\" (expected size)"},
        {"tolvaren replay 1\n1 layout size 100\n", "line 2: wrong number of words"},
        {"tolvaren replay 1\n9 layout size 100 left-handed\n5 key D up\n",
         "line 3: frame 5 comes after frame 9"},
        {"tolvaren replay 1\nend 10\n20 layout size 100 left-handed\n",
         "line 2: end 10 comes before the last input, at frame 20"},
    };
    for (const auto& [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(parseReplay(text, error).has_value()) << text;
        // A fragment is enough: several cases give only the start of a longer message.
        EXPECT_NE(error.find(expected), std::string::npos)
            << "got: " << error << "\nwanted: " << expected;
    }
}

TEST_F(Replays, AFileFaultNamesTheFileAndLine) {
    std::string error;
    EXPECT_FALSE(loadReplay("/nonexistent/walk.replay", error).has_value());
    EXPECT_NE(error.find("/nonexistent/walk.replay: cannot be read"), std::string::npos) << error;
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "late-end.replay";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // loadReplay opens it.
    std::ofstream(file) << "tolvaren replay 1\nend 5\n9 key D down\n";
    EXPECT_FALSE(loadReplay(file.string(), error).has_value());
    EXPECT_NE(error.find(file.string() + ":2: end 5 comes before"), std::string::npos) << error;
    std::filesystem::remove(file);
}

TEST_F(Replays, EveryShippedReplayReadsWithItsNames) {
    // Looks only at the directory itself, not below it. If the directory is missing the iterator
    // throws, which fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(TOLVAREN_SOURCE_DIR) / "content" / "replays")) {
        std::string error;
        EXPECT_TRUE(loadReplay(entry.path().string(), error).has_value()) << error;
    }
}

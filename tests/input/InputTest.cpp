/*
 * Feeds made-up device events to the Input module and checks what game code reads back from it. A
 * test injects events, runs a frame so that they take effect, then asks for keys, axes, buttons,
 * touches or the device in use. Injected gameplay events wait for that frame, while window events
 * change `window()` at once. The fixture's Input is shared by the rows of a table, so a row that
 * holds keys also releases them; the device table builds a new World for each row instead.
 */
#include <gtest/gtest.h>

#include "platform/Log.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/WindowLife.hpp"
#include "tests/support/Recorder.hpp"

namespace {
// One row of the key table. `held` is the state at the end of the frame, while `down` and `up` are
// edges within it, so a tap in one frame expects both edges and `held` false.
struct KeyCase {
    const char* what;
    std::vector<std::pair<std::string, bool>> events;  // in one frame, after "D" was held or not
    bool heldBefore;
    bool held, down, up;
};

// GoogleTest builds a new fixture for each test, so keys and touches don't carry over between
// tests. The stderr switch isn't part of the fixture, which is why TearDown has to turn it back
// on.
class InputFrames : public ::testing::Test {
  protected:
    void SetUp() override { devlog::setStderr(false); }
    void TearDown() override { devlog::setStderr(true); }
    World world;
    // Must stay below `world`: members are initialised in order of declaration and this one calls
    // into it. The module is handed over by unique_ptr, so this is only a reference to it.
    Input& input = world.addModule(std::make_unique<Input>());
};
}  // namespace

TEST_F(InputFrames, KeyEdgesBelongToTheFrameTheyHappenIn) {
    const std::vector<KeyCase> cases = {
        {"press", {{"D", true}}, false, true, true, false},
        {"tap within one frame", {{"D", true}, {"D", false}}, false, false, true, true},
        {"release", {{"D", false}}, true, false, false, true},
        {"repeat press while held", {{"D", true}}, true, true, false, false},
        {"release twice", {{"D", false}, {"D", false}}, true, false, false, true},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The starting state gets a frame to itself, so that the edge it causes is over before the
        // row's own events arrive.
        input.inject(InputEvent::key("D", c.heldBefore));
        frame(world);
        for (const auto& [key, down] : c.events) input.inject(InputEvent::key(key, down));
        frame(world);
        EXPECT_EQ(input.getKey("D"), c.held);
        EXPECT_EQ(input.getKeyDown("D"), c.down);
        EXPECT_EQ(input.getKeyUp("D"), c.up);
        // A frame without events ends both edges, even where the key stays held, as after "press".
        frame(world);
        EXPECT_FALSE(input.getKeyDown("D"));
        EXPECT_FALSE(input.getKeyUp("D"));
        input.inject(InputEvent::key("D", false));
        frame(world);
    }
}

TEST_F(InputFrames, HorizontalIsRawFromTheBoundKeys) {
    const std::vector<std::pair<std::vector<std::string>, float>> cases = {
        {{}, 0.0f},        {{"D"}, 1.0f},      {{"A"}, -1.0f},        {{"Right"}, 1.0f},
        {{"Left"}, -1.0f}, {{"A", "D"}, 0.0f}, {{"Left", "D"}, 0.0f},
    };
    // Opposite keys cancel even when they come from different pairs: "Left" gives -1 and "D" gives
    // +1, so together they read 0.
    for (const auto& [keys, expected] : cases) {
        for (const auto& k : keys) input.inject(InputEvent::key(k, true));
        frame(world);
        EXPECT_EQ(input.getAxisRaw("Horizontal"), expected) << keys.size();
        // Releasing the keys checks the return to zero and also leaves the shared Input clear for
        // the next row.
        for (const auto& k : keys) input.inject(InputEvent::key(k, false));
        frame(world);
        EXPECT_EQ(input.getAxisRaw("Horizontal"), 0.0f);
    }
}

TEST_F(InputFrames, JumpGoesDownOnlyInTheFrameOfThePress) {
    input.inject(InputEvent::key("Space", true));
    frame(world);
    EXPECT_TRUE(input.getButtonDown("Jump"));
    EXPECT_TRUE(input.getButton("Jump"));
    frame(world);
    EXPECT_FALSE(input.getButtonDown("Jump"));
    EXPECT_TRUE(input.getButton("Jump"));
    // The button has to be up before the press by name below, or that press would be no new edge.
    input.inject(InputEvent::key("Space", false));
    frame(world);
    EXPECT_TRUE(input.getButtonUp("Jump"));
    // Pressed directly by name (a replay's "button Jump down").
    input.inject(InputEvent::button("Jump", true));
    frame(world);
    EXPECT_TRUE(input.getButtonDown("Jump"));
}

TEST_F(InputFrames, BindingsFromSettingsReplaceOnlyTheInputsTheyName) {
    World w;
    // The map names "Jump" alone, so "Space" no longer jumps, while "D" still drives "Horizontal"
    // through its default binding.
    Input& custom = w.addModule(std::make_unique<Input>(Input::Bindings{{"Jump", {"J"}}}));
    custom.inject(InputEvent::key("Space", true));
    custom.inject(InputEvent::key("D", true));
    frame(w);
    EXPECT_FALSE(custom.getButtonDown("Jump"));
    EXPECT_EQ(custom.getAxisRaw("Horizontal"), 1.0f);
    custom.inject(InputEvent::key("J", true));
    frame(w);
    EXPECT_TRUE(custom.getButtonDown("Jump"));
}

TEST_F(InputFrames, TouchesGoThroughTheirPhases) {
    input.inject(InputEvent::touch(7, TouchPhase::Began, {100, 200}));
    frame(world);
    ASSERT_NE(input.touch(7), nullptr);
    EXPECT_EQ(input.touch(7)->phase, TouchPhase::Began);
    // With no event for the finger, its phase moves on from Began to Stationary by itself.
    frame(world);
    EXPECT_EQ(input.touch(7)->phase, TouchPhase::Stationary);
    input.inject(InputEvent::touch(7, TouchPhase::Moved, {130, 200}));
    frame(world);
    EXPECT_EQ(input.touch(7)->phase, TouchPhase::Moved);
    // From {100, 200} to {130, 200} is a delta of {30, 0}.
    EXPECT_EQ(input.touch(7)->delta, (Vec2{30, 0}));
    EXPECT_EQ(input.pointerPosition(), (Vec2{130, 200}));
    input.inject(InputEvent::touch(7, TouchPhase::Ended, {130, 200}));
    frame(world);
    EXPECT_EQ(input.touch(7)->phase, TouchPhase::Ended);
    // An ended touch can be read for one frame; after that the lookup gives null.
    frame(world);
    EXPECT_EQ(input.touch(7), nullptr);
}

TEST_F(InputFrames, ATapWithinOneFrameShowsItsBeginningFirst) {
    input.inject(InputEvent::touch(1, TouchPhase::Began, {10, 10}));
    // Both events arrive before the same frame, yet the end shows one frame later. A key tap
    // differs: it shows both edges in one frame.
    input.inject(InputEvent::touch(1, TouchPhase::Ended, {10, 10}));
    frame(world);
    ASSERT_NE(input.touch(1), nullptr);
    EXPECT_EQ(input.touch(1)->phase, TouchPhase::Began);
    frame(world);
    ASSERT_NE(input.touch(1), nullptr);
    EXPECT_EQ(input.touch(1)->phase, TouchPhase::Ended);
    frame(world);
    EXPECT_TRUE(input.touches().empty());
}

TEST_F(InputFrames, TheMouseActsAsAFinger) {
    // Moving with no button down shifts the pointer but creates no touch.
    input.inject(InputEvent::mouseMove({50, 60}));
    frame(world);
    EXPECT_TRUE(input.touches().empty());
    EXPECT_EQ(input.pointerPosition(), (Vec2{50, 60}));
    input.inject(InputEvent::mouseButton(true, {50, 60}));
    frame(world);
    ASSERT_NE(input.touch(kMouseTouchId), nullptr);
    EXPECT_EQ(input.touch(kMouseTouchId)->phase, TouchPhase::Began);
    input.inject(InputEvent::mouseMove({80, 60}));
    frame(world);
    EXPECT_EQ(input.touch(kMouseTouchId)->phase, TouchPhase::Moved);
    input.inject(InputEvent::mouseButton(false, {80, 60}));
    frame(world);
    EXPECT_EQ(input.touch(kMouseTouchId)->phase, TouchPhase::Ended);
}

TEST_F(InputFrames, GamepadStickDrivesTheAxisUntilATouch) {
    // The raw axis snaps to -1, 0 or 1: 0.9 reads as 1 and 0.3 as 0.
    const std::vector<std::pair<float, float>> cases = {
        {0.9f, 1.0f}, {-0.7f, -1.0f}, {0.3f, 0.0f}, {0.0f, 0.0f}};
    for (const auto& [stick, axis] : cases) {
        input.inject(InputEvent::padAxis("LeftX", stick));
        frame(world);
        EXPECT_EQ(input.getAxisRaw("Horizontal"), axis) << stick;
    }
    input.inject(InputEvent::padAxis("LeftX", 1.0f));
    frame(world);
    EXPECT_TRUE(input.gamepadInUse());
    input.inject(InputEvent::padButton("A", true));
    frame(world);
    EXPECT_TRUE(input.getButtonDown("Jump"));
    input.inject(InputEvent::touch(3, TouchPhase::Began, {1, 1}));
    frame(world);
    EXPECT_FALSE(input.gamepadInUse());
    // The stick was last reported at 1.0 and no event centres it, yet the axis must read 0 once
    // the pad is gone.
    input.inject(InputEvent::window(InputEventKind::PadRemoved));
    frame(world);
    EXPECT_EQ(input.getAxisRaw("Horizontal"), 0.0f);
}

TEST_F(InputFrames, WindowEventsAreStateForTheLoop) {
    input.inject(InputEvent::window(InputEventKind::FocusLost));
    EXPECT_FALSE(input.window().focused);
    input.inject(InputEvent::window(InputEventKind::Hidden));
    // Focus and visibility are separate: regaining focus doesn't undo Hidden.
    input.inject(InputEvent::window(InputEventKind::FocusGained));
    EXPECT_TRUE(input.window().focused);
    EXPECT_FALSE(input.window().visible);
    input.inject(InputEvent::window(InputEventKind::CloseRequested));
    // The close request outlasts a frame and stays set until it is acknowledged.
    frame(world);
    EXPECT_TRUE(input.window().closeRequested);
    input.acknowledgeCloseRequest();
    EXPECT_FALSE(input.window().closeRequested);
}

namespace {
// `assumed` is the device set before any event, and the expected answer when there are none.
struct DeviceCase {
    const char* what;
    InputDevice assumed;
    std::vector<InputEvent> events;  // in order, one frame each
    InputDevice expected;
};
}  // namespace

TEST_F(InputFrames, TheDeviceInUseIsTheOneLastPlayedWith) {
    using enum InputDevice;
    const auto key = [](const char* k, bool down) { return InputEvent::key(k, down); };
    const auto finger = [](TouchPhase phase) { return InputEvent::touch(1, phase, {5, 5}); };
    const InputEvent padGone = InputEvent::window(InputEventKind::PadRemoved);
    // Unplugging matters only while the pad is in use. In the last row "E" has already taken over,
    // so the answer stays Keys and doesn't fall back to the assumed Touch.
    const std::vector<DeviceCase> cases = {
        {"headless, before any input", Touch, {}, Touch},
        {"a desktop, before any input", Keys, {}, Keys},
        {"a key", Touch, {key("D", true)}, Keys},
        {"a key let go is no new use",
         Touch,
         {key("D", true), finger(TouchPhase::Began), finger(TouchPhase::Ended), key("D", false)},
         Touch},
        {"a touch after a key", Keys, {key("Space", true), finger(TouchPhase::Began)}, Touch},
        {"a click", Keys, {InputEvent::mouseButton(true, {5, 5})}, Touch},
        {"the mouse only moving", Keys, {InputEvent::mouseMove({5, 5})}, Keys},
        {"a pad button", Touch, {InputEvent::padButton("X", true)}, Pad},
        {"a pad stick past half", Keys, {InputEvent::padAxis("LeftX", -0.8f)}, Pad},
        {"a pad stick drifting", Keys, {InputEvent::padAxis("LeftX", 0.3f)}, Keys},
        {"a key after the pad", Touch, {InputEvent::padButton("A", true), key("E", true)}, Keys},
        {"the pad unplugged", Keys, {InputEvent::padButton("A", true), padGone}, Keys},
        {"the pad unplugged after a key",
         Touch,
         {InputEvent::padButton("A", true), key("E", true), padGone},
         Keys},
    };
    for (const DeviceCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The last device persists across frames, so a shared Input would carry one row's answer
        // into the next.
        World fresh;
        Input& in = fresh.addModule(std::make_unique<Input>());
        in.assumeDevice(c.assumed);
        for (const InputEvent& e : c.events) {
            in.inject(e);
            frame(fresh);
        }
        EXPECT_EQ(in.lastDevice(), c.expected);
    }
}

TEST_F(InputFrames, AnOnScreenButtonTappingItsKeyLeavesTheFingersInUse) {
    input.assumeDevice(InputDevice::Keys);
    input.inject(InputEvent::touch(1, TouchPhase::Began, {5, 5}));
    frame(world);
    // Unlike an injected key, the tap can be read at once, with no frame in between, and it
    // doesn't make Keys the device in use.
    input.tapKey("E");
    EXPECT_TRUE(input.getKeyDown("E"));
    EXPECT_EQ(input.lastDevice(), InputDevice::Touch);
}

TEST_F(InputFrames, TheGameComingBackIsInputOfOneFrame) {
    input.inject(InputEvent::returned());
    EXPECT_FALSE(input.returnedThisFrame());  // gameplay input waits for its frame
    frame(world);
    EXPECT_TRUE(input.returnedThisFrame());
    ASSERT_EQ(input.frameEvents().size(), 1u);  // so a recording keeps it
    EXPECT_EQ(input.frameEvents()[0].kind, InputEventKind::Returned);
    EXPECT_EQ(input.lastDevice(), InputDevice::Touch);
    frame(world);
    EXPECT_FALSE(input.returnedThisFrame());
}

TEST_F(InputFrames, ACardOverThePageStopsTheGameAsAHiddenWindowDoes) {
    // No world frame runs in this test: `life` is given the window state on each call, and that
    // state changes as soon as the event is injected.
    WindowLife life;
    EXPECT_TRUE(life.shouldRunFrame(input.window()));
    input.inject(InputEvent::window(InputEventKind::Covered));
    EXPECT_TRUE(input.window().covered);
    EXPECT_FALSE(life.shouldRunFrame(input.window()));
    EXPECT_TRUE(life.paused());
    input.inject(InputEvent::window(InputEventKind::Uncovered));
    EXPECT_TRUE(life.shouldRunFrame(input.window()));
    EXPECT_TRUE(input.frameEvents().empty());  // the card itself is no gameplay input
}

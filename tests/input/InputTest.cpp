/*
 * Checks how injected events turn into the state that game code polls: keys, named axes and
 * buttons, touches, mouse, gamepad and window. The tests share a rhythm: inject hands over events,
 * frame(world) takes them in, and the getters then describe that frame. Edges such as getKeyDown
 * last a single frame while held state stays until an opposite event, so rows that share an Input
 * release their keys before the next row. Focus and visibility are different and can be read
 * straight after inject.
 */
#include <gtest/gtest.h>

#include "platform/Log.hpp"
#include "platform/input/Input.hpp"
#include "tests/support/Recorder.hpp"

namespace {
struct KeyCase {
    const char* what;
    std::vector<std::pair<std::string, bool>> events;  // in one frame, after "D" was held or not
    bool heldBefore;
    // The two edges do not exclude each other: a press and a release within one frame leave held
    // false but set both down and up.
    bool held, down, up;
};

class InputFrames : public ::testing::Test {
  protected:
    // The switch is not part of the fixture and would outlast it, so TearDown turns it on again
    // for the tests that follow.
    void SetUp() override { devlog::setStderr(false); }
    void TearDown() override { devlog::setStderr(true); }
    World world;
    // The world owns the module and this is only a reference into it, so world has to be declared
    // first.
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
        // Brings D to the row's starting state in a frame of its own, so that this edge is over
        // before the row's events arrive. When heldBefore is false it releases a key that is
        // already up, which must not show as an edge.
        input.inject(InputEvent::key("D", c.heldBefore));
        frame(world);
        for (const auto& [key, down] : c.events) input.inject(InputEvent::key(key, down));
        frame(world);
        EXPECT_EQ(input.getKey("D"), c.held);
        EXPECT_EQ(input.getKeyDown("D"), c.down);
        EXPECT_EQ(input.getKeyUp("D"), c.up);
        frame(world);
        EXPECT_FALSE(input.getKeyDown("D"));
        EXPECT_FALSE(input.getKeyUp("D"));
        input.inject(InputEvent::key("D", false));
        frame(world);
    }
}

TEST_F(InputFrames, HorizontalIsRawFromTheBoundKeys) {
    // Opposite directions add up to 0 even across the two key pairs, as Left with D shows.
    const std::vector<std::pair<std::vector<std::string>, float>> cases = {
        {{}, 0.0f},        {{"D"}, 1.0f},      {{"A"}, -1.0f},        {{"Right"}, 1.0f},
        {{"Left"}, -1.0f}, {{"A", "D"}, 0.0f}, {{"Left", "D"}, 0.0f},
    };
    for (const auto& [keys, expected] : cases) {
        for (const auto& k : keys) input.inject(InputEvent::key(k, true));
        frame(world);
        EXPECT_EQ(input.getAxisRaw("Horizontal"), expected) << keys.size();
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
    // Naming Jump replaces its whole key list, so Space no longer jumps, while Horizontal is not
    // named and still answers to D.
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
    frame(world);
    // No event came for the finger in this frame, so its phase falls to Stationary by itself.
    EXPECT_EQ(input.touch(7)->phase, TouchPhase::Stationary);
    input.inject(InputEvent::touch(7, TouchPhase::Moved, {130, 200}));
    frame(world);
    EXPECT_EQ(input.touch(7)->phase, TouchPhase::Moved);
    // The delta is the way since the last position: 130 - 100 = 30 across, 0 up.
    EXPECT_EQ(input.touch(7)->delta, (Vec2{30, 0}));
    EXPECT_EQ(input.pointerPosition(), (Vec2{130, 200}));
    input.inject(InputEvent::touch(7, TouchPhase::Ended, {130, 200}));
    frame(world);
    EXPECT_EQ(input.touch(7)->phase, TouchPhase::Ended);
    // An ended touch can be read for one frame and is gone in the next, where touch gives null.
    frame(world);
    EXPECT_EQ(input.touch(7), nullptr);
}

TEST_F(InputFrames, ATapWithinOneFrameShowsItsBeginningFirst) {
    // A touch has one phase at a time, unlike a key with its two edges, so the end is held back a
    // frame; otherwise code that waits for Began would miss a quick tap.
    input.inject(InputEvent::touch(1, TouchPhase::Began, {10, 10}));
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
    // Without a pressed button the mouse moves the pointer but makes no touch.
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
    // The axis stays raw, so a stick gives -1, 0 or 1: 0.3 still counts as rest, while -0.7 is
    // already full left.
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
    // The stick was last reported fully right and no event brought it back, yet the axis must read
    // 0 once the pad is gone.
    input.inject(InputEvent::window(InputEventKind::PadRemoved));
    frame(world);
    EXPECT_EQ(input.getAxisRaw("Horizontal"), 0.0f);
}

TEST_F(InputFrames, WindowEventsAreStateForTheLoop) {
    // Read without a frame in between: a loop that has stopped its frames must still notice when
    // focus returns.
    input.inject(InputEvent::window(InputEventKind::FocusLost));
    EXPECT_FALSE(input.window().focused);
    input.inject(InputEvent::window(InputEventKind::Hidden));
    // Focus and visibility are separate flags, so gaining focus does not make a hidden window
    // visible.
    input.inject(InputEvent::window(InputEventKind::FocusGained));
    EXPECT_TRUE(input.window().focused);
    EXPECT_FALSE(input.window().visible);
    input.inject(InputEvent::window(InputEventKind::CloseRequested));
    frame(world);
    EXPECT_TRUE(input.window().closeRequested);
    // The request outlives the frame that took it in and stays until it is acknowledged.
    input.acknowledgeCloseRequest();
    EXPECT_FALSE(input.window().closeRequested);
}

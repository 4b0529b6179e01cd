#include <gtest/gtest.h>

#include "platform/Log.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/UiInput.hpp"
#include "platform/ui/Widgets.hpp"
#include "tests/support/Recorder.hpp"

namespace {
// Canvas points of a small control layout: a stick bottom left, a bite button bottom right.
constexpr Vec2 kStickCentre{200, 200};
constexpr Vec2 kButtonCentre{1700, 200};

class Widgets : public ::testing::Test {
  protected:
    void SetUp() override {
        devlog::setStderr(false);
        // Parent of both widgets, so that switching off this one object silences the stick and the
        // button together.
        SceneObject& controls = world.createObject("Controls");
        stick = world.createObject("Stick", &controls).addPart<UiJoystick>();
        stick->rect = UiRect{{0, 0}, kStickCentre, {200, 200}};
        // Deflection is the finger's offset divided by this radius, and the knob cannot travel
        // further than it.
        stick->radius = 100;
        SceneObject& buttonObject = world.createObject("Bite", &controls);
        button = buttonObject.addPart<UiButton>();
        button->rect = UiRect{{0, 0}, kButtonCentre, {160, 160}};
        button->key = "F";
        // The listener stands outside Controls and stays active when they are switched off, so
        // missing pings then come from the button and not from a sleeping receiver.
        SceneObject& listener = world.createObject("Player");
        recorder = addRecorder(listener, journal, "p");
        button->onClick.add(EventCall{listener.handle(), &kindOf<Recorder>(), "Ping", {}});
    }
    void TearDown() override { devlog::setStderr(true); }

    void touch(long long id, TouchPhase phase, Vec2 at) {
        input.inject(InputEvent::touch(id, phase, at));
    }

    // Declared before the world, so it is destroyed after the recorder that was handed it.
    Journal journal;
    World world;
    Input& input = world.addModule(std::make_unique<Input>());
    UiInput& ui = world.addModule(std::make_unique<UiInput>());
    UiJoystick* stick = nullptr;
    UiButton* button = nullptr;
    Recorder* recorder = nullptr;
};
}  // namespace

TEST_F(Widgets, OneFingerHoldsTheStickWhileAnotherPressesAButton) {
    touch(1, TouchPhase::Began, kStickCentre);
    frame(world);
    // 150 is past the radius of 100, so the knob stops at 100 and horizontal at 1.
    touch(1, TouchPhase::Moved, kStickCentre + Vec2{150, 0});
    touch(2, TouchPhase::Began, kButtonCentre);
    frame(world);
    EXPECT_FLOAT_EQ(stick->horizontal, 1.0f);
    EXPECT_FLOAT_EQ(stick->vertical, 0.0f);
    EXPECT_EQ(stick->knob, (Vec2{100, 0}));
    EXPECT_TRUE(button->held);
    EXPECT_EQ(recorder->pings, 0);  // a button fires on release
    touch(2, TouchPhase::Ended, kButtonCentre);
    // Inside the radius the values are proportional: -30 / 100 = -0.3 and 40 / 100 = 0.4.
    touch(1, TouchPhase::Moved, kStickCentre + Vec2{-30, 40});
    frame(world);
    EXPECT_EQ(recorder->pings, 1);
    EXPECT_NEAR(stick->horizontal, -0.3f, 1e-5f);
    EXPECT_NEAR(stick->vertical, 0.4f, 1e-5f);
    touch(1, TouchPhase::Ended, kStickCentre);
    frame(world);
    EXPECT_EQ(stick->horizontal, 0.0f);
    EXPECT_EQ(stick->finger, -1);
}

TEST_F(Widgets, TheStickTakesATouchWellOutsideItsPicture) {
    touch(4, TouchPhase::Began, kStickCentre + Vec2{-180, 0});  // outside the 200 wide picture
    frame(world);
    EXPECT_EQ(stick->finger, 4);
    EXPECT_FLOAT_EQ(stick->horizontal, -1.0f);
}

TEST_F(Widgets, AButtonFiresOnlyWhenReleasedOverIt) {
    // The button is 160 wide and reaches 80 from its centre: a release 10 away is over it, one 300
    // away is not.
    const std::vector<std::pair<Vec2, int>> cases = {{kButtonCentre + Vec2{10, 10}, 1},
                                                     {kButtonCentre + Vec2{300, 0}, 0}};
    for (const auto& [releaseAt, pings] : cases) {
        recorder->pings = 0;
        touch(9, TouchPhase::Began, kButtonCentre);
        frame(world);
        touch(9, TouchPhase::Moved, releaseAt);
        touch(9, TouchPhase::Ended, releaseAt);
        frame(world);
        EXPECT_EQ(recorder->pings, pings);
        EXPECT_FALSE(button->held);
        // An ended touch is still listed in its last frame, so one more frame clears it before the
        // next row uses id 9 again.
        frame(world);
    }
}

TEST_F(Widgets, AMouseClickAndTheBoundKeyPressTheButton) {
    input.inject(InputEvent::mouseButton(true, kButtonCentre));
    frame(world);
    input.inject(InputEvent::mouseButton(false, kButtonCentre));
    frame(world);
    EXPECT_EQ(recorder->pings, 1);
    // A key fires in the frame of its press, unlike a pointer, which fires on release; holding it
    // through another frame adds no ping.
    input.inject(InputEvent::key("F", true));
    frame(world);
    EXPECT_EQ(recorder->pings, 2);
    frame(world);
    EXPECT_EQ(recorder->pings, 2);
}

TEST_F(Widgets, WidgetsOnInactiveObjectsDoNothing) {
    // The stick is deflected first, so that switching off has a value to reset.
    touch(1, TouchPhase::Began, kStickCentre + Vec2{50, 0});
    frame(world);
    ASSERT_GT(stick->horizontal, 0.0f);
    world.find("Controls")->setActive(false);
    frame(world);
    EXPECT_EQ(stick->horizontal, 0.0f);
    input.inject(InputEvent::key("F", true));
    touch(2, TouchPhase::Began, kButtonCentre);
    frame(world);
    touch(2, TouchPhase::Ended, kButtonCentre);
    frame(world);
    EXPECT_EQ(recorder->pings, 0);
}

TEST_F(Widgets, TouchControlsIgnoreTouchesWhileAGamepadIsInUse) {
    input.inject(InputEvent::padButton("A", true));
    touch(1, TouchPhase::Began, kStickCentre + Vec2{50, 0});
    frame(world);
    // The touch itself hands control back to the screen.
    EXPECT_FALSE(input.gamepadInUse());
    EXPECT_GT(stick->horizontal, 0.0f);
    input.inject(InputEvent::padAxis("LeftX", 1.0f));
    frame(world);
    EXPECT_TRUE(input.gamepadInUse());
    // The pad's left stick now drives the stick the scripts read; the finger is let go.
    EXPECT_EQ(stick->horizontal, 1.0f);
    EXPECT_EQ(stick->vertical, 0.0f);
    EXPECT_EQ(stick->finger, -1);
    input.inject(
        InputEvent::touch(5, TouchPhase::Moved, kButtonCentre));  // no new begin: pad stays
    frame(world);
    EXPECT_EQ(button->finger, -1);
}

// A thumb already down when the controls appear: it drives what it rests on, as a fresh touch
// would, and a button it rests on fires when it is lifted there.
TEST_F(Widgets, FingersAlreadyDownTakeTheControlsTheyRestOnAsTheyAppear) {
    SceneObject& controls = *world.find("Controls");
    controls.setActive(false);
    touch(1, TouchPhase::Began, kStickCentre);
    touch(2, TouchPhase::Began, kButtonCentre);
    frame(world);
    touch(1, TouchPhase::Moved, kStickCentre + Vec2{-150, 0});
    frame(world);
    ASSERT_EQ(stick->finger, -1);
    controls.setActive(true);
    frame(world);
    EXPECT_EQ(stick->finger, 1);
    EXPECT_FLOAT_EQ(stick->horizontal, -1.0f);
    EXPECT_TRUE(button->held);
    EXPECT_EQ(recorder->pings, 0);
    touch(2, TouchPhase::Ended, kButtonCentre);
    frame(world);
    EXPECT_EQ(recorder->pings, 1);
    // Taken, the thumbs are the controls' own and no tap on the world.
    touch(3, TouchPhase::Began, {960, 700});
    frame(world);
    const Touch* tap = input.freshTap();
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(tap->id, 3);
}

// Fingers the appearing controls leave alone: one resting on the world, one lifted over a
// button in that very frame.
TEST_F(Widgets, AppearingControlsLeaveOtherFingersAlone) {
    const std::vector<std::pair<Vec2, TouchPhase>> cases = {
        {Vec2{960, 700}, TouchPhase::Stationary}, {kButtonCentre, TouchPhase::Ended}};
    for (const auto& [at, phaseThen] : cases) {
        SceneObject& controls = *world.find("Controls");
        controls.setActive(false);
        touch(1, TouchPhase::Began, at);
        frame(world);
        if (phaseThen == TouchPhase::Ended) touch(1, TouchPhase::Ended, at);
        controls.setActive(true);
        frame(world);
        EXPECT_EQ(stick->finger, -1) << at.x;
        EXPECT_EQ(button->finger, -1) << at.x;
        EXPECT_EQ(recorder->pings, 0) << at.x;
        touch(1, TouchPhase::Ended, at);
        frame(world, 2);
    }
}

TEST_F(Widgets, AnAppearingControlLeavesAFingerAnotherControlHolds) {
    touch(1, TouchPhase::Began, kStickCentre);
    frame(world);
    SceneObject& panel = world.createObject("Panel");
    panel.setActive(false);
    auto* overStick = world.createObject("Over Stick", &panel).addPart<UiButton>();
    overStick->rect = UiRect{{0, 0}, kStickCentre, {160, 160}};
    frame(world);
    panel.setActive(true);
    frame(world);
    EXPECT_EQ(overStick->finger, -1);
    EXPECT_EQ(stick->finger, 1);
}

// A control on screen all along takes only fingers that go down on it: steering the world
// (a finger dragged onto the stick or released over a button) moves nothing and presses nothing.
TEST_F(Widgets, AFingerDraggedOntoAShownControlDoesNotTakeIt) {
    touch(1, TouchPhase::Began, {960, 700});
    frame(world);
    touch(1, TouchPhase::Moved, kStickCentre + Vec2{50, 0});
    frame(world);
    EXPECT_EQ(stick->finger, -1);
    EXPECT_EQ(stick->horizontal, 0.0f);
    touch(1, TouchPhase::Moved, kButtonCentre);
    frame(world);
    touch(1, TouchPhase::Ended, kButtonCentre);
    frame(world);
    EXPECT_EQ(recorder->pings, 0);
}

// Back from the gamepad: the first touch event hands control back to the screen, and the
// thumb that had been resting on the stick steers it again at once.
TEST_F(Widgets, AThumbOnTheStickDrivesItAgainWhenThePadIsPutDown) {
    touch(1, TouchPhase::Began, kStickCentre);
    frame(world);
    input.inject(InputEvent::padAxis("LeftX", 1.0f));
    frame(world);
    input.inject(InputEvent::padAxis("LeftX", 0.0f));
    frame(world);
    ASSERT_TRUE(input.gamepadInUse());
    ASSERT_EQ(stick->finger, -1);
    touch(1, TouchPhase::Moved, kStickCentre + Vec2{0, 60});
    frame(world);
    EXPECT_FALSE(input.gamepadInUse());
    EXPECT_EQ(stick->finger, 1);
    EXPECT_FLOAT_EQ(stick->vertical, 0.6f);
}

TEST(UiSliderValue, IsKeptInsideItsRange) {
    // Each row is minimum, maximum, value set and value expected. A range of one point gives that
    // point, and NaN, which passes through an ordinary clamp because its comparisons are false,
    // gives the minimum.
    const std::vector<std::tuple<float, float, float, float>> cases = {
        {0, 10, 5, 5}, {0, 10, -3, 0}, {0, 10, 12, 10}, {2, 2, 7, 2}, {0, 10, std::nanf(""), 0}};
    for (const auto& [lo, hi, v, expected] : cases) {
        UiSlider s;
        s.minValue = lo;
        s.maxValue = hi;
        s.setValue(v);
        EXPECT_EQ(s.value, expected) << lo << " " << hi << " " << v;
    }
}

// A note open while the controls are hidden: a thumb resting where the stick will show is
// nobody's yet, and the other hand's tap still reads as a tap on the world.
TEST_F(Widgets, ATapCountsBesideAThumbThatRestsWhereNoControlIsYet) {
    world.find("Controls")->setActive(false);
    touch(1, TouchPhase::Began, kStickCentre);
    frame(world);
    touch(1, TouchPhase::Moved, kStickCentre + Vec2{40, 0});
    frame(world);
    EXPECT_EQ(input.freshTap(), nullptr) << "the resting thumb is no tap";
    touch(2, TouchPhase::Began, {960, 700});
    frame(world);
    const Touch* tap = input.freshTap();
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(tap->id, 2);
}

TEST_F(Widgets, AfterTheKeysTheFirstTouchOnAControlPressesIt) {
    input.assumeDevice(InputDevice::Keys);
    input.inject(InputEvent::key("D", true));
    frame(world);
    ASSERT_EQ(input.lastDevice(), InputDevice::Keys);
    // The controls are away while the keys play; the touch that brings them back counts.
    touch(1, TouchPhase::Began, kButtonCentre);
    frame(world);
    EXPECT_EQ(input.lastDevice(), InputDevice::Touch);
    EXPECT_TRUE(button->held);
    touch(1, TouchPhase::Ended, kButtonCentre);
    frame(world);
    EXPECT_EQ(recorder->pings, 1);
}

TEST(UiTextWording, ShowsTheWordingForTheDeviceInUse) {
    struct Case {
        const char* what;
        std::string text, touchText, keyText, padText;
        std::string touch, keys, pad;  // shown for each device
    };
    const std::vector<Case> cases = {
        {"one text for all", "Thorns hurt", "", "", "", "Thorns hurt", "Thorns hurt",
         "Thorns hurt"},
        {"all three wordings", "", "the fang", "B", "X", "the fang", "B", "X"},
        {"a pad falls back on the keys", "", "tap", "E", "", "tap", "E", "E"},
        {"a missing wording falls back on the text", "Bite", "the fang", "", "", "the fang", "Bite",
         "Bite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiText t;
        t.text = c.text;
        t.touchText = c.touchText;
        t.keyText = c.keyText;
        t.padText = c.padText;
        EXPECT_EQ(t.shownText(InputDevice::Touch), c.touch);
        EXPECT_EQ(t.shownText(InputDevice::Keys), c.keys);
        EXPECT_EQ(t.shownText(InputDevice::Pad), c.pad);
    }
}

// The SDL backend, fed through SDL's own queue with the dummy video driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/Log.hpp"
#include "platform/input/SdlInputSource.hpp"
#include "platform/input/WindowLife.hpp"
#include "tests/support/Recorder.hpp"

namespace {
class SdlEvents : public ::testing::Test {
  protected:
    void SetUp() override {
        devlog::setStderr(false);
        // SDL reads this variable when its video starts, so it is set before the source is made;
        // the 1 overwrites a value already in the environment.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        input.setSource(std::make_unique<SdlInputSource>());
    }
    void TearDown() override { devlog::setStderr(true); }

    // SDL_PushEvent copies the event and returns 1 on success, 0 if a filter dropped it. A failed
    // ASSERT leaves only this helper, and the test itself runs on.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void pushKey(SDL_Keycode key, bool down, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        e.key.repeat = repeat;
        push(e);
    }

    World world;
    Input& input = world.addModule(std::make_unique<Input>());
};
}  // namespace

TEST_F(SdlEvents, KeysArriveByTheirNamesAndRepeatsAreNoPresses) {
    pushKey(SDLK_d, true);
    pushKey(SDLK_ESCAPE, true);
    pushKey(SDLK_ESCAPE, false);
    frame(world);
    EXPECT_TRUE(input.getKey("D"));
    EXPECT_EQ(input.getAxisRaw("Horizontal"), 1.0f);
    EXPECT_TRUE(input.getKeyDown("Escape"));
    EXPECT_TRUE(input.getKeyUp("Escape"));
    // Marked as a repeat, as SDL does for a key that is kept down: D stays held without a second
    // press edge.
    pushKey(SDLK_d, true, 1);
    frame(world);
    EXPECT_FALSE(input.getKeyDown("D"));
    EXPECT_TRUE(input.getKey("D"));
}

TEST_F(SdlEvents, FingersMapFromWindowFractionsToTheCanvas) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 11;
    // On the 1920 x 1080 canvas, 0.25 * 1920 = 480. The canvas measures y from the bottom, so (1 -
    // 0.75) * 1080 = 270.
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.75f;  // SDL measures from the top
    push(e);
    frame(world);
    const Touch* t = input.touch(11);
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->position.x, 480.0f);
    EXPECT_FLOAT_EQ(t->position.y, 270.0f);
}

TEST_F(SdlEvents, TheStickOfAGameControllerDrivesHorizontal) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // About -0.92 of the 16-bit range, far enough to count as full left.
    e.caxis.value = -30000;
    push(e);
    frame(world);
    EXPECT_EQ(input.getAxisRaw("Horizontal"), -1.0f);
    EXPECT_TRUE(input.gamepadInUse());
}

TEST_F(SdlEvents, LosingFocusPausesTheLoopWithoutATimeJump) {
    bool audioPaused = false;
    WindowLife life([&](bool paused) { audioPaused = paused; });
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(e);
    // Collecting alone takes in SDL's events without running a frame, which a paused loop would
    // not do.
    input.collect();
    EXPECT_FALSE(life.shouldRunFrame(input.window()));
    EXPECT_TRUE(audioPaused);
    // Real time has to pass here: a clock that kept counting would report at least 0.12 s, above
    // the limit checked below.
    SDL_Delay(120);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    push(e);
    input.collect();
    EXPECT_TRUE(life.shouldRunFrame(input.window()));
    EXPECT_FALSE(audioPaused);
    EXPECT_LT(life.frameSeconds(), 0.1f);  // the 120 ms away are not counted
}

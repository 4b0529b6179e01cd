// The pause of every shipped level goes both ways: Escape pauses, and Escape again or the
// panel's Resume button brings the level back at normal speed with its interface.
#include <gtest/gtest.h>

#include "audio_ui/PauseMenu.hpp"
#include "tests/support/ShippedLevel.hpp"

namespace {
struct PauseState {
    float timeScale;
    bool panel;
    bool interface;
};

PauseState stateOf(const support::ShippedLevel& level) {
    return {level.world().timeScale(), level.object("Pause Panel").activeSelf(),
            level.object("HUD").activeSelf()};
}

void expectPaused(const support::ShippedLevel& level) {
    const PauseState s = stateOf(level);
    EXPECT_FLOAT_EQ(s.timeScale, 0.0f);
    EXPECT_TRUE(s.panel);
    EXPECT_FALSE(s.interface);
}

void expectRunning(const support::ShippedLevel& level) {
    const PauseState s = stateOf(level);
    EXPECT_FLOAT_EQ(s.timeScale, 1.0f);
    EXPECT_FALSE(s.panel);
    EXPECT_TRUE(s.interface);
}

// Escape, Escape again; Escape, then a click on Resume (the middle of the screen).
const char* const kPauseTwice =
    "200 key Escape down\n201 key Escape up\n"
    "240 key Escape down\n241 key Escape up\n"
    "280 key Escape down\n281 key Escape up\n"
    "320 mouse down 960 540\n321 mouse up 960 540\n";
}  // namespace

TEST(ShippedPause, EscapeOrResumeBringsEveryLevelBack) {
    for (const char* scene : {"Level 1", "Level 2", "Level 3", "Level 4", "Level 5"}) {
        SCOPED_TRACE(scene);
        support::ShippedLevel level(scene, kPauseTwice);
        level.frames(190);
        expectRunning(level);
        level.frames(20);  // frame 210
        expectPaused(level);
        level.frames(20);  // still paused a while later
        expectPaused(level);
        level.frames(20);  // frame 250: Escape again
        expectRunning(level);
        level.frames(40);  // frame 290
        expectPaused(level);
        level.frames(40);  // frame 330: Resume was clicked
        expectRunning(level);
        // The on-screen pause control calls the same toggle by name.
        auto& menu = level.script<PauseMenu>("Pause Menu");
        EXPECT_TRUE(menu.callMethod("TogglePause"));
        expectPaused(level);
        EXPECT_TRUE(menu.callMethod("TogglePause"));
        expectRunning(level);
    }
}

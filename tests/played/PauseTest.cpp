// The pause of every shipped level goes both ways: Escape pauses, and Escape again or the
// panel's Resume button brings the level back at normal speed with its interface.
#include <gtest/gtest.h>

#include <utility>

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

// Back from another app or a hidden tab (the window's return, as a recording keeps it), every
// level waits on its pause panel until Resume is clicked.
TEST(ShippedPause, ComingBackShowsEveryLevelsPausePanel) {
    const char* const kComeBackThenResume =
        "200 returned\n320 mouse down 960 540\n321 mouse up 960 540\n";
    struct Moment {
        int frame;
        bool paused;
    };
    // Live until the return, paused long after it, live again once Resume is clicked.
    const Moment moments[] = {{200, false}, {300, true}, {330, false}};
    for (const char* scene : {"Level 1", "Level 2", "Level 3", "Level 4", "Level 5", "Trial"}) {
        SCOPED_TRACE(scene);
        support::ShippedLevel level(scene, kComeBackThenResume);
        int frame = 0;
        for (const Moment& m : moments) {
            level.frames(m.frame - std::exchange(frame, m.frame));
            SCOPED_TRACE(m.frame);
            m.paused ? expectPaused(level) : expectRunning(level);
        }
    }
}

TEST(ShippedPause, ComingBackToTheMenuLeavesItPlaying) {
    support::ShippedLevel menu("MainMenu",
                               "end 600\n100 returned\n300 key Return down\n302 key Return up\n");
    menu.frames(160);
    EXPECT_FLOAT_EQ(menu.world().timeScale(), 1.0f);
    EXPECT_EQ(menu.world().find("Pause Panel"), nullptr);
    // Still answering: Return starts the forest as ever.
    EXPECT_TRUE(
        menu.framesUntil([&] { return menu.world().activeSceneName() == "Level 1"; }, 5.0f));
}

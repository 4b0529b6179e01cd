// A window run with --fixed-step moves the game on by 1/60 s a frame, however long its frames
// take, so it goes frame for frame as a headless run does: the browser test's finger relies on it
// to meet the same game on a slow machine as on a fast one.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ShellRun.hpp"

namespace {
std::string outputOf(const std::string& command) {
    return runInShell(command).output;
}

const std::string kStates = " 2>/dev/null | grep --line-buffered '^state:' | head -n 2";
const std::string kGame = std::string(TOLVAREN_EXECUTABLE) + " --content " + TOLVAREN_SOURCE_DIR +
                          "/content --scene 'Level 1' --state-every 60";

/// The first two state lines of a window run (which never ends by itself: the pipe's end stops
/// it, and a timeout should that fail).
std::string windowStates(const std::string& flags) {
    return outputOf("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 300 " + kGame + " " +
                    flags + kStates);
}
}  // namespace

TEST(FixedStep, AWindowRunGoesFrameForFrameAsAHeadlessRun) {
    const std::string headless = outputOf(kGame + " --headless --frames 120" + kStates);
    ASSERT_NE(headless.find("state: frame 120"), std::string::npos) << headless;
    EXPECT_EQ(windowStates("--fixed-step"), headless);
}

TEST(FixedStep, WithoutItAWindowRunGoesByTheClock) {
    // Real frames never all take exactly 1/60 s, and game time follows them.
    const std::string window = windowStates("");
    ASSERT_NE(window.find("state: frame 120"), std::string::npos) << window;
    EXPECT_NE(window, outputOf(kGame + " --headless --frames 120" + kStates));
}

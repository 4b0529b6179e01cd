// A run the command line cannot start (an unknown scene, a replay that does not read, a frame
// count out of range) says why on stderr and exits non-zero, in a window as well as headless:
// a window run's development log goes to a file, the refusal must not go with it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <tuple>

#include "tests/support/ShellRun.hpp"

namespace fs = std::filesystem;

namespace {
ShellRun tolvaren(const std::string& flags) {
    return runInShell("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 " +
                      std::string(TOLVAREN_EXECUTABLE) + " --content " + TOLVAREN_SOURCE_DIR +
                      "/content --frames 2 " + flags + " 2>&1");
}

/// A file that is no replay at all (one per test process: ctest runs them side by side).
std::string notAReplay() {
    const fs::path file =
        fs::temp_directory_path() / ("tolvaren_bad_start_" + std::to_string(getpid()) + ".replay");
    std::ofstream(file) << "a shopping list\nmilk\n";
    return file.string();
}

struct BadStart {
    const char* name;
    std::string flags;
    std::string says;
};

// A failed case names itself, not its bytes.
void PrintTo(const BadStart& bad, std::ostream* out) {
    *out << bad.name;
}

const BadStart kBadStarts[] = {
    {"UnknownScene", "--scene 'Level 9'", "There is no scene named \u201cLevel 9\u201d."},
    {"SceneAsAPath", "--scene '../../x'", "There is no scene named \u201c../../x\u201d."},
    // A scene's file is not its name: names resolve through the scene registry only.
    {"SceneFile", "--scene scenes/level1.json",
     "There is no scene named \u201cscenes/level1.json\u201d."},
    {"MissingReplay", "--replay /nonexistent/nosuch.replay",
     "replay refused: /nonexistent/nosuch.replay: cannot be read"},
    {"ReplayThatDoesNotParse", "--replay " + notAReplay(), "replay refused: " + notAReplay()},
    {"NegativeStateEvery", "--state-every -3",
     "--state-every: expected a whole number of frames from 0 to 216000, not \u201c-3\u201d"},
    {"OverflowingFrameTimes", "--frame-times 99999999999999999999",
     "--frame-times: expected a whole number of frames from 0 to 216000"},
    {"HexFrames", "--frames 0x10", "--frames: expected a whole number of frames"},
};

class RefusedStart
    : public ::testing::TestWithParam<std::tuple<BadStart, const char* /*run mode*/>> {};
}  // namespace

TEST_P(RefusedStart, SaysWhyAndExitsNonZero) {
    const auto& [bad, mode] = GetParam();
    const ShellRun run = tolvaren(std::string(mode) + " " + bad.flags);
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(bad.says), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("scene \""), std::string::npos) << "a scene started: " << run.output;
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedStart,
                         ::testing::Combine(::testing::ValuesIn(kBadStarts),
                                            ::testing::Values("--headless", "")),
                         [](const auto& info) {
                             const bool headless = *std::get<1>(info.param) != '\0';
                             return std::string(std::get<0>(info.param).name) +
                                    (headless ? "Headless" : "InAWindow");
                         });

TEST(FrameCounts, TheLargestStillRun) {
    const ShellRun run = tolvaren("--headless --state-every 216000 --frame-times 216000");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("headless: scene \"MainMenu\", 2 frames"), std::string::npos)
        << run.output;
}

// A scene whose level data has faults is refused at its load, as a start it is named at: the
// run says so and stops rather than playing an empty scene.
TEST(FaultyScene, AStartAtItSaysItHasFaultsAndExitsNonZero) {
    const fs::path content =
        fs::temp_directory_path() / ("tolvaren_faulty_start_" + std::to_string(getpid()));
    fs::remove_all(content);
    fs::copy(fs::path(TOLVAREN_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    std::ofstream(content / "scenes" / "trial.json") << "{\"objects\": [{\"name\": 7}]}\n";
    const ShellRun run = runInShell("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 " +
                                    std::string(TOLVAREN_EXECUTABLE) + " --content " +
                                    content.string() + " --headless --frames 2 --scene Trial 2>&1");
    fs::remove_all(content);
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("The scene \u201cTrial\u201d has faults"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("scenes/trial.json:1: objects[0].name"), std::string::npos)
        << run.output;
}

// The settings on the command line: values out of range are refused with the range they take,
// and settings that leave play alone (the defaults, the volumes, the controls' look) give a
// shipped replay the same outcome as a run without them; a replay plays under its own layout,
// whatever the layout options say.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/ShellRun.hpp"

namespace {
// Runs the game through the shell with the content folder already given. Standard error is folded
// into the output, so a refusal or a hash line is found whichever stream carried it. The arguments
// are pasted in as they stand, so callers quote any value the shell could drop or split.
ShellRun game(const std::string& arguments) {
    return runInShell(std::string(TOLVAREN_EXECUTABLE) + " --content " + TOLVAREN_SOURCE_DIR +
                      "/content " + arguments + " 2>&1");
}

// Cuts from the marker up to the line's end, or to the end of the output if no newline follows. A
// run that printed no hash gives an empty string, and two of those compare equal, so callers must
// first check that one side is not empty.
std::string hashLine(const std::string& output) {
    const auto at = output.find("replay: transform hash ");
    return at == std::string::npos ? "" : output.substr(at, output.find('\n', at) - at);
}

// One refused value; the range is the text the message must carry, word for word, not limits to
// compute with.
struct BadSetting {
    const char* option;
    const char* value;
    const char* range;
};
class BadSettingOption : public ::testing::TestWithParam<BadSetting> {};
}  // namespace

TEST_P(BadSettingOption, IsRefusedWithItsRange) {
    const BadSetting& c = GetParam();
    // The single quotes let the empty value reach the game as an argument of its own; without them
    // the option would stand last with nothing after it.
    const ShellRun run =
        game(std::string("--headless --frames 1 ") + c.option + " '" + c.value + "'");
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(std::string(c.option) + ": expected a whole percent from " + c.range),
              std::string::npos)
        << run.output;
}

// Numbers just outside an end (74 and 151 around 75 to 150), then a word, a fraction and an empty
// value, which are no whole numbers at all.
INSTANTIATE_TEST_SUITE_P(Cases, BadSettingOption,
                         ::testing::Values(BadSetting{"--music-volume", "101", "0 to 100"},
                                           BadSetting{"--music-volume", "-1", "0 to 100"},
                                           BadSetting{"--effects-volume", "loud", "0 to 100"},
                                           BadSetting{"--effects-volume", "50.5", "0 to 100"},
                                           BadSetting{"--control-size", "74", "75 to 150"},
                                           BadSetting{"--control-size", "151", "75 to 150"},
                                           BadSetting{"--control-opacity", "0", "20 to 100"},
                                           BadSetting{"--control-opacity", "", "20 to 100"}));

// The counterpart of the refusals: 75 passes where 74 does not, so the ends belong to the ranges.
TEST(SettingOptions, TheRangesEndsAreTaken) {
    const ShellRun run = game(
        "--headless --frames 1 --music-volume 0 --effects-volume 100 --control-size 75 "
        "--control-opacity 20 --left-handed");
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST(SettingOptions, SettingsThatLeavePlayAloneKeepTheReplaysOutcome) {
    const std::string replay = std::string("--headless --replay ") + TOLVAREN_SOURCE_DIR +
                               "/content/replays/level1.replay";
    const ShellRun plain = game(replay);
    ASSERT_EQ(plain.status, 0) << plain.output;
    // Without this check, two runs that both lack a hash line would pass as the same outcome.
    ASSERT_FALSE(hashLine(plain.output).empty()) << plain.output;
    for (const char* settings :
         {"--music-volume 100 --effects-volume 100 --control-size 100 --control-opacity 100",
          "--music-volume 30 --effects-volume 0 --control-opacity 40"}) {
        SCOPED_TRACE(settings);
        const ShellRun set = game(replay + " " + settings);
        EXPECT_EQ(hashLine(set.output), hashLine(plain.output));
    }
}

TEST(SettingOptions, AReplaysOwnLayoutOutweighsTheLayoutOptions) {
    // A thumb on the stick at the bottom right, where a left-handed layout puts it, once Level 1
    // has freed the animal.
    const std::string touches =
        "150 touch 1 began 1785 202\n160 touch 1 moved 1880 202\n230 touch 1 ended 1880 202\n";
    // The end at 300 leaves room for the last touch line at 230. Both files share this head and
    // these touches, so the layout line is their only difference.
    const std::string head = "tolvaren replay 1\nscene Level 1\nend 300\n";
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    const std::filesystem::path leftHanded = dir / "left-handed-thumb.replay";
    const std::filesystem::path plain = dir / "plain-thumb.replay";
    // Each unnamed stream closes at the end of its statement, so the file is fully written before
    // a run reads it.
    std::ofstream(leftHanded) << head << "0 layout size 100 left-handed\n" << touches;
    std::ofstream(plain) << head << touches;
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    const auto hashOf = [](const std::filesystem::path& file, const std::string& options) {
        const ShellRun run = game("--headless --replay " + file.string() + " " + options);
        EXPECT_EQ(run.status, 0) << run.output;
        return hashLine(run.output);
    };
    const std::string recorded = hashOf(leftHanded, "");
    ASSERT_FALSE(recorded.empty());
    // If both files gave one hash, the thumb would not depend on the layout and the comparisons in
    // the loop would prove nothing.
    EXPECT_NE(hashOf(plain, ""), recorded) << "the layout line decides what the thumb hits";
    for (const char* options :
         {"--left-handed", "--control-size 150", "--left-handed --control-size 75"}) {
        SCOPED_TRACE(options);
        EXPECT_EQ(hashOf(leftHanded, options), recorded);
        EXPECT_EQ(hashOf(plain, options), hashOf(plain, "")) << "no line: the default layout";
    }
    std::filesystem::remove(leftHanded);
    std::filesystem::remove(plain);
}

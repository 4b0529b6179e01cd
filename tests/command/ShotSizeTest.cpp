// Headless screenshots at the size asked for on the command line (a phone's 640 x 360), and a
// clear refusal of a size that is not one.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/ShellRun.hpp"

namespace fs = std::filesystem;

namespace {
// Two frames with a shot every second one end in frame_000002.png, the file both tests look for.
// The size is quoted so that it reaches the game as one argument.
ShellRun headlessWithShots(const std::string& size, const fs::path& folder) {
    return runInShell(std::string(TOLVAREN_EXECUTABLE) + " --headless --frames 2 --content " +
                      TOLVAREN_SOURCE_DIR + "/content --screenshot " + folder.string() +
                      " --every 2 --shot-size '" + size + "' 2>&1");
}

/// Width and height from a PNG's header chunk.
std::pair<std::uint32_t, std::uint32_t> pngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Starts as zeros, so a missing file gives 0 x 0 and fails the comparison instead of reading
    // stray memory.
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // PNG stores numbers with the highest byte first: 640 is the bytes 0, 0, 2, 128, and 2 * 256 +
    // 128 = 640. Widening before the shift keeps a high first byte out of a signed int's sign bit.
    const auto word = [&](int at) {
        return std::uint32_t{header[at]} << 24 | std::uint32_t{header[at + 1]} << 16 |
               std::uint32_t{header[at + 2]} << 8 | std::uint32_t{header[at + 3]};
    };
    // The 8-byte signature, the chunk's length and its type fill the first 16 bytes; width and
    // height follow.
    return {word(16), word(20)};
}

fs::path freshFolder(const std::string& name) {
    const fs::path folder = fs::temp_directory_path() / ("tolvaren_shot_size_" + name);
    // A shot left by an earlier run could pass for a new one, or look like a refused size that was
    // drawn anyway.
    fs::remove_all(folder);
    return folder;
}
}  // namespace

TEST(ShotSize, APhoneSizedScreenshotIsWrittenAtThatSize) {
    const fs::path folder = freshFolder("phone");
    const ShellRun run = headlessWithShots("640x360", folder);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(pngSize(folder / "frame_000002.png"), std::make_pair(640u, 360u));
}

class BadShotSize : public ::testing::TestWithParam<const char*> {};

TEST_P(BadShotSize, IsRefusedWithTheFormItExpects) {
    const fs::path folder = freshFolder("bad");
    const ShellRun run = headlessWithShots(GetParam(), folder);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("expected WIDTHxHEIGHT"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(folder / "frame_000002.png"));
}

// Besides missing, extra or signed parts, 10x10 and 640x99999 have the right form and are still
// refused for their numbers.
INSTANTIATE_TEST_SUITE_P(Cases, BadShotSize,
                         ::testing::Values("640", "640x", "x360", "10x10", "640x99999", "640x360x2",
                                           "-640x360", "wide"));

// The development log holds its lines and writes them together at the frame's end; a flood of
// one line from one cause comes out once a frame, with its count.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Log.hpp"

namespace {
namespace fs = std::filesystem;

// Tests the log through the real standard error, which is pointed at a file for the length of a
// test and read back from there. Lines go in through devLog or devlog::repeated, are held, and
// come out at devlog::endFrame; a Capture beside the file shows what listeners inside the program
// receive. The last test ends the program instead of the frame and expects the held lines all the
// same.
std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Standard error goes to a file while it lives.
class StderrToFile {
  public:
    StderrToFile()
        : path_(fs::temp_directory_path() / ("tolvaren-log-" + std::to_string(::getpid()))) {
        // Anything still buffered belongs to the old destination and must leave before the
        // descriptor is switched.
        std::fflush(stderr);
        // A duplicate keeps the real standard error reachable, so the destructor can put it back.
        saved_ = ::dup(STDERR_FILENO);
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
        devlog::setStderr(true);
    }
    ~StderrToFile() {
        // Lines still held go into the file now; after the switch back they would appear on the
        // real standard error.
        devlog::endFrame();
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        fs::remove(path_);
    }
    // A copy would restore and close the same saved descriptor a second time.
    StderrToFile(const StderrToFile&) = delete;
    StderrToFile& operator=(const StderrToFile&) = delete;

    [[nodiscard]] std::string written() const { return readAll(path_); }

  private:
    fs::path path_;
    int saved_ = -1;
};

void throwUncaught() {
    throw std::runtime_error("nobody catches this");
}
/// As an exception leaving main does, ends the program through std::terminate.
void endThroughAnUncaughtException() noexcept {
    // The exception cannot leave a noexcept function, so std::terminate is called here even though
    // a test framework is running further up.
    throwUncaught();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
}  // namespace

TEST(DevLog, HoldsItsLinesUntilTheFramesEndAndThenWritesThemAsTheyCame) {
    const StderrToFile err;
    const devlog::Capture capture;
    devLog("is patroling");
    devLog("Got to patrol point");
    devLog("is patroling");
    EXPECT_EQ(err.written(), "");
    EXPECT_EQ(capture.lines().size(), 3u) << "captures take each line as it comes";
    devlog::endFrame();
    EXPECT_EQ(err.written(), "is patroling\nGot to patrol point\nis patroling\n");
}

// The flood is 20000 different lines, and the comparison is exact, so none may be dropped, cut or
// reordered.
TEST(DevLog, AFloodingFrameStillArrivesWholeAndInOrder) {
    const StderrToFile err;
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        const std::string line = "Change patrol point " + std::to_string(i);
        devLog(line);
        expected += line + '\n';
    }
    devlog::endFrame();
    EXPECT_EQ(err.written(), expected);
}

namespace {
struct Repeats {
    const char* name;
    // One inner list per frame, holding its calls in order.
    std::vector<std::vector<std::pair<std::string, std::string>>> frames;  // (cause, line)
    std::vector<std::string> written;
};

// Found by GoogleTest through the argument's namespace, so a failing case is shown by its name.
void PrintTo(const Repeats& r, std::ostream* os) {
    *os << r.name;
}

class RepeatedLine : public ::testing::TestWithParam<Repeats> {};

const Repeats kRepeats[] = {
    {"OnceIsWrittenAsItIs", {{{"bound", "refused"}}}, {"refused"}},
    {"ManyTimesIsWrittenOnceWithTheCount",
     {{{"bound", "refused"}, {"bound", "refused"}, {"bound", "refused"}}},
     {"refused (3 times this frame)"}},
    {"TheFirstLineOfACauseStandsForTheOthers",
     {{{"bound", "refused, 99999 now"}, {"bound", "refused, 99998 now"}}},
     {"refused, 99999 now (2 times this frame)"}},
    {"CausesAreCountedApartInTheOrderTheyCame",
     {{{"b", "second"}, {"a", "first"}, {"b", "second"}}},
     {"second (2 times this frame)", "first"}},
    {"EachFrameCountsAfresh",
     {{{"bound", "refused"}, {"bound", "refused"}}, {{"bound", "refused"}}},
     {"refused (2 times this frame)", "refused"}},
};
}  // namespace

TEST_P(RepeatedLine, ComesOutOnceAFrameAtItsEnd) {
    const StderrToFile err;
    const devlog::Capture capture;
    const auto& frames = GetParam().frames;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        for (const auto& [cause, line] : frames[f]) devlog::repeated(cause, line);
        // Only the first frame can be checked this way, as later the capture already holds the
        // lines of the frames before.
        if (f == 0) {
            EXPECT_TRUE(capture.lines().empty()) << "written before the frame's end";
        }
        devlog::endFrame();
    }
    // Unlike devLog's lines, repeated ones reach a capture in their folded form, the same as in
    // the file.
    EXPECT_EQ(capture.lines(), GetParam().written);
    EXPECT_EQ(linesOf(err.written()), GetParam().written);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RepeatedLine, ::testing::ValuesIn(kRepeats),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DevLog, OrdinaryLinesAreNeverFoldedTogether) {
    const StderrToFile err;
    for (int i = 0; i < 3; ++i) devLog("is patroling");
    devlog::endFrame();
    EXPECT_EQ(err.written(), "is patroling\nis patroling\nis patroling\n");
}

// The statement runs in a child process, so the test survives its end. No frame ends in it, so the
// lines and the count can only come out through the termination. The parentheses are escaped
// because the expected text is a regular expression.
TEST(DevLogDeathTest, AnExceptionThatEndsTheProgramWritesTheHeldLinesFirst) {
    EXPECT_DEATH(
        {
            devlog::setStderr(true);
            devLog("the last line before the end");
            devlog::repeated("bound", "refused");
            devlog::repeated("bound", "refused");
            endThroughAnUncaughtException();
        },
        "the last line before the end\nrefused \\(2 times this frame\\)");
}

// The development log reaches its file at the end of every frame, not only when the game stops;
// a run stopped by a signal or refused at its start leaves it whole, with the same lines as
// standard error and before the reason for the stop.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/ChildRun.hpp"
#include "tests/support/ShellRun.hpp"

namespace fs = std::filesystem;

namespace {
/// A file of this test process's own (ctest runs the test programs side by side).
fs::path ownFile(const std::string& name) {
    return fs::temp_directory_path() /
           ("tolvaren-log-test-" + name + "-" + std::to_string(getpid()) + ".txt");
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string content() {
    return std::string(TOLVAREN_SOURCE_DIR) + "/content";
}

ShellRun headless(const std::string& flags) {
    return runInShell("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 120 " +
                      std::string(TOLVAREN_EXECUTABLE) + " --headless --content " + content() +
                      " " + flags);
}
}  // namespace

TEST(LogFile, HoldsTheLinesOfStandardErrorInTheirOrder) {
    const fs::path log = ownFile("short");
    const fs::path err = ownFile("stderr");
    const ShellRun run = headless("--scene 'Level 1' --frames 30 --log " + log.string() + " 2>" +
                                  err.string() + " >/dev/null");
    ASSERT_EQ(run.status, 0);
    const std::string logged = readAll(log);
    EXPECT_NE(logged.find("\nis patroling\n"), std::string::npos) << logged;
    EXPECT_EQ(logged, readAll(err));
    fs::remove(log);
    fs::remove(err);
}

TEST(LogFile, IsWrittenAtEachFramesEndAndStaysWholeWhenASignalEndsTheRun) {
    const fs::path log = ownFile("signal");
    const ChildRun run =
        startGame({"--headless", "--frames", "100000000", "--scene", "Level 1", "--state-every",
                   "1", "--log", log.string(), "--content", content()});
    ASSERT_GT(run.pid, 0);
    // The state line comes after its frame has ended, so the frame's log is in the file.
    const std::string start = readUntil(run.output, "state: frame 3 ");
    ASSERT_NE(start.find("state: frame 3 "), std::string::npos) << start;
    const std::string early = readAll(log);
    EXPECT_NE(early.find("\nis patroling\n"), std::string::npos) << early;

    ASSERT_EQ(kill(run.pid, SIGTERM), 0);
    const int status = waitForExit(run.pid, std::chrono::seconds(20));
    close(run.output);
    ASSERT_NE(status, -1) << "the run went on after the signal";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string whole = readAll(log);
    EXPECT_EQ(whole.rfind(early, 0), 0u) << "the early lines were written over";
    EXPECT_TRUE(whole.ends_with("\n")) << "the last line was cut";
    fs::remove(log);
}

TEST(LogFile, WhatTheLogSaidComesBeforeTheReasonARunStopped) {
    const fs::path log = ownFile("stop");
    const ShellRun run = headless("--scene Nowhere --log " + log.string() + " 2>&1");
    EXPECT_NE(run.status, 0);
    const std::string logged = "loadScene: no scene named 'Nowhere'; the load is refused\n";
    const std::size_t said = run.output.find(logged);
    const std::size_t reason = run.output.find("There is no scene named");
    ASSERT_NE(said, std::string::npos) << run.output;
    ASSERT_NE(reason, std::string::npos) << run.output;
    EXPECT_LT(said, reason) << run.output;
    EXPECT_EQ(readAll(log), logged);
    fs::remove(log);
}

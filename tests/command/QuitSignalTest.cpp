// A headless run started from a shell (or `timeout`) ends cleanly when it is asked to: at the
// end of a frame, with its summary line and exit status 0.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "tests/support/ChildRun.hpp"

namespace {
ChildRun startLongHeadlessRun() {
    return startGame({"--headless", "--frames", "100000000", "--content",
                      std::string(TOLVAREN_SOURCE_DIR) + "/content"});
}

class QuitSignal : public ::testing::TestWithParam<int> {};
}  // namespace

TEST_P(QuitSignal, EndsAHeadlessRunAtAFramesEndWithItsSummary) {
    const ChildRun run = startLongHeadlessRun();
    ASSERT_GT(run.pid, 0);
    // The first scene line comes after the signals are caught.
    const std::string start = readUntil(run.output, "headless: frame 0: scene");
    ASSERT_NE(start.find("headless: frame 0: scene"), std::string::npos) << start;
    ASSERT_EQ(kill(run.pid, GetParam()), 0);
    const int status = waitForExit(run.pid, std::chrono::seconds(20));
    const std::string rest = readUntil(run.output, "\n\n");  // everything to the end
    close(run.output);

    ASSERT_NE(status, -1) << "the run went on after the signal";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself: " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(rest.find(" frames, "), std::string::npos) << "no summary line: " << rest;
    EXPECT_EQ(rest.find("100000000 frames"), std::string::npos) << rest;
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignal, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) {
                             return std::string(info.param == SIGTERM ? "Terminate" : "Interrupt");
                         });

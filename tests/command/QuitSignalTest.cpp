// A headless run started from a shell (or `timeout`) ends cleanly when it is asked to: at the
// end of a frame, with its summary line and exit status 0.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

namespace {
struct ChildRun {
    pid_t pid = -1;
    int output = -1;  // the run's standard output
};

ChildRun startLongHeadlessRun() {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDERR_FILENO);
        close(pipeEnds[0]);
        const std::string content = std::string(TOLVAREN_SOURCE_DIR) + "/content";
        execl(TOLVAREN_EXECUTABLE, TOLVAREN_EXECUTABLE, "--headless", "--frames", "100000000",
              "--content", content.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    return {pid, pipeEnds[0]};
}

/// Reads until `text` has appeared or the output ends.
std::string readUntil(int fd, const std::string& text) {
    std::string out;
    char buffer[4096];
    while (out.find(text) == std::string::npos) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

/// The run's exit status, or -1 when it had not ended within the time (it is then killed).
int waitForExit(pid_t pid, std::chrono::seconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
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

// Whole processes, as a player or a test runner starts them:
//  - each demo replay of content/replays played headless (`tolvaren --headless --replay FILE`,
//    its output to nowhere): game seconds played per wall-clock second, start and load included;
//  - the start of the game to its first frame in a window (a one-frame replay of "MainMenu")
//    beside first_present_sdl, which opens a window with SDL2 alone and presents once.
// Without DISPLAY the window is SDL's dummy video driver; the sound is SDL's dummy audio driver
// unless SDL_AUDIODRIVER says otherwise (both named in the table). Prints the medians after the
// Google Benchmark report.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/replay/Replay.hpp"

extern char** environ;

namespace {
namespace fs = std::filesystem;
constexpr double kReplayFrameSeconds = 1.0 / 60.0;
constexpr int kReplayRuns = 3;
constexpr int kStartRuns = 7;

struct ProcessTimes {
    double wallSeconds = 0;
    double cpuSeconds = 0;
    bool ok = false;
};

/// Runs `args` to its end with its output to nowhere.
ProcessTimes runProcess(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    ProcessTimes times;
    const auto started = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return times;
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    times.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    times.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    times.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return times;
}

/// Times each run by the process's wall clock and keeps its CPU time as a counter.
void timeProcess(benchmark::State& state, const std::vector<std::string>& args) {
    for (auto _ : state) {
        const ProcessTimes t = runProcess(args);
        if (!t.ok) {
            state.SkipWithError(("failed: " + args[0]).c_str());
            return;
        }
        state.SetIterationTime(t.wallSeconds);
        state.counters["cpu_s"] = t.cpuSeconds;
    }
}

const fs::path kSource(TOLVAREN_SOURCE_DIR);

std::vector<fs::path> demoReplays() {
    std::vector<fs::path> replays;
    for (const auto& entry : fs::directory_iterator(kSource / "content" / "replays"))
        if (entry.path().extension() == ".replay") replays.push_back(entry.path());
    std::sort(replays.begin(), replays.end());
    return replays;
}

std::map<std::string, double> gameSeconds;

void registerReplays() {
    for (const fs::path& file : demoReplays()) {
        std::string error;
        const auto replay = loadReplay(file.string(), error);
        if (!replay) continue;
        const std::string name = "replay/" + file.stem().string();
        gameSeconds[name] = static_cast<double>(replay->lastFrame()) * kReplayFrameSeconds;
        const std::vector<std::string> args = {TOLVAREN_EXECUTABLE, "--headless",
                                               "--replay",          file.string(),
                                               "--content",         (kSource / "content").string()};
        benchmark::RegisterBenchmark(name.c_str(),
                                     [args](benchmark::State& s) { timeProcess(s, args); })
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(kReplayRuns)
            ->Unit(benchmark::kMillisecond);
    }
}

// One frame of the menu in a window, then the replay ends and so does the game.
fs::path oneFrameReplay() {
    const fs::path file = fs::temp_directory_path() /
                          ("tolvaren-first-frame-" + std::to_string(getpid()) + ".replay");
    std::ofstream(file) << "tolvaren replay 1\nscene MainMenu\nend 1\n";
    return file;
}

void registerStarts(const fs::path& replay) {
    const std::vector<std::string> game = {TOLVAREN_EXECUTABLE, "--replay", replay.string(),
                                           "--content", (kSource / "content").string()};
    const std::vector<std::string> raw = {FIRST_PRESENT_EXECUTABLE};
    // Side by side, so a busy moment of the machine falls on both.
    for (int i = 0; i < kStartRuns; ++i) {
        for (const auto& [name, args] :
             {std::pair{"start/tolvaren", game}, std::pair{"start/first_present_sdl", raw}})
            benchmark::RegisterBenchmark(name,
                                         [args](benchmark::State& s) { timeProcess(s, args); })
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
    }
}

/// Collects each run's wall and CPU seconds by name.
class RunsReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, std::vector<double>> wall, cpu;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            const std::string name = r.run_name.function_name;
            wall[name].push_back(r.GetAdjustedRealTime() / 1000.0);
            if (const auto c = r.counters.find("cpu_s"); c != r.counters.end())
                cpu[name].push_back(c->second.value);
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

const char* driver(const char* variable, const char* otherwise) {
    const char* set = std::getenv(variable);
    return set != nullptr && *set != '\0' ? set : otherwise;
}

void printTables(RunsReporter& r) {
    std::printf("\ndemo replays headless, whole process, medians of %d runs (goal >= 1000x):\n",
                kReplayRuns);
    std::printf("%-22s %10s %10s %10s %14s\n", "replay", "game s", "wall s", "cpu s",
                "game s / wall s");
    for (const auto& [name, seconds] : gameSeconds) {
        const double wall = median(r.wall[name]);
        if (wall <= 0) continue;
        std::printf("%-22s %10.1f %10.3f %10.3f %13.0fx\n", name.c_str() + 7, seconds, wall,
                    median(r.cpu[name]), seconds / wall);
    }
    const double game = median(r.wall["start/tolvaren"]);
    const double raw = median(r.wall["start/first_present_sdl"]);
    std::printf(
        "\nstart to the first frame in a window (video: %s, audio: %s), whole process, "
        "medians of %d runs (goal <= 1.3x):\n",
        driver("SDL_VIDEODRIVER", "x11"), driver("SDL_AUDIODRIVER", "default"), kStartRuns);
    std::printf("%-22s %10s %10s\n", "program", "wall s", "cpu s");
    std::printf("%-22s %10.3f %10.3f\n", "tolvaren", game, median(r.cpu["start/tolvaren"]));
    std::printf("%-22s %10.3f %10.3f\n", "first_present_sdl", raw,
                median(r.cpu["start/first_present_sdl"]));
    if (raw > 0) std::printf("ratio tolvaren / first_present_sdl = %.2f\n", game / raw);
}
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (std::getenv("DISPLAY") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    registerReplays();
    const fs::path replay = oneFrameReplay();
    registerStarts(replay);
    RunsReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    fs::remove(replay);
    printTables(reporter);
    return 0;
}

// What the menu's song costs to start: decoded whole as before, streamed from its file as the
// game does now, and headless with no device at all; and what streaming then costs the mixer's
// thread per second of song. Time and the heap the start leaves in use (glibc's count).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Log.hpp"
#include "platform/World.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/ClipFile.hpp"
#include "platform/audio/SongStream.hpp"

namespace {
const std::string kContent = std::string(TOLVAREN_SOURCE_DIR) + "/content";
const std::string kSong = "audio/menuTheme.ogg";
constexpr int kRate = 48000;

enum class Start { DecodedWhole, Streamed, Headless };

std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

const char* nameOf(Start how) {
    return how == Start::DecodedWhole ? "DecodedWhole"
           : how == Start::Streamed   ? "Streamed"
                                      : "Headless";
}

/// Per way of starting: the heap its last start left in use.
std::map<std::string, double> heapMiB;

void SongStart(benchmark::State& state, Start how) {
    devlog::setStderr(false);
    std::size_t heap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            World world;
            Audio::Options options{kContent, how == Start::Headless, kRate};
            if (how == Start::DecodedWhole)
                options.streamedLongerThan = std::numeric_limits<double>::infinity();
            world.addModule(std::make_unique<Audio>(options));
            AudioSource* song = world.createObject("Music").addPart<AudioSource>();
            song->setClip(kSong);
            song->loop = true;
            const std::size_t before = heapInUse();
            state.ResumeTiming();
            song->play();
            state.PauseTiming();
            heap = heapInUse() - before;
        }
        state.ResumeTiming();
    }
    heapMiB[nameOf(how)] = static_cast<double>(heap) / (1 << 20);
}
BENCHMARK_CAPTURE(SongStart, DecodedWhole, Start::DecodedWhole)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SongStart, Streamed, Start::Streamed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SongStart, Headless, Start::Headless)->Unit(benchmark::kMillisecond);

// One second of the song as the mixer takes it, a buffer of 1,024 stereo samples at a time.
void StreamOneSecond(benchmark::State& state) {
    const ClipFile file = readClipFile(kContent, kSong);
    std::vector<char> buffer(1024 * 4);
    for (auto _ : state) {
        SongStream stream(file.bytes, kRate, true);
        for (int done = 0; done < kRate * 4; done += static_cast<int>(buffer.size()))
            stream.fill(buffer.data(), static_cast<int>(buffer.size()));
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(StreamOneSecond)->Unit(benchmark::kMillisecond);

class TableReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions, the median stands for the runs (it comes after them).
        const std::string median = "_median";
        for (const Run& r : runs) {
            std::string name = r.benchmark_name();
            if (r.run_type == Run::RT_Aggregate && !name.ends_with(median)) continue;
            if (name.ends_with(median)) name.resize(name.size() - median.size());
            cpuMs[name] = r.GetAdjustedCPUTime();
        }
    }
    std::map<std::string, double> cpuMs;
};
}  // namespace

int main(int argc, char** argv) {
    // A silent device to decode for, whatever the machine has.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::cout << std::fixed << std::setprecision(2) << "\nthe menu's song (" << kSong
              << "), CPU ms and heap MiB left in use by its start:\n";
    for (const Start start : {Start::DecodedWhole, Start::Streamed, Start::Headless}) {
        const char* how = nameOf(start);
        const std::string name = std::string("SongStart/") + how;
        if (!reporter.cpuMs.count(name)) continue;
        std::cout << "  " << std::setw(13) << std::left << how << std::right << std::setw(8)
                  << reporter.cpuMs[name] << " ms " << std::setw(8) << heapMiB[how] << " MiB\n";
    }
    if (reporter.cpuMs.count("StreamOneSecond"))
        std::cout << "streaming, mixer thread: " << reporter.cpuMs["StreamOneSecond"]
                  << " ms of CPU per second of song (" << reporter.cpuMs["StreamOneSecond"] / 10.0
                  << " % of one core)\n";
    return 0;
}

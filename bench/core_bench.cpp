// Cost of the engine's per-frame dispatch against a bare loop of virtual calls over the same
// scripts. Prints a ratio table after the Google Benchmark report.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "platform/Log.hpp"
#include "platform/World.hpp"

namespace {
class Counter : public Script {
public:
    static constexpr std::string_view kindName = "BenchCounter";
    void onFrame() override { ticks = ticks + 1; }
    // Volatile forces a real load and store on each call; otherwise the optimizer could fold the
    // plain loop's increments together and make its time meaningless.
    volatile int ticks = 0;
};

struct Scene {
    World world;
    // The same scripts the world dispatches to, kept as base pointers so that the plain loop calls
    // them virtually as well.
    std::vector<Script*> scripts;
    explicit Scene(int count) {
        World::Construction batch(world);
        for (int i = 0; i < count; ++i) {
            SceneObject& o = world.createObject("o" + std::to_string(i));
            scripts.push_back(o.addScript<Counter>());
        }
    }
};

void perFrameDispatch(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Scene scene(count);
    scene.world.runFrame(1.0f / 60.0f);  // first-frame steps out of the way
    for (auto _ : state) scene.world.runFrame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
    // The flags multiply `count` by the iterations, divide by the run's time and invert the
    // result, which leaves seconds per call: 1,000 calls in an iteration of 5 µs come out as 5 ns.
    state.counters["ns_per_call"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void plainVirtualLoop(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Scene scene(count);
    // Calls the scripts directly, without `runFrame`, so only the virtual call and the increment
    // are timed.
    for (auto _ : state)
        for (Script* s : scene.scripts) s->onFrame();
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_call"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(perFrameDispatch)->Arg(1000)->Arg(10000);
BENCHMARK(plainVirtualLoop)->Arg(1000)->Arg(10000);

// Keeps each run's time per call so the ratio can be printed once all have run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> nsPerCall;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const double perIteration = r.GetAdjustedRealTime();  // in the run's time unit (ns)
            // Each benchmark has a single unnamed argument, so `args` is just the script count as
            // text. An iteration of 5,000 ns with "1000" is stored as 5 under
            // "perFrameDispatch/1000".
            const double count = std::stod(r.run_name.args);
            nsPerCall[r.run_name.function_name + "/" + r.run_name.args] = perIteration / count;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};
}  // namespace

int main(int argc, char** argv) {
    devlog::setStderr(false);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-8s %16s %16s %8s\n", "scripts", "engine ns/call", "plain ns/call", "ratio");
    // These texts form the map keys, so they must match the `Arg` values of both benchmarks; a
    // size registered there but not listed here gets no row.
    for (const char* n : {"1000", "10000"}) {
        const double engine = reporter.nsPerCall["perFrameDispatch/" + std::string(n)];
        const double plain = reporter.nsPerCall["plainVirtualLoop/" + std::string(n)];
        // Looking up a benchmark that did not run, for instance because of a command-line filter,
        // yields 0; the check then drops the row instead of dividing by zero.
        if (plain > 0) std::printf("%-8s %16.2f %16.2f %8.2f\n", n, engine, plain, engine / plain);
    }
    benchmark::Shutdown();
    return 0;
}

// Loading a generated 2,000-object scene (parse with lines, build objects, parts and scripts,
// apply fields, run creation and enable steps) against a plain JSON parse of the same text.
// The loader's goal is at most 3 times the plain parse.
#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/FieldCodec.hpp"
#include "platform/Log.hpp"
#include "platform/World.hpp"
#include "platform/level/LevelBuild.hpp"
#include "platform/level/LevelFile.hpp"

namespace {
class BenchMover : public Script {
  public:
    static constexpr std::string_view kindName = "BenchMover";
    static void describe(KindBuilder<BenchMover>& k) {
        k.field("speed", &BenchMover::speed);
        k.field("steps", &BenchMover::steps);
        k.field("direction", &BenchMover::direction);
        k.field("anchor", &BenchMover::anchor);
        k.field("label", &BenchMover::label);
    }
    float speed = 0;
    int steps = 0;
    Vec2 direction;
    Handle<SceneObject> anchor;
    std::string label;
};

// 200 groups of a parent and 9 children: 2,000 objects, each with a transform, a layer, a tag
// and one script with five fields (one of them a reference).
constexpr int kGroups = 200;
constexpr int kChildrenPerGroup = 9;

std::string objectText(int group, int index) {
    const std::string id = "g" + std::to_string(group) + "o" + std::to_string(index);
    return R"({"name": "Object )" + id + R"(", "id": ")" + id + R"(", "tag": "Untagged", "layer": 3,
      "position": [)" +
           std::to_string(index) + ", " + std::to_string(group) +
           R"(], "rotation": 15, "scale": [1, 1],
      "scripts": [{"kind": "BenchMover", "fields": {"speed": 2.5, "steps": 4, "direction": [1, 0],
                   "anchor": "g)" +
           std::to_string(group) + R"(o0", "label": "mover"}}])";
}

std::string generatedScene() {
    std::string text = "{\n  // generated\n  \"objects\": [\n";
    for (int g = 0; g < kGroups; ++g) {
        std::string parent = objectText(g, 0);
        parent += ", \"children\": [";
        for (int c = 1; c <= kChildrenPerGroup; ++c)
            parent += (c > 1 ? ",\n" : "\n") + objectText(g, c) + "}";
        text += (g > 0 ? ",\n" : "") + parent + "]}";
    }
    return text + "\n]}\n";
}

const std::string& sceneText() {
    static const std::string text = generatedScene();
    return text;
}

void PlainJsonParse(benchmark::State& state) {
    for (auto _ : state) {
        // Comments allowed, as level files have them.
        nlohmann::json parsed = nlohmann::json::parse(sceneText(), nullptr, true, true);
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(PlainJsonParse)->Unit(benchmark::kMillisecond);

void LoadScene(benchmark::State& state) {
    devlog::setStderr(false);
    kindOf<BenchMover>();
    World world;
    for (auto _ : state) {
        FaultList faults;
        auto file = LevelFile::parse(sceneText(), "bench.json", faults);
        auto roots =
            buildLevel(world, *file, {}, LevelShape::Scene, FaultPolicy::RefuseFaulty, faults);
        if (roots.size() != kGroups || !faults.empty())
            state.SkipWithError("the generated scene did not load");
        state.PauseTiming();
        for (SceneObject* r : roots) world.destroy(*r);
        world.runFrame(0.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(LoadScene)->Unit(benchmark::kMillisecond);

/// Prints the usual table and remembers each benchmark's time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) seconds[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> seconds;
};
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.seconds.count("PlainJsonParse") && reporter.seconds.count("LoadScene")) {
        const double ratio = reporter.seconds["LoadScene"] / reporter.seconds["PlainJsonParse"];
        std::cout << "scene bytes: " << sceneText().size()
                  << ", objects: " << kGroups * (1 + kChildrenPerGroup)
                  << "\nload / plain parse: " << ratio << " (goal <= 3.0)\n";
    }
    return 0;
}

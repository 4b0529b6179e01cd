// Loading level data against a plain JSON parse of the same text, in the same process (CPU
// time of the whole process). The loader's goal is at most 3 times the plain parse.
//   LoadScene       a generated 2,000-object scene: parse with lines, build objects, parts and
//                   scripts, apply fields, run creation and enable steps
//   LoadLevel/X     the shipped scene X from a standing start: the game assembled from the
//                   content folder (its modules, the scene list), then X loaded, as a run
//                   does before its first frame
//   ReloadLevel/X   X loaded again in the same game, as after a death
//   PlainParse/X    reading and parsing with nlohmann every JSON file the load of X reads:
//                   project.json, scenes.json, X's scene file and the templates, sheets,
//                   animator controllers and cutscenes it names, and the files those name
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/registration/GameSetup.hpp"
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

// ---- the shipped levels ---------------------------------------------------------------------

namespace fs = std::filesystem;

const fs::path& shippedContent() {
    static const fs::path folder = fs::path(TOLVAREN_SOURCE_DIR) / "content";
    return folder;
}

// The first scene of each level, and the menu.
const char* const kLevels[] = {"MainMenu", "Level 1", "Level 2", "Level 3", "Level 4", "Level 5"};

std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

nlohmann::json plainParse(const std::string& text) {
    // Comments allowed, as content files have them.
    return nlohmann::json::parse(text, nullptr, false, true);
}

/// The content files a value names: paths of JSON files ("art/hunter.json", "cutscenes/x.json"),
/// and templates by name ("Spear", {"template": "Hunter"}). Names, tags, layers and script
/// kinds that happen to match a template's name are not references.
void namedFiles(const nlohmann::json& value, const std::string& key, std::set<std::string>& out) {
    if (value.is_structured()) {
        for (auto it = value.begin(); it != value.end(); ++it)
            namedFiles(*it, value.is_object() ? it.key() : key, out);
        return;
    }
    if (!value.is_string() || key == "name" || key == "tag" || key == "layer" || key == "kind")
        return;
    const std::string& text = value.get_ref<const std::string&>();
    std::error_code ec;
    if (text.ends_with(".json") && fs::is_regular_file(shippedContent() / text, ec))
        out.insert(text);
    else if (!text.empty() && text.find('/') == std::string::npos &&
             fs::is_regular_file(shippedContent() / "templates" / (text + ".json"), ec))
        out.insert("templates/" + text + ".json");
}

/// Every JSON file the load of `scene` reads, found by following what each file names.
std::vector<std::string> filesOfLevel(const std::string& scene) {
    const nlohmann::json list = plainParse(fileText(shippedContent() / "scenes.json"));
    // The scene list names every scene's file; only the one of `scene` is followed.
    std::set<std::string> found{"project.json", "scenes.json", list["scenes"][scene]};
    std::vector<std::string> toRead{list["scenes"][scene]};
    while (!toRead.empty()) {
        const std::string file = toRead.back();
        toRead.pop_back();
        std::set<std::string> named;
        namedFiles(plainParse(fileText(shippedContent() / file)), "", named);
        for (const std::string& n : named)
            if (found.insert(n).second) toRead.push_back(n);
    }
    return {found.begin(), found.end()};
}

struct LevelFiles {
    std::vector<std::string> files;
    std::size_t bytes = 0;
};
std::map<std::string, LevelFiles>& levelFiles() {
    static std::map<std::string, LevelFiles> files;
    return files;
}

void PlainParseLevel(benchmark::State& state, const std::string& scene) {
    const LevelFiles& level = levelFiles()[scene];
    for (auto _ : state)
        for (const std::string& file : level.files) {
            nlohmann::json parsed = plainParse(fileText(shippedContent() / file));
            benchmark::DoNotOptimize(parsed);
        }
}

void LoadLevel(benchmark::State& state, const std::string& scene) {
    devlog::setStderr(false);
    for (auto _ : state) {
        std::unique_ptr<World> game = buildGame(shippedContent().string(), true);
        if (game == nullptr || !game->loadSceneNow(scene)) state.SkipWithError("no such scene");
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}

void ReloadLevel(benchmark::State& state, const std::string& scene) {
    devlog::setStderr(false);
    std::unique_ptr<World> game = buildGame(shippedContent().string(), true);
    if (game == nullptr || !game->loadSceneNow(scene)) state.SkipWithError("no such scene");
    for (auto _ : state) game->loadSceneNow(scene);
}

void registerLevelBenchmarks() {
    for (const char* scene : kLevels) {
        LevelFiles& level = levelFiles()[scene];
        level.files = filesOfLevel(scene);
        for (const std::string& file : level.files)
            level.bytes += fileText(shippedContent() / file).size();
        const std::string name = scene;
        benchmark::RegisterBenchmark(("PlainParse/" + name).c_str(), PlainParseLevel, name)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime();
        benchmark::RegisterBenchmark(("LoadLevel/" + name).c_str(), LoadLevel, name)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime();
        benchmark::RegisterBenchmark(("ReloadLevel/" + name).c_str(), ReloadLevel, name)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime();
    }
}

/// Prints the usual table and remembers each benchmark's CPU time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
                seconds[r.run_name.function_name] = r.GetAdjustedCPUTime();
    }
    std::map<std::string, double> seconds;
};

void printLevelTable(std::map<std::string, double>& ms) {
    std::cout << "\nshipped levels, CPU ms (goal: load <= 3.0 x plain parse)\n"
              << std::left << std::setw(10) << "scene" << std::right << std::setw(7) << "files"
              << std::setw(9) << "KiB" << std::setw(9) << "parse" << std::setw(9) << "load"
              << std::setw(8) << "ratio" << std::setw(9) << "reload" << std::setw(8) << "ratio"
              << "\n"
              << std::fixed << std::setprecision(2);
    for (const char* scene : kLevels) {
        const std::string name = scene;
        const double parse = ms["PlainParse/" + name];
        if (parse <= 0.0) continue;
        const LevelFiles& level = levelFiles()[name];
        std::cout << std::left << std::setw(10) << name << std::right << std::setw(7)
                  << level.files.size() << std::setw(9) << level.bytes / 1024.0 << std::setw(9)
                  << parse << std::setw(9) << ms["LoadLevel/" + name] << std::setw(8)
                  << ms["LoadLevel/" + name] / parse << std::setw(9) << ms["ReloadLevel/" + name]
                  << std::setw(8) << ms["ReloadLevel/" + name] / parse << "\n";
    }
}
}  // namespace

int main(int argc, char** argv) {
    registerLevelBenchmarks();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.seconds.count("PlainJsonParse") && reporter.seconds.count("LoadScene")) {
        const double ratio = reporter.seconds["LoadScene"] / reporter.seconds["PlainJsonParse"];
        std::cout << "scene bytes: " << sceneText().size()
                  << ", objects: " << kGroups * (1 + kChildrenPerGroup)
                  << "\nload / plain parse: " << ratio << " (goal <= 3.0)\n";
    }
    printLevelTable(reporter.seconds);
    return 0;
}

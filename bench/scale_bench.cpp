// How the game's frame and load grow with a level: levels of 100, 1,000 and 8,000 shipped
// hunters (the Hunter template, colliders and all) 3 m apart on a long ground, beside the Trial
// room's animal, camera, interface and props, loaded by name through the real load path from a
// copy of the content folder; next to a Box2D world in the same process holding the same bodies
// and colliders (read from the same level and template files), its kinematic bodies walking to
// and fro and casting one ray each per step. Headless, fixed 1/60 s frames; the development log
// is written as a headless run writes it, to a standard error that goes nowhere.
//
// Prints, after the Google Benchmark report: hunters, the game's and Box2D's median CPU time per
// frame (the whole process's: a sound thread counts), their ratio, how the game's frame grew from
// the size before, the load of the scene (CPU seconds, its first frame included) and the start of
// the game (checking the scenes).
//
//   scale_bench [--sizes=100,1000,8000] [google benchmark options]
// (or TOLVAREN_SCALE_SIZES=100,1000): a long load on a slow build can be left out.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/registration/GameSetup.hpp"
#include "bench/BenchSupport.hpp"
#include "platform/World.hpp"
#include "platform/level/ProjectLoader.hpp"
#include "platform/replay/Interaction.hpp"

namespace {
namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kApart = 3.0f;       // metres between neighbouring hunters
constexpr float kFirstHunter = 64;   // past the Trial room's east wall, out of the animal's sight
constexpr float kGroundPiece = 400;  // metres of ground per collider under the hunters
constexpr int kWarmUpFrames = 120;   // past the hunters' wait at the start: all are walking
constexpr int kFramesPerRepetition = 100;
constexpr int kRepetitions = 3;
// A load slower than this (CPU seconds) is not repeated: one figure is enough to see it.
constexpr double kRepeatLoadsBelow = 3.0;
// Box2D's side walks its kinematic bodies as the hunters patrol: at their patrol speed, turning
// as far from home as their patrol markers stand, and looking ahead as far as they see.
constexpr float kWalkSpeed = 1.5f;
constexpr float kWalkReach = 4.0f;
constexpr float kSightDistance = 9.0f;
constexpr float kSightHeight = 0.4f;

std::vector<int> sizes = {100, 1000, 8000};

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

json readJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in, nullptr, true, true);
}

std::string sceneName(int hunters) {
    return "Scale " + std::to_string(hunters);
}

// ---- the level ------------------------------------------------------------------------------

/// A copy of the shipped content in a temporary folder (the loader refuses links that lead out
/// of its content folder), to which the scale levels are added.
class ContentCopy {
  public:
    ContentCopy() {
        folder_ = fs::temp_directory_path() / ("tolvaren-scale-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::copy(fs::path(TOLVAREN_SOURCE_DIR) / "content", folder_, fs::copy_options::recursive);
    }
    ~ContentCopy() { fs::remove_all(folder_); }
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;
    [[nodiscard]] const fs::path& folder() const { return folder_; }

    /// Writes the level of `hunters` hunters and lists it among the shipped scenes (only it:
    /// the start of the game checks every listed scene).
    json addLevel(int hunters) const {
        json level = scaleLevel(hunters);
        std::ofstream(folder_ / "scenes" / "scale.json") << level.dump(1);
        json list = readJson(fs::path(TOLVAREN_SOURCE_DIR) / "content" / "scenes.json");
        list["scenes"][sceneName(hunters)] = "scenes/scale.json";
        std::ofstream(folder_ / "scenes.json") << list.dump(1);
        return level;
    }

  private:
    // The Trial room with its two hunters replaced by the row of hunters, where the room lists
    // them (before the animal: finding the animal passes them all), its ground carried on under
    // the row, and without the gate's watch over the two.
    [[nodiscard]] json scaleLevel(int hunters) const {
        json trial = readJson(folder_ / "scenes" / "trial.json");
        json objects = json::array();
        bool rowPlaced = false;
        for (const json& o : trial["objects"]) {
            if (o.value("name", "") == "Gate Area") continue;
            if (o.value("template", "") != "Hunter") {
                objects.push_back(o);
            } else if (!rowPlaced) {
                addRow(objects, hunters);
                rowPlaced = true;
            }
        }
        return {{"objects", objects}};
    }

    static void addRow(json& objects, int hunters) {
        const float end = kFirstHunter + kApart * static_cast<float>(hunters) + kWalkReach;
        for (float x = 52; x < end; x += kGroundPiece)
            objects.push_back({{"name", "Long Ground"},
                               {"layer", "Ground"},
                               {"tag", "Ground"},
                               {"position", {x + kGroundPiece / 2, -2}},
                               {"colliders", {{{"shape", "box"}, {"size", {kGroundPiece, 4}}}}}});
        for (int i = 0; i < hunters; ++i)
            objects.push_back({{"template", "Hunter"},
                               {"name", "Hunter " + std::to_string(i)},
                               {"position", {kFirstHunter + kApart * static_cast<float>(i), 0}}});
    }

    fs::path folder_;
};

const ContentCopy& content() {
    static const ContentCopy copy;
    return copy;
}

// ---- the game's side ------------------------------------------------------------------------

struct GameLevel {
    json file;  // the level as written
    std::unique_ptr<World> world;
    double startSeconds = 0;
    std::vector<double> loadSeconds;

    explicit GameLevel(int hunters) {
        file = content().addLevel(hunters);
        const double started = cpuSeconds();
        world = buildGame(content().folder().string(), true);
        if (!world) return;
        installInteraction(*world, {true, content().folder().string(), {}});
        startSeconds = cpuSeconds() - started;
        do {
            const double loading = cpuSeconds();
            if (!world->loadSceneNow(sceneName(hunters))) {
                world.reset();
                return;
            }
            world->runFrame(kFrame);  // the first-frame steps are part of arriving in a level
            loadSeconds.push_back(cpuSeconds() - loading);
        } while (loadSeconds.size() < kRepetitions && loadSeconds.back() < kRepeatLoadsBelow);
        for (int i = 0; i < kWarmUpFrames; ++i) world->runFrame(kFrame);
    }
};

// ---- straight Box2D -------------------------------------------------------------------------

b2Vec2 pairOf(const json& o, const char* key, b2Vec2 otherwise) {
    const auto found = o.find(key);
    if (found == o.end() || !found->is_array() || found->size() < 2) return otherwise;
    return {(*found)[0].get<float>(), (*found)[1].get<float>()};
}

/// The bodies and colliders a level file and the templates it places describe, as Box2D alone
/// would hold them: a collider joins the nearest body above it, else a static body of its own.
class RawLevel {
  public:
    RawLevel(const json& level, const fs::path& contentFolder, b2Vec2 gravity, float step)
        : world_(gravity), templates_(contentFolder / "templates"), step_(step) {
        for (const json& o : level["objects"]) add(o, {0, 0}, {1, 1}, nullptr);
    }

    void frame() {
        accumulator_ += kFrame;
        while (accumulator_ >= step_) {
            physicsStep();
            accumulator_ -= step_;
        }
    }

  private:
    struct Walker {
        b2Body* body;
        float home;
    };

    void physicsStep() {
        for (const Walker& w : walkers_) {
            b2Body& b = *w.body;
            const float x = b.GetPosition().x;
            float direction = b.GetLinearVelocity().x < 0 ? -1.0f : 1.0f;
            if (std::fabs(x - w.home) > kWalkReach && (x - w.home) * direction > 0) {
                direction = -direction;
                b.SetLinearVelocity({kWalkSpeed * direction, 0});
            }
            bench::ClosestHit sight;
            const b2Vec2 eye = b.GetPosition() + b2Vec2(0, kSightHeight);
            world_.RayCast(&sight, eye, eye + b2Vec2(kSightDistance * direction, 0));
        }
        world_.Step(step_, 8, 3);
    }

    const json& templateObject(const std::string& name) {
        auto& t = templateFiles_[name];
        if (t.is_null()) t = readJson(templates_ / (name + ".json"));
        return t["objects"][0];
    }

    void add(const json& o, b2Vec2 parentAt, b2Vec2 parentScale, b2Body* body) {
        if (!o.value("active", true)) return;
        const b2Vec2 local = pairOf(o, "position", {0, 0});
        const b2Vec2 at = parentAt + b2Vec2(local.x * parentScale.x, local.y * parentScale.y);
        const b2Vec2 own = pairOf(o, "scale", {1, 1});
        const b2Vec2 scale(own.x * parentScale.x, own.y * parentScale.y);
        if (o.contains("template")) {
            add(templateObject(o["template"].get<std::string>()), at, scale, body);
            return;
        }
        if (o.contains("body")) body = makeBody(o["body"], at);
        if (o.contains("colliders")) {
            b2Body* owner = body != nullptr ? body : makeStatic(at);
            for (const json& c : o["colliders"]) addCollider(*owner, c, at, scale);
        }
        for (const json& child : o.value("children", json::array())) add(child, at, scale, body);
    }

    b2Body* makeStatic(b2Vec2 at) {
        b2BodyDef def;
        def.position = at;
        return world_.CreateBody(&def);
    }

    b2Body* makeBody(const json& spec, b2Vec2 at) {
        b2BodyDef def;
        def.position = at;
        const std::string type = spec.value("type", "dynamic");
        def.type = type == "kinematic" ? b2_kinematicBody
                   : type == "static"  ? b2_staticBody
                                       : b2_dynamicBody;
        def.fixedRotation = spec.value("fixedRotation", false);
        def.gravityScale = spec.value("gravityScale", 1.0f);
        if (def.type == b2_kinematicBody) def.linearVelocity = {-kWalkSpeed, 0};
        b2Body* b = world_.CreateBody(&def);
        if (def.type == b2_kinematicBody) walkers_.push_back({b, at.x});
        return b;
    }

    static void addCollider(b2Body& body, const json& c, b2Vec2 objectAt, b2Vec2 scale) {
        const b2Vec2 offset = pairOf(c, "offset", {0, 0});
        const b2Vec2 centre =
            objectAt - body.GetPosition() + b2Vec2(offset.x * scale.x, offset.y * scale.y);
        b2PolygonShape box;
        b2CircleShape circle;
        b2FixtureDef fixture;
        if (c.value("shape", "box") == "circle") {
            circle.m_radius =
                c.value("radius", 0.5f) * std::max(std::fabs(scale.x), std::fabs(scale.y));
            circle.m_p = centre;
            fixture.shape = &circle;
        } else {
            const b2Vec2 size = pairOf(c, "size", {1, 1});
            box.SetAsBox(std::fabs(size.x * scale.x) / 2, std::fabs(size.y * scale.y) / 2, centre,
                         0);
            fixture.shape = &box;
        }
        fixture.isSensor = c.value("trigger", false);
        fixture.friction = c.value("friction", 0.4f);
        fixture.density = 1;
        body.CreateFixture(&fixture);
    }

    b2World world_;
    fs::path templates_;
    std::map<std::string, json> templateFiles_;
    std::vector<Walker> walkers_;
    float step_;
    float accumulator_ = 0;
};

// ---- the benchmarks ---------------------------------------------------------------------------

// One level of one size at a time, kept while both sides of that size run.
std::unique_ptr<GameLevel> game;
std::unique_ptr<RawLevel> raw;
int levelSize = 0;
std::map<int, double> startSeconds, loadSeconds;

void prepare(int hunters) {
    if (levelSize == hunters) return;
    game.reset();
    raw.reset();
    levelSize = hunters;
    game = std::make_unique<GameLevel>(hunters);
    if (!game->world) return;
    startSeconds[hunters] = game->startSeconds;
    std::vector<double> loads = game->loadSeconds;
    std::sort(loads.begin(), loads.end());
    loadSeconds[hunters] = loads[loads.size() / 2];
    FaultList faults;
    const ProjectSettings project =
        loadProjectSettings(content().folder() / "project.json", faults);
    raw = std::make_unique<RawLevel>(game->file, content().folder(),
                                     b2Vec2(project.gravity.x, project.gravity.y),
                                     project.physicsStep);
    for (int i = 0; i < kWarmUpFrames; ++i) raw->frame();
}

void gameFrame(benchmark::State& state) {
    prepare(static_cast<int>(state.range(0)));
    if (!game->world) {
        state.SkipWithError("the scale level did not load");
        return;
    }
    for (auto _ : state) game->world->runFrame(kFrame);
}

void rawBox2DFrame(benchmark::State& state) {
    prepare(static_cast<int>(state.range(0)));
    if (!raw) {
        state.SkipWithError("the scale level did not load");
        return;
    }
    for (auto _ : state) raw->frame();
}

void readSizes(const std::string& list) {
    sizes.clear();
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');)
        if (const int n = std::atoi(item.c_str()); n > 0) sizes.push_back(n);
}

// --sizes=... out of the arguments, before Google Benchmark reads them.
void takeSizes(int& argc, char** argv) {
    if (const char* env = std::getenv("TOLVAREN_SCALE_SIZES")) readSizes(env);
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--sizes=", 0) == 0)
            readSizes(a.substr(8));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
}

void printTable(bench::MedianReporter& reporter) {
    std::printf(
        "\nhunters 3 m apart, median CPU time per 1/60 s frame (goals: <= 3x raw, "
        "x10 hunters <= x11 the frame, 8,000 load < 1 s):\n");
    std::printf("%8s %10s %10s %7s %16s %10s %10s\n", "hunters", "game ms", "raw ms", "ratio",
                "growth", "load s", "start s");
    double before = 0;
    int beforeSize = 0;
    for (const int n : sizes) {
        const std::string size = std::to_string(n);
        const double g = reporter.medianCpu["gameFrame/" + size];
        const double r = reporter.medianCpu["rawBox2DFrame/" + size];
        if (g <= 0 || r <= 0) {
            std::printf("%8d did not load\n", n);
            continue;
        }
        char growth[32] = "";
        if (before > 0)
            std::snprintf(growth, sizeof growth, "x%.1f for x%.0f", g / before,
                          static_cast<double>(n) / beforeSize);
        std::printf("%8d %10.3f %10.3f %7.2f %16s %10.3f %10.3f\n", n, g, r, g / r, growth,
                    loadSeconds[n], startSeconds[n]);
        before = g;
        beforeSize = n;
    }
}
}  // namespace

int main(int argc, char** argv) {
    takeSizes(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The log is written as a headless run writes it; nobody reads it.
    const int nowhere = open("/dev/null", O_WRONLY);
    dup2(nowhere, STDERR_FILENO);
    for (const int n : sizes) {
        for (auto* run : {benchmark::RegisterBenchmark("gameFrame", gameFrame),
                          benchmark::RegisterBenchmark("rawBox2DFrame", rawBox2DFrame)})
            run->Arg(n)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(kFramesPerRepetition)
                ->Repetitions(kRepetitions)
                ->MeasureProcessCPUTime();
    }
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    game.reset();
    raw.reset();
    printTable(reporter);
    return 0;
}

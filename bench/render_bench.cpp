// Cost of drawing a 500-sprite scene headless (software renderer, 1280 x 720) next to the cost
// of the same frame's game logic (scripts moving every sprite, animators, the follow camera).
// Prints a table of milliseconds per frame after the Google Benchmark report.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/Log.hpp"
#include "platform/World.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/backends/Presentation.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/camera/FollowCamera.hpp"
#include "platform/render/RenderModule.hpp"
#include "platform/render/RenderParts.hpp"

namespace {
namespace fs = std::filesystem;
constexpr int kSprites = 500;
constexpr float kFrame = 1.0f / 60.0f;

class Drifter : public Script {
  public:
    static constexpr std::string_view kindName = "BenchDrifter";
    float phase = 0.0f;
    void onFrame() override {
        phase += world().deltaTime();
        const Vec3 p = object().localPosition();
        object().setLocalPosition(
            {p.x + 0.01f * std::cos(phase), p.y + 0.01f * std::sin(phase), 0});
        if (auto* a = object().getPart<Animator>())
            a->setFloat("Speed", std::fabs(std::cos(phase)));
    }
};

// A 4-frame 32 x 32 sheet and a two-state controller in a content folder of the benchmark's own.
fs::path writeContent() {
    const fs::path folder = fs::temp_directory_path() / "tolvaren_render_bench";
    fs::create_directories(folder / "art");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 128, 32, 32, SDL_PIXELFORMAT_RGBA32);
    for (int i = 0; i < 4; ++i) {
        const SDL_Rect r{i * 32, 0, 32, 32};
        SDL_FillRect(s, &r, SDL_MapRGBA(s->format, static_cast<Uint8>(60 * i), 180, 90, 255));
    }
    IMG_SavePNG(s, (folder / "art/bench.png").string().c_str());
    SDL_FreeSurface(s);
    nlohmann::json frames = nlohmann::json::array();
    for (int i = 0; i < 4; ++i)
        frames.push_back(
            {{"frame", {{"x", i * 32}, {"y", 0}, {"w", 32}, {"h", 32}}}, {"duration", 100}});
    std::ofstream(folder / "art/bench.json")
        << nlohmann::json{{"frames", frames},
                          {"meta",
                           {{"image", "bench.png"},
                            {"pixelsPerUnit", 64},
                            {"frameTags",
                             {{{"name", "idle"}, {"from", 0}, {"to", 1}},
                              {{"name", "run"}, {"from", 2}, {"to", 3}}}}}}}
               .dump();
    std::ofstream(folder / "bench_controller.json") << R"({
        "parameters": [{"name": "Speed", "type": "float"}],
        "states": [{"name": "Idle", "sheet": "art/bench.json", "tag": "idle"},
                   {"name": "Run", "sheet": "art/bench.json", "tag": "run"}],
        "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"param": "Speed", "greater": 0.5}]},
                        {"from": "Run", "to": "Idle", "conditions": [{"param": "Speed", "less": 0.5}]}]})";
    return folder;
}

struct Scene {
    World world;
    std::optional<HeadlessScreenshots> shots;
    RenderModule* render = nullptr;

    Scene() {
        const fs::path content = writeContent();
        addPresentation(world, content);
        shots.emplace(world, fs::temp_directory_path() / "tolvaren_render_bench_shots", 1 << 30,
                      1280, 720);
        render = world.module<RenderModule>();
        World::Construction batch(world);
        SceneObject& cam = world.createObject("Main Camera");
        cam.addPart<Camera>()->orthographicSize = 5.4f;
        SceneObject* first = nullptr;
        for (int i = 0; i < kSprites; ++i) {
            SceneObject& o = world.createObject("sprite " + std::to_string(i));
            o.setPosition(Vec2{-9.0f + 18.0f * static_cast<float>(i % 25) / 25,
                               -5.0f + 10.0f * static_cast<float>(i / 25) / 20});
            o.addPart<SpriteRenderer>()->sheet = "art/bench.json";
            o.addPart<Animator>()->controllerPath = "bench_controller.json";
            o.addScript<Drifter>()->phase = static_cast<float>(i);
            if (first == nullptr) first = &o;
        }
        auto* rig = cam.addPart<FollowCamera>();
        rig->target = first;
        rig->damping = {0.3f, 0.3f};
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void gameLogicFrame(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) s.world.runFrame(kFrame);  // nothing asked to be drawn
}

void renderFrame(benchmark::State& state) {
    Scene& s = scene();
    s.world.runFrame(kFrame);
    for (auto _ : state) s.render->drawFrame(s.world);
}

void wholeFrameWithScreenshot(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        s.render->drawNextFrame();
        s.world.runFrame(kFrame);
    }
}

BENCHMARK(gameLogicFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(renderFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(wholeFrameWithScreenshot)->Unit(benchmark::kMillisecond);

class TableReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> msPerFrame;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) msPerFrame[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};
}  // namespace

int main(int argc, char** argv) {
    devlog::setStderr(false);
    benchmark::Initialize(&argc, argv);
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double logic = reporter.msPerFrame["gameLogicFrame"];
    const double render = reporter.msPerFrame["renderFrame"];
    std::printf("\n%d sprites, 1280 x 720 software rendering\n", kSprites);
    std::printf("%-28s %10.3f ms\n", "game logic per frame", logic);
    std::printf("%-28s %10.3f ms\n", "rendering per frame", render);
    std::printf("%-28s %10.3f ms\n", "whole frame with drawing",
                reporter.msPerFrame["wholeFrameWithScreenshot"]);
    if (logic > 0) std::printf("%-28s %10.2f\n", "rendering / logic", render / logic);
    benchmark::Shutdown();
    return 0;
}

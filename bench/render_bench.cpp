// Cost of drawing a 500-sprite scene headless (software renderer, 1280 x 720) next to the cost
// of the same frame's game logic (scripts moving every sprite, animators, the follow camera);
// of drawing a long level full of terrain pieces as the camera runs along it, against the
// same pieces as flat shapes and with the whole level in view; and of 500, 2,000 and 8,000
// animated sprites drawn by the render module beside a plain SDL2 loop drawing each with
// SDL_RenderCopyF on the same kind of renderer, for the software renderer and, where SDL's
// offscreen video driver finds one, a GL renderer. Prints tables of milliseconds per frame after
// the Google Benchmark report (medians over --benchmark_repetitions).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Log.hpp"
#include "platform/World.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/backends/Presentation.hpp"
#include "platform/backends/SdlRenderer.hpp"
#include "platform/backends/Window.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/camera/FollowCamera.hpp"
#include "platform/render/RenderModule.hpp"
#include "platform/render/RenderParts.hpp"

namespace {
namespace fs = std::filesystem;
// Scene lays these out 25 to a row, and its row spacing assumes 20 rows, so 500 exactly fills the
// grid; a larger count would run on past the top of it.
constexpr int kSprites = 500;
constexpr float kFrame = 1.0f / 60.0f;

// Gives each sprite script, transform and animator work on every frame. The phase gains one radian
// a second and each step is 0.01 units long, so at 60 frames a second a sprite moves 0.6 units a
// second around a circle of about 0.6 units radius and never wanders off.
class Drifter : public Script {
  public:
    static constexpr std::string_view kindName = "BenchDrifter";
    float phase = 0.0f;
    void onFrame() override {
        phase += world().deltaTime();
        const Vec3 p = object().localPosition();
        object().setLocalPosition(
            {p.x + 0.01f * std::cos(phase), p.y + 0.01f * std::sin(phase), 0});
        // Speed swings between 0 and 1 and passes 0.5 four times in each turn of the phase, which
        // makes the controller switch between Idle and Run again and again.
        if (auto* a = object().getPart<Animator>())
            a->setFloat("Speed", std::fabs(std::cos(phase)));
    }
};

// A terrain sheet with the shipped sheets' tile sizes (so as many quads), each tile one colour.
void writeTerrainSheet(const fs::path& folder) {
    struct Tile {
        const char* tag;
        int x, y, w, h;
        float pivotX, pivotY;
    };
    // Each row holds the tag, the pixel rectangle and the pivot as a fraction of the tile. The
    // rectangles must not overlap and must stay inside the 1024 x 512 surface made below.
    const Tile tiles[] = {
        {"top", 0, 0, 512, 56, 0, 0.75f},          {"capLeft", 520, 0, 64, 72, 0.19f, 0.8f},
        {"capRight", 590, 0, 64, 72, 0.81f, 0.8f}, {"body", 0, 80, 256, 256, 0, 1},
        {"sideLeft", 264, 80, 40, 256, 0, 1},      {"sideRight", 312, 80, 40, 256, 1, 1},
        {"under", 360, 80, 256, 48, 0, 0.62f},     {"underLeft", 360, 136, 96, 48, 0, 0.62f},
        {"underRight", 464, 136, 96, 48, 1, 0.62f}};
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1024, 512, 32, SDL_PIXELFORMAT_RGBA32);
    nlohmann::json frames = nlohmann::json::array(), tags = nlohmann::json::array();
    for (const Tile& t : tiles) {
        const SDL_Rect r{t.x, t.y, t.w, t.h};
        // The red value comes from the tile's x and has to fit a byte: the largest x, 590, gives
        // 147.
        SDL_FillRect(s, &r, SDL_MapRGBA(s->format, static_cast<Uint8>(t.x / 4), 120, 80, 255));
        // The tag goes in before its frame, while frames.size() is still the index that frame will
        // get: "top" spans 0 to 0, "capLeft" 1 to 1.
        tags.push_back({{"name", t.tag}, {"from", frames.size()}, {"to", frames.size()}});
        frames.push_back({{"frame", {{"x", t.x}, {"y", t.y}, {"w", t.w}, {"h", t.h}}},
                          {"duration", 100},
                          {"pivot", {{"x", t.pivotX}, {"y", t.pivotY}}}});
    }
    // The art folder must exist by now; writeContent creates it before calling here.
    IMG_SavePNG(s, (folder / "art/terrain_dawnForest.png").string().c_str());
    SDL_FreeSurface(s);
    std::ofstream(folder / "art/terrain_dawnForest.json") << nlohmann::json{
        {"frames", frames},
        {"meta",
         {{"image", "terrain_dawnForest.png"},
          {"pixelsPerUnit", 64},
          {"frameTags", tags}}}}.dump();
}

// A 4-frame 32 x 32 sheet and a two-state controller in a content folder of the benchmark's own.
fs::path writeContent() {
    // The folder name is fixed, so each run writes over the files of the one before instead of
    // piling up new ones.
    const fs::path folder = fs::temp_directory_path() / "tolvaren_render_bench";
    fs::create_directories(folder / "art");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 128, 32, 32, SDL_PIXELFORMAT_RGBA32);
    for (int i = 0; i < 4; ++i) {
        const SDL_Rect r{i * 32, 0, 32, 32};
        // The four frames differ only in red: 0, 60, 120 and 180.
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
    writeTerrainSheet(folder);
    // The two thresholds meet at 0.5 and both comparisons are strict, so a Speed of exactly 0.5
    // leaves the state as it is.
    std::ofstream(folder / "bench_controller.json") << R"({
        "parameters": [{"name": "Speed", "type": "float"}],
        "states": [{"name": "Idle", "sheet": "art/bench.json", "tag": "idle"},
                   {"name": "Run", "sheet": "art/bench.json", "tag": "run"}],
        "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"param": "Speed", "greater": 0.5}]},
                        {"from": "Run", "to": "Idle", "conditions": [{"param": "Speed", "less": 0.5}]}]})";
    return folder;
}

// The bench's content, drawn into a 720p offscreen picture that is never written out.
RenderModule* presentOffscreen(World& world, std::optional<HeadlessScreenshots>& shots) {
    // The screenshots object is built inside the caller's optional, so it lives on after this
    // function returns; the returned module still belongs to the world.
    addPresentation(world, writeContent());
    shots.emplace(world, fs::temp_directory_path() / "tolvaren_render_bench_shots", 1 << 30, 1280,
                  720);
    return world.module<RenderModule>();
}

// The world is declared before the screenshots that are built on it, so it is constructed first
// and destroyed last. The render pointer is only borrowed from the world.
struct Scene {
    World world;
    std::optional<HeadlessScreenshots> shots;
    RenderModule* render = nullptr;

    Scene() {
        render = presentOffscreen(world, shots);
        // The batch stays open until the constructor returns, so the sprites, their parts and the
        // camera rig are all set up within it.
        World::Construction batch(world);
        SceneObject& cam = world.createObject("Main Camera");
        // Half the height of the view: 10.8 units high and 19.2 wide at 16:9, enough to hold the
        // whole grid, whose sprite positions run from -9 to 8.28 and from -5 to 4.5.
        cam.addPart<Camera>()->orthographicSize = 5.4f;
        SceneObject* first = nullptr;
        for (int i = 0; i < kSprites; ++i) {
            SceneObject& o = world.createObject("sprite " + std::to_string(i));
            // The remainder picks the column and the whole-number division the row: sprite 30 is
            // column 5 of row 1, at (-5.4, -4.5).
            o.setPosition(Vec2{-9.0f + 18.0f * static_cast<float>(i % 25) / 25,
                               -5.0f + 10.0f * static_cast<float>(i / 25) / 20});
            o.addPart<SpriteRenderer>()->sheet = "art/bench.json";
            o.addPart<Animator>()->controllerPath = "bench_controller.json";
            // A different starting phase for each sprite keeps them from moving in step, so on a
            // given frame some animators idle while others run.
            o.addScript<Drifter>()->phase = static_cast<float>(i);
            if (first == nullptr) first = &o;
        }
        auto* rig = cam.addPart<FollowCamera>();
        rig->target = first;
        rig->damping = {0.3f, 0.3f};
    }
};

// Built on the first call and shared by the three sprite benchmarks, so each goes on from the
// state the last one left. They call it ahead of their timed loops, which keeps the building out
// of the figures.
Scene& scene() {
    static Scene s;
    return s;
}

// A level 1200 units long: stretches of ground 20 units wide with 3-unit pits between them,
// a step on each, a ledge over each pit and a thin stone over each stretch; 208 pieces.
constexpr int kStretches = 52;
// Ground and pit together: 52 stretches of 23 units make 1196, the length at which drawAt wraps
// and which main prints.
constexpr float kStretch = 23.0f;

// The same layout built either from terrain parts or from flat shapes, so that the two costs can
// be compared. Its world is never stepped: drawAt only moves the camera and draws, which leaves
// game logic out of the time.
struct TerrainLevel {
    World world;
    std::optional<HeadlessScreenshots> shots;
    RenderModule* render = nullptr;
    SceneObject* camera = nullptr;
    int pieces = 0;

    explicit TerrainLevel(bool asShapes) {
        render = presentOffscreen(world, shots);
        World::Construction batch(world);
        camera = &world.createObject("Main Camera");
        camera->addPart<Camera>()->orthographicSize = 5.5f;
        for (int i = 0; i < kStretches; ++i) {
            const float x = kStretch * static_cast<float>(i);
            // Positions are centres. The ground spans x to x + 20 with its top at height 0, and
            // the step rests on it from 0 to 1.5.
            piece({x + 10, -2}, {20, 4}, asShapes);
            piece({x + 3, 0.75f}, {2, 1.5f}, asShapes);
            // Reaches from x + 19.5 to x + 23.5, half a unit past the pit on either side.
            piece({x + 21.5f, 2.25f}, {4, 0.5f}, asShapes);
            piece({x + 12, 1.6f}, {3, 0.3f}, asShapes);
        }
    }

    void piece(Vec2 at, Vec2 size, bool asShape) {
        SceneObject& o = world.createObject("piece " + std::to_string(pieces++));
        o.setPosition(at);
        if (!asShape) {
            auto* t = o.addPart<TerrainRenderer>();
            t->size = size;
            // Splits the pieces by height: the ledge (0.5) and the stone (0.3) float, the ground
            // (4) and the step (1.5) do not.
            t->floating = size.y <= 1;
            return;
        }
        // The form the levels drew ground in before: the fill and a strip of grass on top.
        auto* s = o.addPart<ShapeRenderer>();
        s->shapes.push_back({Shape::Kind::Rect, {}, {0, 0}, size, {0.29f, 0.2f, 0.14f, 1}});
        // The strip's centre sits 0.15 below the piece's top edge, so its upper side is flush with
        // it: on the 4-unit ground it covers 1.7 to 2 above the centre. On the 0.3-unit stone it
        // covers the whole fill.
        s->shapes.push_back({Shape::Kind::Rect,
                             {},
                             {0, size.y / 2 - 0.15f},
                             {size.x, 0.3f},
                             {0.37f, 0.56f, 0.2f, 1}});
    }

    /// Draws one frame with the camera `step` frames along the level, looping over it.
    void drawAt(long step, float cameraSize) {
        const float length = kStretch * kStretches;
        // Set on each call because two benchmarks with different zooms share the terrain level.
        camera->getPart<Camera>()->orthographicSize = cameraSize;
        // The camera moves 0.2 units a step, so it is back at the start after 5980 steps.
        camera->setPosition(Vec2{std::fmod(0.2f * static_cast<float>(step), length), 1.5f});
        render->drawFrame(world);
    }
};

// Shared by both terrain benchmarks and by main, which reads its piece count.
TerrainLevel& terrainLevel() {
    static TerrainLevel level(false);
    return level;
}
TerrainLevel& shapeLevel() {
    static TerrainLevel level(true);
    return level;
}

// The library may call this several times with different iteration counts; the step starts at 0
// each time, so each run sets out from the level's left end.
void terrainLevelFrame(benchmark::State& state) {
    long step = 0;
    for (auto _ : state) terrainLevel().drawAt(step++, 5.5f);
}

void shapeLevelFrame(benchmark::State& state) {
    long step = 0;
    for (auto _ : state) shapeLevel().drawAt(step++, 5.5f);
}

// The whole level in view (about a pixel a unit): every piece drawn, its tiles far below a
// pixel each.
void terrainLevelAllInView(benchmark::State& state) {
    // Step 3000 puts the camera at x = 600, near the middle. A half height of 360 shows 1280 units
    // across, from -40 to 1240, which takes in the whole level.
    for (auto _ : state) terrainLevel().drawAt(3000, 360.0f);
}

void gameLogicFrame(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) s.world.runFrame(kFrame);  // nothing asked to be drawn
}

void renderFrame(benchmark::State& state) {
    Scene& s = scene();
    // One frame of logic first, so the sprites have been through a frame even when this benchmark
    // is run alone. After that the world stands still and each pass draws the same scene.
    s.world.runFrame(kFrame);
    for (auto _ : state) s.render->drawFrame(s.world);
}

void wholeFrameWithScreenshot(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        // The request has to come before runFrame, which then does the logic and the drawing in
        // one call.
        s.render->drawNextFrame();
        s.world.runFrame(kFrame);
    }
}

// main looks the results up by these function names, so renaming one means changing its key there
// too. The millisecond unit is also what makes the stored times milliseconds.
BENCHMARK(gameLogicFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(renderFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(wholeFrameWithScreenshot)->Unit(benchmark::kMillisecond);
BENCHMARK(terrainLevelFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(shapeLevelFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(terrainLevelAllInView)->Unit(benchmark::kMillisecond);

// ---- animated sprites beside a plain SDL2 loop ---------------------------------------------
constexpr std::array<int, 3> kFieldSizes{500, 2000, 8000};
constexpr int kFieldWidth = 1280, kFieldHeight = 720;
constexpr float kFieldCameraSize = 5.4f;

enum class Target { Software, Gl };

const char* targetName(Target t) {
    return t == Target::Software ? "software" : "gl";
}

// SDL's offscreen video driver opens windows with no display, on Mesa's GL where it has one.
// Its llvmpipe draws on the calling thread unless told otherwise: the CPU time is then the
// drawing's own, not that of idle workers of every core.
std::unique_ptr<Window> glWindow() {
    setenv("LP_NUM_THREADS", "0", 0);
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    try {
        auto window = std::make_unique<Window>("render bench", kFieldWidth, kFieldHeight);
        SDL_RendererInfo info{};
        auto& sdl = static_cast<SdlRenderer&>(window->renderer());
        if (SDL_GetRendererInfo(sdl.sdl(), &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE))
            return nullptr;
        return window;
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

// `count` animated sprites of one sheet spread over the view, drawn by a render module into
// the target; the plain loop draws the same frames at the same rectangles with a renderer of
// the same kind and a texture of the same picture.
struct SpriteField {
    World world;
    std::optional<HeadlessScreenshots> shots;
    std::unique_ptr<Window> window;
    RenderModule* render = nullptr;
    SDL_Renderer* sdl = nullptr;
    SDL_Texture* sheet = nullptr;
    std::vector<SceneObject*> sprites;

    SpriteField(Target target, int count) {
        const fs::path content = writeContent();
        addPresentation(world, content);
        if (target == Target::Gl) {
            window = glWindow();
            if (window == nullptr) return;
            render = &addWindowRendering(world, *window);
        } else {
            shots.emplace(world, fs::temp_directory_path() / "tolvaren_render_bench_shots", 1 << 30,
                          kFieldWidth, kFieldHeight);
            render = world.module<RenderModule>();
        }
        render->setDrawEveryFrame(false);
        sdl = static_cast<SdlRenderer&>(render->renderer()).sdl();
        sheet = IMG_LoadTexture(sdl, (content / "art/bench.png").string().c_str());
        SDL_SetTextureBlendMode(sheet, SDL_BLENDMODE_BLEND);
        build(count);
        world.runFrame(kFrame);
    }
    ~SpriteField() {
        if (sheet != nullptr) SDL_DestroyTexture(sheet);
    }
    SpriteField(const SpriteField&) = delete;
    SpriteField& operator=(const SpriteField&) = delete;

    void build(int count) {
        World::Construction batch(world);
        world.createObject("Main Camera").addPart<Camera>()->orthographicSize = kFieldCameraSize;
        const int columns = static_cast<int>(std::lround(std::sqrt(count * 1.8f)));
        const int rows = (count + columns - 1) / columns;
        for (int i = 0; i < count; ++i) {
            SceneObject& o = world.createObject("sprite " + std::to_string(i));
            o.setPosition(Vec2{-9.0f + 18.0f * static_cast<float>(i % columns) / columns,
                               -5.0f + 10.0f * static_cast<float>(i / columns) / rows});
            o.addPart<SpriteRenderer>()->sheet = "art/bench.json";
            o.addPart<Animator>()->controllerPath = "bench_controller.json";
            o.addScript<Drifter>()->phase = static_cast<float>(i);
            sprites.push_back(&o);
        }
    }

    [[nodiscard]] bool ready() const { return render != nullptr && sheet != nullptr; }

    /// The game's frame (scripts, animators), untimed, then its drawing.
    void drawBatched(benchmark::State& state) {
        state.PauseTiming();
        world.runFrame(kFrame);
        state.ResumeTiming();
        render->drawFrame(world);
    }

    /// Where the render module puts each sprite now, and the frame it shows.
    struct Placed {
        SDL_Rect frame;
        SDL_FRect at;
    };
    [[nodiscard]] std::vector<Placed> placed() const {
        const ScreenRect view = render->renderer().view();
        const float pixelsPerUnit = view.h / (2 * kFieldCameraSize);
        const float size = 32.0f / 64.0f * pixelsPerUnit;
        std::vector<Placed> out;
        for (const SceneObject* o : sprites) {
            const Vec2 p = o->position().xy();
            const float x = view.x + view.w / 2 + p.x * pixelsPerUnit;
            const float y = view.y + view.h / 2 - p.y * pixelsPerUnit;
            const int frame = o->getPart<SpriteRenderer>()->frame;
            out.push_back({{frame * 32, 0, 32, 32}, {x - size / 2, y - size / 2, size, size}});
        }
        return out;
    }

    /// The plain loop: clear, one SDL_RenderCopyF a sprite, present; frames step as the
    /// animation's would.
    void drawRaw(const std::vector<Placed>& sprites, long step) {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        const int shift = static_cast<int>(step / 6 % 2) * 32;
        for (const Placed& s : sprites) {
            SDL_Rect frame = s.frame;
            frame.x = (frame.x / 64) * 64 + (frame.x + shift) % 64;
            SDL_RenderCopyF(sdl, sheet, &frame, &s.at);
        }
        if (window != nullptr)
            SDL_RenderPresent(sdl);
        else
            SDL_RenderFlush(sdl);
    }
};

// The plain loop and the render module each get a renderer of their own: a GL driver's state
// left by one run would otherwise weigh on the next.
enum class Drawer { Plain, Module };

SpriteField* spriteField(Target target, int count, Drawer drawer) {
    static std::map<std::tuple<Target, int, Drawer>, std::unique_ptr<SpriteField>> fields;
    auto& field = fields[{target, count, drawer}];
    if (field == nullptr) field = std::make_unique<SpriteField>(target, count);
    return field->ready() ? field.get() : nullptr;
}

void spritesBatched(benchmark::State& state, Target target, int count) {
    SpriteField* field = spriteField(target, count, Drawer::Module);
    if (field == nullptr) return state.SkipWithError("no such renderer here");
    for (auto _ : state) field->drawBatched(state);
}

void spritesRaw(benchmark::State& state, Target target, int count) {
    SpriteField* field = spriteField(target, count, Drawer::Plain);
    if (field == nullptr) return state.SkipWithError("no such renderer here");
    const auto sprites = field->placed();
    long step = 0;
    for (auto _ : state) field->drawRaw(sprites, step++);
}

std::string fieldRun(const char* kind, Target target, int count) {
    return std::string(kind) + "/" + targetName(target) + "/" + std::to_string(count);
}

void registerSpriteFields() {
    for (const Target target : {Target::Software, Target::Gl})
        for (const int count : kFieldSizes) {
            benchmark::RegisterBenchmark(fieldRun("spritesRaw", target, count).c_str(), spritesRaw,
                                         target, count)
                ->Unit(benchmark::kMillisecond)
                ->MeasureProcessCPUTime();
            benchmark::RegisterBenchmark(fieldRun("spritesBatched", target, count).c_str(),
                                         spritesBatched, target, count)
                ->Unit(benchmark::kMillisecond)
                ->MeasureProcessCPUTime();
        }
}

// Medians over the repetitions of each run (the report's own median where it gives only
// aggregates): real time, and CPU time of the whole process.
class TableReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> msPerFrame, cpuMsPerFrame;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const std::string name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate) {
                if (r.aggregate_name != "median") continue;
                msPerFrame[name] = r.GetAdjustedRealTime();
                cpuMsPerFrame[name] = r.GetAdjustedCPUTime();
                continue;
            }
            real_[name].push_back(r.GetAdjustedRealTime());
            cpu_[name].push_back(r.GetAdjustedCPUTime());
            msPerFrame[name] = median(real_[name]);
            cpuMsPerFrame[name] = median(cpu_[name]);
        }
        ConsoleReporter::ReportRuns(runs);
    }

  private:
    static double median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    std::map<std::string, std::vector<double>> real_, cpu_;
};

void printSpriteFields(TableReporter& reporter) {
    for (const Target target : {Target::Software, Target::Gl}) {
        const SpriteField* any = spriteField(target, kFieldSizes.front(), Drawer::Module);
        SDL_RendererInfo info{};
        if (any == nullptr || SDL_GetRendererInfo(any->sdl, &info) != 0) {
            std::printf("\nanimated sprites, %s: no such renderer here\n", targetName(target));
            continue;
        }
        std::printf("\nanimated sprites, %d x %d, SDL renderer \"%s\", CPU ms per frame\n",
                    kFieldWidth, kFieldHeight, info.name);
        std::printf("%8s %14s %14s %8s\n", "sprites", "SDL_RenderCopyF", "render module", "ratio");
        for (const int count : kFieldSizes) {
            const double raw = reporter.cpuMsPerFrame[fieldRun("spritesRaw", target, count)];
            const double ours = reporter.cpuMsPerFrame[fieldRun("spritesBatched", target, count)];
            std::printf("%8d %14.3f %14.3f %8.2f\n", count, raw, ours, raw > 0 ? ours / raw : 0.0);
        }
    }
}
}  // namespace

int main(int argc, char** argv) {
    devlog::setStderr(false);
    benchmark::Initialize(&argc, argv);
    registerSpriteFields();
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
    std::printf("\n%d terrain pieces along %.0f units, 1280 x 720 software rendering\n",
                terrainLevel().pieces, kStretch * kStretches);
    std::printf("%-28s %10.3f ms\n", "terrain, running along",
                reporter.msPerFrame["terrainLevelFrame"]);
    std::printf("%-28s %10.3f ms\n", "flat shapes, the same",
                reporter.msPerFrame["shapeLevelFrame"]);
    std::printf("%-28s %10.3f ms\n", "terrain, all in view",
                reporter.msPerFrame["terrainLevelAllInView"]);
    printSpriteFields(reporter);
    benchmark::Shutdown();
    return 0;
}

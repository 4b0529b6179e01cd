// Terrain as the player sees it: the fixture scene with every style (tests/render/fixtures)
// built with the shipped content and art, drawn at the game's screenshot size, and the
// pictures compared with and without the terrain drawn. Level data faults name file and line.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Log.hpp"
#include "platform/World.hpp"
#include "platform/animation/AnimationModule.hpp"
#include "platform/backends/Presentation.hpp"
#include "platform/backends/SdlRenderer.hpp"
#include "platform/level/LevelBuild.hpp"
#include "platform/level/LevelContent.hpp"
#include "platform/level/LevelFile.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/PhysicsReaders.hpp"
#include "platform/render/RenderModule.hpp"
#include "platform/render/RenderParts.hpp"

namespace {
namespace fs = std::filesystem;

const fs::path kContent = fs::path(TOLVAREN_SOURCE_DIR) / "content";
const fs::path kFixture =
    fs::path(TOLVAREN_SOURCE_DIR) / "tests/render/fixtures/terrain_styles.json";
constexpr int kWidth = 1280, kHeight = 720;
// The fixture's panels, one per style, this far apart; each panel's camera sits at its x + 1.5.
constexpr float kPanelSpacing = 80.0f;
constexpr float kCameraX = 1.5f, kCameraY = 1.5f, kCameraSize = 5.5f;

struct Colour {
    float r = 0, g = 0, b = 0;
    [[nodiscard]] float luminance() const { return 0.3f * r + 0.59f * g + 0.11f * b; }
    [[nodiscard]] float distance(const Colour& o) const {
        return std::fabs(r - o.r) + std::fabs(g - o.g) + std::fabs(b - o.b);
    }
};

/// A drawn frame, read at world positions counted from the origin of the panel it shows.
class Picture {
  public:
    explicit Picture(SDL_Surface* surface) : surface_(surface) {}
    ~Picture() { SDL_FreeSurface(surface_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    /// Mean colour over the box [x0, x1] x [y0, y1].
    [[nodiscard]] Colour mean(float x0, float y0, float x1, float y1) const {
        Colour sum;
        int n = 0;
        forEachPixel(x0, y0, x1, y1, [&](int px, int py) {
            const Colour c = at(px, py);
            sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
            ++n;
        });
        return n == 0 ? sum : Colour{sum.r / n, sum.g / n, sum.b / n};
    }
    /// Share of the box's pixels that differ from `other`'s.
    [[nodiscard]] float changedShare(const Picture& other, float x0, float y0, float x1,
                                     float y1) const {
        int changed = 0, n = 0;
        forEachPixel(x0, y0, x1, y1, [&](int px, int py) {
            changed += at(px, py).distance(other.at(px, py)) > 0.06f ? 1 : 0;
            ++n;
        });
        return n == 0 ? 0.0f : static_cast<float>(changed) / static_cast<float>(n);
    }

  private:
    [[nodiscard]] Colour at(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    template <class F>
    void forEachPixel(float x0, float y0, float x1, float y1, F each) const {
        const float perUnit = kHeight / (2 * kCameraSize);
        const auto px = [&](float x) {
            return static_cast<int>(std::lround(kWidth / 2.0f + (x - kCameraX) * perUnit));
        };
        const auto py = [&](float y) {
            return static_cast<int>(std::lround(kHeight / 2.0f - (y - kCameraY) * perUnit));
        };
        for (int y = std::max(0, py(y1)); y < std::min(kHeight, py(y0)); ++y)
            for (int x = std::max(0, px(x0)); x < std::min(kWidth, px(x1)); ++x) each(x, y);
    }

    SDL_Surface* surface_;
};

class TerrainScene : public ::testing::Test {
  protected:
    void SetUp() override {
        devlog::setStderr(false);
        FaultList faults;
        content = LevelContent::open(kContent, faults);
        ASSERT_TRUE(faults.empty()) << faults.front();
        world = std::make_unique<World>(content->settings().worldOptions());
        registerPhysicsPartReaders();
        world->addModule(std::make_unique<Physics>(content->settings()));
        addPresentation(*world, kContent);
        renderer = std::make_unique<OffscreenRenderer>(kWidth, kHeight);
        module = &world->addModule(
            std::make_unique<RenderModule>(*renderer, *world->module<AnimationModule>()->assets()));
    }
    void TearDown() override { devlog::setStderr(true); }

    FaultList build(const std::string& text, const std::string& name) {
        FaultList faults;
        if (auto file = LevelFile::parse(text, name, faults))
            buildLevel(*world, *file, content->context(), LevelShape::Scene,
                       FaultPolicy::RefuseFaulty, faults);
        return faults;
    }
    void buildFixture() {
        FaultList faults;
        auto file = LevelFile::read(kFixture, "terrain_styles.json", faults);
        ASSERT_NE(file, nullptr);
        buildLevel(*world, *file, content->context(), LevelShape::Scene, FaultPolicy::RefuseFaulty,
                   faults);
        ASSERT_TRUE(faults.empty()) << faults.front();
    }

    /// The panel at `panelX` drawn, with the terrain or without it; kept in the folder
    /// TOLVAREN_TERRAIN_SHOTS names, if any, as `keepAs`.
    std::unique_ptr<Picture> shoot(float panelX, bool terrain, const std::string& keepAs = "") {
        world->find("Main Camera")->setPosition({panelX + kCameraX, kCameraY, -10});
        for (SceneObject* o : world->allObjects())
            if (auto* t = o->getPart<TerrainRenderer>()) t->enabled = terrain;
        module->drawNextFrame();
        world->runFrame(1.0f / 60.0f);
        // One file per test: CTest runs them side by side.
        const fs::path png =
            fs::temp_directory_path() /
            ("tolvaren_terrain_" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png");
        EXPECT_TRUE(renderer->savePng(png));
        if (const char* keep = std::getenv("TOLVAREN_TERRAIN_SHOTS"); keep && !keepAs.empty())
            fs::copy_file(png, fs::path(keep) / keepAs, fs::copy_options::overwrite_existing);
        SDL_Surface* loaded = IMG_Load(png.string().c_str());
        EXPECT_NE(loaded, nullptr);
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        return std::make_unique<Picture>(rgba);
    }

    std::shared_ptr<LevelContent> content;
    std::unique_ptr<World> world;
    std::unique_ptr<OffscreenRenderer> renderer;
    RenderModule* module = nullptr;
};
}  // namespace

// In every style, on the fixture's panel: the west ground spans x -11..1 (top y = 0), the pit
// 1..4 with its floor's top at -3, the east ground 4..14, a ledge at -0.5..3.5 over y 2..2.5.
TEST_F(TerrainScene, EveryStyleReadsAsGroundWithAPitALedgeAndATopLayer) {
    buildFixture();
    for (std::size_t i = 0; i < kTerrainStyles.size(); ++i) {
        SCOPED_TRACE(std::string(kTerrainStyles[i]));
        const float panel = kPanelSpacing * static_cast<float>(i);
        const auto with = shoot(panel, true, "terrain-" + std::string(kTerrainStyles[i]) + ".png");
        const auto without = shoot(panel, false);
        // Tufts, drifts or pebbles rise a little above the top, and nothing higher.
        EXPECT_GT(with->changedShare(*without, -6.5f, 0.03f, -4.5f, 0.16f), 0.1f);
        EXPECT_EQ(with->changedShare(*without, -6.5f, 0.5f, -4.5f, 0.8f), 0.0f);
        // The pit between the grounds is a hole: what lies behind shows through it.
        EXPECT_EQ(with->changedShare(*without, 1.4f, -2.6f, 3.6f, -0.4f), 0.0f);
        // Rocks hang below the floating ledge.
        EXPECT_GT(with->changedShare(*without, 0.5f, 1.75f, 2.5f, 1.95f), 0.3f);

        // The top layer is no part of the fill; the cliff face at the pit is darker than the
        // fill beside it; and the fill darkens with depth.
        const Colour topLayer = with->mean(-8.0f, -0.12f, -4.0f, -0.05f);
        const Colour fill = with->mean(-8.0f, -1.4f, -4.0f, -0.9f);
        EXPECT_GT(topLayer.distance(fill), 0.15f);
        const Colour face = with->mean(0.75f, -1.5f, 0.92f, -0.5f);
        const Colour besideFace = with->mean(-2.5f, -1.5f, -1.0f, -0.5f);
        EXPECT_LT(face.luminance(), besideFace.luminance() * 0.8f);
        const Colour deep = with->mean(-8.0f, -3.9f, -4.0f, -3.3f);
        EXPECT_LT(deep.luminance(), fill.luminance() * 0.8f);
    }
}

TEST_F(TerrainScene, TheFillRepeatsAtItsOwnScaleHoweverThePieceIsScaled) {
    // Two pieces of the same world size, one drawn from a size scaled up by its object: the
    // fill repeats every 4 units (its tile) in both, and both show the same picture.
    const FaultList faults = build(R"({ "objects": [
        { "name": "Main Camera", "tag": "MainCamera", "position": [1.5, 1.5, -10],
          "camera": { "size": 5.5 } },
        { "name": "Plain", "position": [1.5, -2], "terrain": { "size": [20, 4], "style": "dawnForest" } }
      ] })",
                                   "scenes/plain.json");
    ASSERT_TRUE(faults.empty()) << faults.front();
    const auto plain = shoot(0, true);
    world->find("Plain")->setLocalScale({2, 1, 1});
    world->find("Plain")->getPart<TerrainRenderer>()->size = {10, 4};
    const auto scaled = shoot(0, true);
    for (const float x : {-6.0f, -3.1f, 0.4f}) {
        const Colour here = plain->mean(x, -2.0f, x + 0.5f, -1.5f);
        EXPECT_LT(here.distance(plain->mean(x + 4, -2.0f, x + 4.5f, -1.5f)), 0.03f) << x;
        EXPECT_LT(here.distance(scaled->mean(x, -2.0f, x + 0.5f, -1.5f)), 0.03f) << x;
    }
}

TEST_F(TerrainScene, FaultsNameTheFileTheLineAndTheKey) {
    const FaultList faults = build(R"({
  "objects": [
    { "name": "Ledge", "layer": "Ground",
      "terrain": { "size": [4, 0.5], "style": "swamp" } },
    { "name": "Ground", "layer": "Ground",
      "terrain": { "size": [0, 4], "style": "ascent" } }
  ]
})",
                                   "scenes/terrain.json");
    ASSERT_EQ(faults.size(), 2u) << ::testing::PrintToString(faults);
    EXPECT_EQ(faults[0].rfind("scenes/terrain.json:4: objects[0].terrain.style: 'swamp' is not a "
                              "terrain style (expected dawnForest, ",
                              0),
              0u)
        << faults[0];
    EXPECT_EQ(
        faults[1].rfind("scenes/terrain.json:6: objects[1].terrain.size: [0,4] is not a size", 0),
        0u)
        << faults[1];
}

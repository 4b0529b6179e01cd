// Sprites that share a sheet go to SDL together, and the offscreen picture draws the upright
// scaled ones itself: the pictures must come out exactly as when SDL drew every call alone.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "platform/Log.hpp"
#include "platform/World.hpp"
#include "platform/animation/AnimationModule.hpp"
#include "platform/animation/ContentAssets.hpp"
#include "platform/backends/SdlRenderer.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/render/RenderModule.hpp"
#include "platform/render/RenderParts.hpp"
#include "tests/render/TestPicture.hpp"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

using namespace test_picture;

using Pixel = std::tuple<int, int, int, int>;
// Byte values from 0 to 255 in the order red, green, blue, alpha, as `pixel` returns them; the
// tests compare them exactly.
const Pixel kWhite{255, 255, 255, 255}, kBlue{0, 0, 255, 255}, kRed{255, 0, 0, 255};
const Pixel kGreen{0, 255, 0, 255};

// A sheet of two 16 x 16 frames, 16 pixels a unit. Frame 0: white on the left, blue on the
// right, with a clear corner and a half-clear rim, so blending shows; frame 1: red.
void writeSheet(const fs::path& folder, const std::string& name) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 16, 32, SDL_PIXELFORMAT_RGBA32);
    // `SDL_FillRect` stores the colour with its alpha and blends nothing, so where two fills
    // overlap the later one wins. The order of the calls below matters: the clear corner has to
    // come after the white half.
    const auto fill = [&](SDL_Rect r, Uint8 red, Uint8 green, Uint8 blue, Uint8 alpha) {
        SDL_FillRect(s, &r, SDL_MapRGBA(s->format, red, green, blue, alpha));
    };
    fill({0, 0, 8, 16}, 255, 255, 255, 255);
    fill({8, 0, 8, 16}, 0, 0, 255, 255);
    fill({0, 15, 16, 1}, 200, 100, 50, 128);
    fill({15, 0, 1, 16}, 40, 220, 90, 77);
    fill({0, 0, 3, 3}, 0, 0, 0, 0);
    fill({16, 0, 16, 16}, 255, 0, 0, 255);
    fs::create_directories(folder / "art");
    ASSERT_EQ(IMG_SavePNG(s, (folder / "art" / (name + ".png")).string().c_str()), 0);
    SDL_FreeSurface(s);
    json frames = json::array();
    // Each frame is 16 pixels at 16 pixels a unit, so it is 1 unit wide at scale 1. Frame 0 turns
    // about its centre, while frame 1 has its pivot at the top left and extends right and down
    // from its object's position.
    for (int i = 0; i < 2; ++i)
        frames.push_back({{"frame", {{"x", 16 * i}, {"y", 0}, {"w", 16}, {"h", 16}}},
                          {"duration", 100},
                          {"pivot", {{"x", i == 0 ? 0.5f : 0.0f}, {"y", i == 0 ? 0.5f : 1.0f}}}});
    // The temporary stream is closed at the end of this statement, so the JSON is complete on disk
    // before `SetUp` opens the assets.
    std::ofstream(folder / "art" / (name + ".json")) << json{
        {"frames", frames},
        {"meta",
         {{"image", name + ".png"}, {"pixelsPerUnit", 16}}}}.dump();
}

// SDL handed one call at a time, every sprite drawn by SDL: the pictures as they were before
// sprites were gathered.
class OneCallAtATime : private SurfaceHolder, public SdlRenderer {
  public:
    // Bases are built in the order they are declared, so `surface` exists before the software
    // renderer is created on it. They are destroyed in reverse, so the surface also outlives the
    // renderer drawing to it.
    OneCallAtATime(int width, int height)
        : SurfaceHolder(
              SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)),
          SdlRenderer(SDL_CreateSoftwareRenderer(surface), true) {}

    // Rows are `pitch` bytes apart, which can be more than `width * 4`. RGBA32 keeps its bytes as
    // red, green, blue, alpha on either byte order. There is no bounds check, so x and y must lie
    // inside the picture.
    [[nodiscard]] Pixel pixel(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

  protected:
    bool drawsQuad(TextureId, std::span<const Vertex>, std::span<const int>) override {
        // Flushing ends whatever was gathered before this quad, and returning false leaves the
        // quad itself to SDL. The reference needs both, or it would share the shortcuts it is
        // meant to check.
        flush();
        return false;
    }
};

class SpriteBatch : public ::testing::Test {
  protected:
    void SetUp() override {
        devlog::setStderr(false);
        folder = test_picture::contentFolder("tolvaren_batch_");
        writeSheet(folder, "block");
        writeSheet(folder, "other");
        assets = std::make_unique<ContentAssets>(folder);
        world.addModule(std::make_unique<AnimationModule>(assets.get()));
        batched = &world.addModule(std::make_unique<RenderModule>(picture, *assets));
        // A size of 5 is half the view's height: 10 units over 360 pixels gives the 36 pixels a
        // unit that `toPixel` counts on. Change one and the other must follow.
        Camera* cam = world.createObject("Main Camera").addPart<Camera>();
        cam->orthographicSize = 5.0f;
        cam->backgroundColor = {0.1f, 0.1f, 0.1f, 1.0f};
    }
    void TearDown() override {
        // Only the files go here; the assets and the world live on until the fixture is destroyed.
        fs::remove_all(folder);
        devlog::setStderr(true);
    }

    // The part is returned so that a test can still set its colour, frame or rotation before
    // `drawBothWays`.
    SpriteRenderer* sprite(const char* name, Vec2 at, int order = 0, Vec3 scale = {1, 1, 1},
                           const char* sheet = "art/block.json") {
        SceneObject& o = world.createObject(name);
        o.setPosition(at);
        o.setLocalScale(scale);
        auto* s = o.addPart<SpriteRenderer>();
        s->sheet = sheet;
        s->sortingOrder = order;
        return s;
    }
    // The rectangle is centred on `at`: at x 1 with width 1 it covers 0.5 to 1.5.
    void shape(Vec2 at, Vec2 size, Rgba color, int order) {
        SceneObject& o = world.createObject("shape");
        o.setPosition(at);
        auto* r = o.addPart<ShapeRenderer>();
        r->shapes.push_back({Shape::Kind::Rect, {}, {0, 0}, size, color});
        r->sortingOrder = order;
    }
    /// The world drawn both ways: batched by the headless picture, and one call at a time.
    void drawBothWays() {
        // The world advances once and is then drawn twice with no step between, so any difference
        // comes from the drawing and not from time having passed.
        world.runFrame(1.0f / 60.0f);
        batched->drawFrame(world);
        RenderModule alone(reference, *assets);
        alone.drawFrame(world);
    }
    // World y points up and pixel rows count down, hence the minus. For example (-5.75, 2.75)
    // gives x = 320 - 207 = 113 and y = 180 - 99 = 81. Points outside the view are not caught.
    static std::pair<int, int> toPixel(Vec2 world) {
        return {static_cast<int>(kWidth / 2.0f + world.x * kPixelsPerUnit),
                static_cast<int>(kHeight / 2.0f - world.y * kPixelsPerUnit)};
    }
    [[nodiscard]] Pixel at(Vec2 world) const {
        const auto [x, y] = toPixel(world);
        return picture.pixel(x, y);
    }
    // Counts pixels, not channels: one step of difference in a single channel, alpha included, is
    // enough. There is no tolerance.
    [[nodiscard]] int differingPixels() const {
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                differing += picture.pixel(x, y) != reference.pixel(x, y);
        return differing;
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // world and its modules go before the renderers and the assets those modules were given.
    fs::path folder;
    std::unique_ptr<ContentAssets> assets;
    OffscreenRenderer picture{kWidth, kHeight};
    OneCallAtATime reference{kWidth, kHeight};
    World world;
    RenderModule* batched = nullptr;
};
}  // namespace

TEST_F(SpriteBatch, EverySortOfSpriteComesOutAsWhenDrawnAlone) {
    struct Case {
        const char* name;
        Vec2 at;
        Vec3 scale;
        float degrees;
        Rgba tint;
        int frame;
    };
    // The view spans about -8.89 to 8.89 across and -5 to 5 up, so the sprite at x -8.7 is cut by
    // the left edge and the one at y -4.8 by the bottom. The scale of 16 / 36 makes a frame
    // exactly 16 pixels wide, one texel to a pixel.
    const Case cases[] = {
        {"plain", {-6, 3}, {1, 1, 1}, 0, {1, 1, 1, 1}, 0},
        {"tinted", {-4, 3}, {1, 1, 1}, 0, {1, 0.5f, 0, 1}, 0},
        {"half see-through", {-2, 3}, {1, 1, 1}, 0, {1, 1, 1, 0.5f}, 0},
        {"mirrored", {0, 3}, {-1, 1, 1}, 0, {1, 1, 1, 1}, 0},
        {"upside down", {2, 3}, {1, -1, 1}, 0, {1, 1, 1, 1}, 0},
        {"turned", {4, 3}, {1, 1, 1}, 30, {1, 1, 1, 1}, 0},
        {"its own pixel size",
         {6, 3},
         {16 / kPixelsPerUnit, 16 / kPixelsPerUnit, 1},
         0,
         {1, 1, 1, 1},
         0},
        {"stretched", {-6, 0}, {2.3f, 0.7f, 1}, 0, {0.4f, 0.9f, 1, 0.8f}, 0},
        {"pivot at a corner", {-3, 0}, {1.5f, 1.5f, 1}, 0, {1, 1, 1, 1}, 1},
        {"across the left edge", {-8.7f, -3}, {1, 1, 1}, 0, {1, 1, 1, 1}, 0},
        {"across the bottom edge", {0, -4.8f}, {1.3f, 1.3f, 1}, 0, {1, 1, 1, 1}, 0},
        {"far off the view", {30, 0}, {1, 1, 1}, 0, {1, 1, 1, 1}, 0},
    };
    int order = 0;
    // The twelve cases take sorting orders 0 to 11, below everything added from 20 on.
    for (const Case& c : cases) {
        SpriteRenderer* s = sprite(c.name, c.at, order++, c.scale);
        s->object().setLocalRotation(c.degrees);
        s->color = c.tint;
        s->frame = c.frame;
    }
    // Overlaps of one sheet, another sheet between them, a shape, a trail, a text and a light.
    sprite("under", {2, 0}, 20);
    // It overlaps both "under" and "over", which share a sheet. Joining those two into one batch
    // across it would put it above or below both, and the pictures would differ.
    sprite("another sheet", {2.4f, 0.2f}, 21, {1, 1, 1}, "art/other.json")->frame = 1;
    sprite("over", {2.8f, 0.4f}, 22)->color = {1, 1, 1, 0.7f};
    shape({5, 0}, {1, 1}, {0, 1, 0, 0.6f}, 23);
    sprite("over the shape", {5.4f, 0.3f}, 24);
    SceneObject& comet = world.createObject("comet");
    auto* trail = comet.addPart<TrailRenderer>();
    trail->startColor = {1, 1, 0, 1};
    trail->endColor = {1, 0, 1, 0};
    trail->time = 5.0f;
    trail->width = 0.4f;
    trail->sortingOrder = 25;
    // The trail is laid by moving the comet from x -6 to -2 over 21 frames. They take 0.35
    // seconds, well within the trail's time of 5.
    for (int i = 0; i <= 20; ++i) {
        comet.setPosition(Vec2{-6.0f + 0.2f * static_cast<float>(i), -2});
        world.runFrame(1.0f / 60.0f);
    }
    sprite("over the trail", {-4, -2}, 26);
    SceneObject& sign = world.createObject("sign");
    sign.setPosition(Vec2{4, -2.5f});
    auto* text = sign.addPart<TextRenderer>();
    text->text = "TOLVAREN";
    text->sortingOrder = 27;
    sprite("over the text", {4, -2.5f}, 28);
    SceneObject& lamp = world.createObject("lamp");
    lamp.setPosition(Vec2{-2, 3});
    lamp.addPart<Light2D>()->radius = 1.0f;

    drawBothWays();
    EXPECT_EQ(differingPixels(), 0);
    // Two empty pictures would agree as well, so one known pixel is checked. It falls on texel
    // (12, 12) of frame 0, in the blue half and clear of the rim.
    EXPECT_EQ(at({-5.75f, 2.75f}), kBlue) << "the plain sprite is drawn at all";
}

TEST_F(SpriteBatch, ABatchBreaksForWhatIsDrawnBetweenTwoSpritesOfOneSheet) {
    // Frame 1 hangs from its top left: "below" covers x 0..1, y -1..0; the shape x 0.5..1.5,
    // y -0.5..0.5; "above" x 1..2, y -0.5..0.5.
    sprite("below", {0, 0}, 0)->frame = 1;
    shape({1, 0}, {1, 1}, {0, 1, 0, 1}, 1);
    sprite("above", {1, 0.5f}, 2)->frame = 1;
    drawBothWays();
    EXPECT_EQ(differingPixels(), 0);
    EXPECT_EQ(at({0.25f, -0.75f}), kRed) << "the first sprite, clear of the shape";
    EXPECT_EQ(at({0.75f, -0.25f}), kGreen) << "the shape over the first sprite";
    EXPECT_EQ(at({1.25f, 0.25f}), kRed) << "the second sprite over the shape";
    // The background's 0.1 is 25.5 of 255, which comes out as 26.
    EXPECT_EQ(at({1.75f, -0.75f}), (Pixel{26, 26, 26, 255})) << "nothing below the second";
}

TEST_F(SpriteBatch, SpritesOfOneSheetKeepTheirOrderAndTheirOwnLooks) {
    sprite("left half white", {0, 0}, 0);
    sprite("mirrored over it", {0.3f, 0}, 1, {-1, 1, 1});
    sprite("red on top", {0.6f, 0}, 2)->frame = 1;
    // Created last but sorted first: the order has to come from `sortingOrder`, not from creation.
    sprite("tinted below all", {-0.3f, 0}, -1)->color = {0, 1, 0, 1};
    drawBothWays();
    EXPECT_EQ(differingPixels(), 0);
    // Frame 1 hangs from its top left at (0.6, 0); frame 0 sits on its centre.
    EXPECT_EQ(at({0.8f, -0.3f}), kRed) << "the last drawn covers the others";
    EXPECT_EQ(at({-0.6f, 0}), kGreen) << "the tinted one shows its white half green";
    // Mirrored about x 0.3 the sprite covers -0.2 to 0.8, with blue up to 0.3 and white after it.
    // The red frame starts at 0.6, so the white is read at 0.45.
    EXPECT_EQ(at({-0.05f, 0}), kBlue) << "the mirrored sprite's blue half now on its left";
    EXPECT_EQ(at({0.45f, 0}), kWhite) << "and its white half on its right";
}

/*
 * Draws small scenes into an offscreen picture and judges them by the colour of chosen pixels. The
 * RenderScene fixture writes a two-coloured sprite sheet to a temporary folder and sets up a world
 * with a camera; shoot() then runs one frame, saves it as PNG and loads it back for at() and
 * expectNear() to read. Positions are given in world or canvas units and turned into pixels by two
 * helpers. The screen shape and most text tests need no world and draw straight on an
 * OffscreenRenderer, where inkedRows() counts lines of text.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/Log.hpp"
#include "platform/World.hpp"
#include "platform/animation/AnimationModule.hpp"
#include "platform/animation/ContentAssets.hpp"
#include "platform/backends/SdlRenderer.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/RenderModule.hpp"
#include "platform/render/RenderParts.hpp"
#include "platform/ui/Widgets.hpp"
#include "tests/render/TestPicture.hpp"
#include "tests/support/PngHeader.hpp"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

using test_picture::kHeight;
using test_picture::kPixelsPerUnit;
using test_picture::kWidth;
// 0.1 of 255 is 25.5, which is why the tests look for 26 in each channel where nothing is drawn.
constexpr Rgba kBackground{0.1f, 0.1f, 0.1f, 1.0f};

struct Rgb {
    int r, g, b;
};

// The sheet: one 16 x 16 frame, white on its left half and blue on its right, so tint and
// mirroring show in the pixels. 16 pixels a unit: the sprite is one unit wide.
void writeSheet(const fs::path& folder) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    const SDL_Rect left{0, 0, 8, 16}, right{8, 0, 8, 16};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    fs::create_directories(folder / "art");
    ASSERT_EQ(IMG_SavePNG(s, (folder / "art/block.png").string().c_str()), 0);
    SDL_FreeSurface(s);
    const json sheet{
        {"frames", {{{"frame", {{"x", 0}, {"y", 0}, {"w", 16}, {"h", 16}}}, {"duration", 100}}}},
        {"meta", {{"image", "block.png"}, {"pixelsPerUnit", 16}}}};
    // The stream is a temporary, closed at the end of this statement, so the sheet is complete on
    // disk before anything loads it.
    std::ofstream(folder / "art/block.json") << sheet.dump();
}

// Each test gets its own folder, renderer and world. The log is kept off stderr from SetUp to
// TearDown, so a test that switches it itself has to leave it on again.
class RenderScene : public ::testing::Test {
  protected:
    void SetUp() override {
        devlog::setStderr(false);
        folder = test_picture::contentFolder("tolvaren_render_");
        writeSheet(folder);
        assets = std::make_unique<ContentAssets>(folder);
        renderer = std::make_unique<OffscreenRenderer>(kWidth, kHeight);
        world.addModule(std::make_unique<AnimationModule>(assets.get()));
        module = &world.addModule(std::make_unique<RenderModule>(*renderer, *assets));
        Camera* cam = world.createObject("Main Camera").addPart<Camera>();
        cam->orthographicSize = 5.0f;
        cam->backgroundColor = kBackground;
    }
    void TearDown() override {
        fs::remove_all(folder);
        devlog::setStderr(true);
    }

    SpriteRenderer* sprite(const char* name, Vec2 at, Vec3 scale = {1, 1, 1}) {
        SceneObject& o = world.createObject(name);
        o.setPosition(at);
        o.setLocalScale(scale);
        auto* s = o.addPart<SpriteRenderer>();
        s->sheet = "art/block.json";
        return s;
    }
    // Holds for a camera left at the origin: world (0, 0) is the middle of the picture, and y is
    // subtracted because world y grows upward while pixel rows grow downward.
    static Vec2 toPixel(Vec2 world) {
        return {kWidth / 2.0f + world.x * kPixelsPerUnit,
                kHeight / 2.0f - world.y * kPixelsPerUnit};
    }
    // Canvas y also counts from the bottom, hence the flip. One scale serves both axes, so picture
    // and canvas must have the same proportions.
    static Vec2 canvasToPixel(Vec2 c) {
        const float s = static_cast<float>(kWidth) / kCanvasWidth;
        return {c.x * s, (kCanvasHeight - c.y) * s};
    }
    // Draws the next frame and reads it back from the PNG the headless run would write.
    void shoot() {
        // The request has to come before runFrame, since the module draws headless only when
        // asked. Each shot therefore also moves the world on by 1/60 s, which fades and trails
        // feel.
        module->drawNextFrame();
        world.runFrame(1.0f / 60.0f);
        const fs::path png = folder / "frame.png";
        ASSERT_TRUE(renderer->savePng(png));
        // With this variable set, each shot is copied to the path it names and replaces the one
        // before, so the last shot of the run remains.
        if (const char* keep = std::getenv("TOLVAREN_KEEP_SCREENSHOT"))
            fs::copy_file(png, keep, fs::copy_options::overwrite_existing);
        SDL_Surface* loaded = IMG_Load(png.string().c_str());
        ASSERT_NE(loaded, nullptr);
        // at() steps four bytes a pixel and reads red, green and blue in that order, so whatever
        // format the PNG loads in is converted first. The surface belongs to the fixture until it
        // is freed.
        picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    Rgb at(Vec2 pixel) const {
        const int x = static_cast<int>(pixel.x), y = static_cast<int>(pixel.y);
        const auto* p = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    // Each channel may be off by 12: an expected 128 accepts 116 to 140.
    void expectNear(Vec2 pixel, Rgb expected, const char* what) const {
        const Rgb got = at(pixel);
        EXPECT_NEAR(got.r, expected.r, 12) << what;
        EXPECT_NEAR(got.g, expected.g, 12) << what;
        EXPECT_NEAR(got.b, expected.b, 12) << what;
    }

    // Members are destroyed in reverse order, so the world goes first, with the modules that were
    // handed the assets and the renderer. Declaring the world above those two would leave its
    // modules with dangling references.
    fs::path folder;
    std::unique_ptr<ContentAssets> assets;
    std::unique_ptr<OffscreenRenderer> renderer;
    World world;
    RenderModule* module = nullptr;
    SDL_Surface* picture = nullptr;

  public:
    ~RenderScene() override { SDL_FreeSurface(picture); }
};
}  // namespace

TEST_F(RenderScene, ShowsEveryKindOfPartWhereItBelongs) {
    sprite("plain", {-6, 3});
    // The tint multiplies each channel: white becomes (255, 128, 0), while blue (0, 0, 255) times
    // (1, 0.5, 0) leaves black.
    sprite("tinted", {-3, 3})->color = {1.0f, 0.5f, 0.0f, 1.0f};
    sprite("mirrored", {0, 3}, {-1, 1, 1});

    SceneObject& comet = world.createObject("comet");
    comet.setPosition(Vec2{-7, -1});
    auto* trail = comet.addPart<TrailRenderer>();
    trail->startColor = {1, 1, 0, 1};
    trail->endColor = {1, 1, 0, 1};
    trail->time = 5.0f;
    trail->width = 0.5f;

    SceneObject& sign = world.createObject("sign");
    sign.setPosition(Vec2{4, 3});
    auto* text = sign.addPart<TextRenderer>();
    text->text = "TOLVAREN";
    text->color = {1, 0, 1, 1};
    text->size = 1.0f;

    SceneObject& lamp = world.createObject("lamp");
    lamp.setPosition(Vec2{4, -2});
    auto* light = lamp.addPart<Light2D>();
    light->radius = 1.5f;
    light->color = {1.0f, 0.6f, 0.2f, 1.0f};

    SceneObject& hud = world.createObject("hud");
    auto* bar = hud.addPart<UiSlider>();
    bar->rect = UiRect{{0.5f, 0.1f}, {0, 0}, {400, 40}};
    bar->value = 0.25f;
    bar->fillColor = {1, 0, 0, 1};
    bar->backgroundColor = {0, 0, 0, 1};
    auto* stick = hud.addPart<UiJoystick>();
    stick->rect = UiRect{{0.15f, 0.25f}, {0, 0}, {240, 240}};
    stick->knob = {60, 0};

    // The comet crosses four units in 40 frames, leaving its trail.
    for (int i = 1; i <= 40; ++i) {
        comet.setPosition(Vec2{-7.0f + 0.1f * static_cast<float>(i), -1});
        world.runFrame(1.0f / 60.0f);
    }
    EXPECT_EQ(module->framesDrawn(), 0);  // headless draws only when asked
    shoot();
    EXPECT_EQ(module->framesDrawn(), 1);

    const Rgb white{255, 255, 255}, blue{0, 0, 255}, dark{26, 26, 26};
    expectNear(toPixel({-6.25f, 3}), white, "plain sprite, left half");
    expectNear(toPixel({-5.75f, 3}), blue, "plain sprite, right half");
    expectNear(toPixel({-3.25f, 3}), {255, 128, 0}, "tinted sprite, white half tinted orange");
    expectNear(toPixel({-2.75f, 3}), {0, 0, 0},
               "tinted sprite, blue half has no red or green to keep");
    expectNear(toPixel({-0.25f, 3}), blue, "mirrored sprite, blue on the left");
    expectNear(toPixel({0.25f, 3}), white, "mirrored sprite, white on the right");
    expectNear(toPixel({-1.5f, 3}), dark, "background between sprites");

    // Walks along the trail one pixel at a time, inside the stretch from -7 to -3 that the comet
    // covered. A single column that is not bright yellow counts as a gap.
    int gaps = 0;
    for (float x = -6.5f; x < -3.5f; x += 1.0f / kPixelsPerUnit) {
        const Rgb p = at(toPixel({x, -1}));
        gaps += p.r < 200 || p.g < 200;
    }
    EXPECT_EQ(gaps, 0) << "the trail is one unbroken ribbon";
    expectNear(toPixel({-5, -1.6f}), dark, "outside the trail's width");
    expectNear(toPixel({-8, -1}), dark, "before the trail began");

    // Letter shapes depend on the font, so no single pixel is certain to be inked; magenta pixels
    // are counted in a box of 4 by 1 units around the sign instead. The row for y = 3.5 comes
    // first because it is the higher one on the picture.
    int magenta = 0;
    for (int y = static_cast<int>(toPixel({0, 3.5f}).y); y < static_cast<int>(toPixel({0, 2.5f}).y);
         ++y)
        for (int x = static_cast<int>(toPixel({2, 0}).x); x < static_cast<int>(toPixel({6, 0}).x);
             ++x) {
            const Rgb p = at({static_cast<float>(x), static_cast<float>(y)});
            magenta += p.r > 200 && p.g < 60 && p.b > 200;
        }
    EXPECT_GT(magenta, 100) << "the text's letters";

    const Rgb lit = at(toPixel({4, -2}));
    EXPECT_GT(lit.r, 240);
    EXPECT_GT(lit.g, 150);
    expectNear(toPixel({4, -2 + 1.8f}), dark, "beyond the light's radius");
    // 0.75 units out is half the radius of 1.5: still clearly brighter than the background but
    // dimmer than the middle, so the light falls off instead of being a flat disc.
    const Rgb halfway = at(toPixel({4.75f, -2}));
    EXPECT_GT(halfway.r, dark.r + 40);
    EXPECT_LT(halfway.r, lit.r);

    // On a canvas of 1920 x 1080 the bar is centred at (960, 108) and runs from x = 760 to 1160. A
    // value of 0.25 fills 100 units, up to 860, so 800 is filled and 1100 is not.
    expectNear(canvasToPixel({800, 108}), {255, 0, 0}, "slider's filled quarter");
    expectNear(canvasToPixel({1100, 108}), {0, 0, 0}, "slider's empty part");
    // The stick's centre is (288, 270). The knob sits 60 to the right, at 348; 198 is 90 to the
    // left, still within the base's half width of 120 but away from the knob.
    const Rgb knob = at(canvasToPixel({348, 270}));
    const Rgb base = at(canvasToPixel({198, 270}));
    EXPECT_GT(knob.r, base.r + 40) << "joystick knob over its base";
    EXPECT_GT(base.r, dark.r + 20) << "joystick base over the world";
}

TEST_F(RenderScene, DisabledAndInactivePartsDrawNothing) {
    sprite("off", {-6, 3})->enabled = false;
    SpriteRenderer* hidden = sprite("hidden", {-3, 3});
    hidden->object().setActive(false);
    SceneObject& lamp = world.createObject("lamp");
    lamp.setPosition(Vec2{4, -2});
    lamp.addPart<Light2D>()->enabled = false;
    shoot();
    const Rgb dark{26, 26, 26};
    expectNear(toPixel({-6.25f, 3}), dark, "disabled sprite");
    expectNear(toPixel({-3.25f, 3}), dark, "sprite on an inactive object");
    expectNear(toPixel({4, -2}), dark, "disabled light");
}

TEST_F(RenderScene, HigherSortingOrdersDrawOnTop) {
    // The sprite with the higher order is created first, so drawing in order of creation would put
    // the other one on top and show its blue half here.
    SpriteRenderer* back = sprite("back", {0, 0});
    back->sortingOrder = 5;
    SpriteRenderer* front = sprite("front", {0, 0}, {-1, 1, 1});  // blue on the left
    front->sortingOrder = 2;
    shoot();
    expectNear(toPixel({-0.25f, 0}), {255, 255, 255}, "the higher order covers the lower");
}

TEST_F(RenderScene, ATrailFadesFromItsStartColourAtTheObjectToItsEndColour) {
    SceneObject& comet = world.createObject("comet");
    auto* trail = comet.addPart<TrailRenderer>();
    trail->startColor = {1, 0, 0, 1};
    trail->endColor = {1, 0, 0, 0};
    trail->time = 1.0f;
    trail->width = 0.5f;
    // The oldest point is 50 frames, about 0.83 s, old when the loop ends. That is under the
    // trail's `time` of 1 s, so the far end is faded but still there to be measured.
    for (int i = 0; i <= 50; ++i) {
        comet.setPosition(Vec2{-6.0f + 0.1f * static_cast<float>(i), 0});
        world.runFrame(1.0f / 60.0f);
    }
    shoot();
    const int head = at(toPixel({-1.2f, 0})).r;
    const int middle = at(toPixel({-3.5f, 0})).r;
    const int tail = at(toPixel({-5.8f, 0})).r;
    EXPECT_GT(head, 230);
    EXPECT_LT(middle, head - 50);
    EXPECT_GT(middle, tail + 50);
}

struct ViewCase {
    int width, height;
    ScreenRect view;
};

class ScreenShape : public ::testing::TestWithParam<ViewCase> {};

// Phones and tablets from 4:3 to 21:9 get the picture edge to edge; stranger shapes keep the
// nearest of those and show bars.
TEST_P(ScreenShape, FillsCommonShapesAndBarsTheRest) {
    const ViewCase& c = GetParam();
    OffscreenRenderer target(c.width, c.height);
    const ScreenRect view = target.view();
    EXPECT_NEAR(view.x, c.view.x, 1e-3);
    EXPECT_NEAR(view.y, c.view.y, 1e-3);
    EXPECT_NEAR(view.w, c.view.w, 1e-3);
    EXPECT_NEAR(view.h, c.view.h, 1e-3);
    target.beginFrame({1, 1, 1, 1});
    target.endFrame();
    // The frame is cleared to white, but only inside the view. The corner pixel is therefore black
    // as soon as there are bars on either axis, and the middle is white in all cases.
    const bool barred = c.view.x > 0 || c.view.y > 0;
    EXPECT_EQ(std::get<0>(target.pixel(1, 1)), barred ? 0 : 255);
    EXPECT_EQ(std::get<0>(target.pixel(c.width / 2, c.height / 2)), 255);
}

// Past 21:9 the height decides: 300 * 21 / 9 = 700 wide, leaving (1000 - 700) / 2 = 150 on each
// side. In portrait the width decides at 4:3: 300 * 3 / 4 = 225 high, leaving (400 - 225) / 2 =
// 87.5 above and below.
INSTANTIATE_TEST_SUITE_P(Views, ScreenShape,
                         ::testing::Values(ViewCase{640, 360, {0, 0, 640, 360}},     // 16:9
                                           ViewCase{800, 360, {0, 0, 800, 360}},     // 20:9 phone
                                           ViewCase{840, 360, {0, 0, 840, 360}},     // 21:9 phone
                                           ViewCase{480, 360, {0, 0, 480, 360}},     // 4:3 tablet
                                           ViewCase{1000, 300, {150, 0, 700, 300}},  // past 21:9
                                           ViewCase{300, 400, {0, 87.5f, 300, 225}}));  // portrait

namespace {
// Rows of the picture that hold any dark ink, as [first, last] runs.
std::vector<std::pair<int, int>> inkedRows(const OffscreenRenderer& r, int width, int height) {
    std::vector<std::pair<int, int>> runs;
    bool inside = false;
    // A row without ink ends a run, so ink in rows 10 to 18 and 25 to 33 gives {10, 18} and {25,
    // 33}. This counts lines only for dark text on a light ground, and only if no line has an
    // empty row within it: a lone "i" would count twice, for its dot and its stem.
    for (int y = 0; y < height; ++y) {
        bool ink = false;
        for (int x = 0; x < width && !ink; ++x) ink = std::get<0>(r.pixel(x, y)) < 128;
        if (ink && !inside) runs.push_back({y, y});
        if (ink) runs.back().second = y;
        inside = ink;
    }
    return runs;
}
}  // namespace

TEST(Text, LineBreaksStackLinesAroundTheCentre) {
    struct Case {
        const char* text;
        std::size_t rows;
    };
    for (const Case c : {Case{"Hush", 1}, Case{"Hush\nnow", 2}, Case{"one\ntwo\nthree", 3}}) {
        SCOPED_TRACE(c.text);
        OffscreenRenderer r(320, 180);
        r.beginFrame({1, 1, 1, 1});
        r.drawText(c.text, 30.0f, {0, 0, 0, 1}, {160, 90});
        r.endFrame();
        const auto runs = inkedRows(r, 320, 180);
        ASSERT_EQ(runs.size(), c.rows);
        // Stacked evenly about the centre line.
        EXPECT_NEAR((runs.front().first + runs.back().second) / 2.0, 90.0, 12.0);
    }
}

TEST(Text, LongLinesBreakBetweenWordsToFitTheWidth) {
    struct Case {
        float wrapWidth;
        std::size_t rows;
    };
    // "the drum remembers" is over 300 pixels wide at 30, "the drum" under 200 and each word
    // under 180; a word wider than the width keeps a line of its own.
    for (const Case c : {Case{0, 1}, Case{1000, 1}, Case{200, 2}, Case{60, 3}}) {
        SCOPED_TRACE(c.wrapWidth);
        OffscreenRenderer r(320, 180);
        r.beginFrame({1, 1, 1, 1});
        r.drawText("the drum remembers", 30.0f, {0, 0, 0, 1}, {160, 90}, c.wrapWidth);
        r.endFrame();
        EXPECT_EQ(inkedRows(r, 320, 180).size(), c.rows);
    }
}

TEST_F(RenderScene, TextIsNeverDrawnTooSmallToReadOnAPhone) {
    // 20 canvas units is under 7 pixels on a screen 360 pixels tall; drawn, its capitals still
    // stand about as tall as 14-pixel text's (0.73 of the font size in this font).
    Camera::main(world)->backgroundColor = {1, 1, 1, 1};
    auto* text = world.createObject("Hint").addPart<UiText>();
    text->text = "HINT";
    text->fontSize = 20.0f;
    text->color = {0, 0, 0, 1};
    text->rect.size = {1600, 100};
    shoot();
    const auto runs = inkedRows(*renderer, kWidth, kHeight);
    ASSERT_EQ(runs.size(), 1u);
    // Capitals of 14-pixel text are about 14 * 0.73 = 10 rows high, while those of the unraised
    // size, under 7 pixels, would reach only about 5. Nine rows tell the two apart.
    EXPECT_GE(runs.front().second - runs.front().first + 1, 9);
}

TEST(Pictures, OneTooLargeToDecodeIsRefusedFromItsHeader) {
    // Decoding the header's 30000 x 30000 pixels would ask for 3.6 GB before finding no data.
    const fs::path file = fs::temp_directory_path() / "tolvaren_huge_picture.png";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << support::pngHeaderClaiming(30000);
    devlog::setStderr(false);
    const devlog::Capture log;
    OffscreenRenderer renderer(16, 16);
    // A zero handle alone could also mean that decoding failed for lack of data; the logged limit
    // below shows that the size was the reason.
    EXPECT_EQ(renderer.texture(file), 0);
    devlog::setStderr(true);
    EXPECT_TRUE(log.contains("expected at most 4096 on each side")) << log.lines().size();
    fs::remove(file);
}

TEST_F(RenderScene, ANewSceneRisesOutOfBlackInAFractionOfASecond) {
    world.scenes().add("Glade", [this](World& w) {
        Camera* cam = w.createObject("Main Camera").addPart<Camera>();
        cam->orthographicSize = 5.0f;
        cam->backgroundColor = kBackground;
        sprite("block", {0, 0});
    });
    ASSERT_TRUE(world.loadScene("Glade"));
    // The white half of the block, frame by frame: dark as the scene arrives, brightening
    // without a step back, and whole a little after a third of a second.
    int last = -1;
    // Thirty shots of 1/60 s cover half a second, enough for the fade to finish. Starting `last`
    // at -1 lets the first frame pass the check against going darker.
    for (int frame = 1; frame <= 30; ++frame) {
        shoot();
        const int red = at(toPixel({-0.25f, 0})).r;
        if (frame == 1) {
            EXPECT_LT(red, 40) << "the first frame of the scene";
        }
        EXPECT_GE(red, last) << "frame " << frame;
        last = red;
        // The next shoot() overwrites the pointer, so this picture is freed first. Leaving null
        // behind keeps the fixture's destructor from freeing it a second time.
        SDL_FreeSurface(std::exchange(picture, nullptr));
    }
    EXPECT_GT(last, 240) << "the fade is over";
}

TEST_F(RenderScene, InAWindowTheTouchControlsShowOnlyWhileFingersPlay) {
    Input& input = world.addModule(std::make_unique<Input>());
    auto* button = world.createObject("Bite Button").addPart<UiButton>();
    button->rect.size = {400, 400};
    button->color = {1, 0, 0, 1};
    const Vec2 middle = canvasToPixel({kCanvasWidth / 2, kCanvasHeight / 2});
    const Rgb red{255, 0, 0}, background{26, 26, 26};
    struct Step {
        const char* what;
        bool follow;
        std::vector<InputEvent> events;
        Rgb expected;
    };
    // The steps share one Input and one module, so their order matters: the finger in the fourth
    // has to bring back a button that the key and the pad had hidden. In the last, key and click
    // arrive in the same frame and the later one, the click, decides.
    const std::vector<Step> steps = {
        {"headless, a key: pictures keep the controls", false, {InputEvent::key("D", true)}, red},
        {"a window, the keys in use", true, {InputEvent::key("A", true)}, background},
        {"a window, a pad in use", true, {InputEvent::padButton("X", true)}, background},
        {"a window, a finger back", true, {InputEvent::touch(1, TouchPhase::Began, {5, 5})}, red},
        {"a window, a click after a key",
         true,
         {InputEvent::key("E", true), InputEvent::mouseButton(true, {5, 5})},
         red},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        module->setTouchControlsFollowDevice(s.follow);
        for (const InputEvent& e : s.events) input.inject(e);
        shoot();
        expectNear(middle, s.expected, s.what);
        SDL_FreeSurface(std::exchange(picture, nullptr));
    }
}

TEST_F(RenderScene, AHintShowsTheWordingOfTheDeviceInUse) {
    Input& input = world.addModule(std::make_unique<Input>());
    Camera::main(world)->backgroundColor = {1, 1, 1, 1};
    auto* hint = world.createObject("Hint").addPart<UiText>();
    hint->touchText = "the fang";  // nothing for the keys: the keyboard's frame stays blank
    hint->fontSize = 60.0f;
    hint->color = {0, 0, 0, 1};
    hint->rect.size = {1600, 100};
    // No input has come yet, and the wording for fingers is the one shown. The module is not told
    // to follow the device here, so the key below changes the hint's wording even where the touch
    // controls would stay.
    shoot();
    EXPECT_EQ(inkedRows(*renderer, kWidth, kHeight).size(), 1u) << "drawn for fingers";
    SDL_FreeSurface(std::exchange(picture, nullptr));
    input.inject(InputEvent::key("B", true));
    shoot();
    EXPECT_TRUE(inkedRows(*renderer, kWidth, kHeight).empty()) << "nothing for the keys";
}

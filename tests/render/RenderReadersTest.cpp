/*
 * Feeds small pieces of level JSON to the part readers and checks the parts they build or the
 * faults they report. A test looks up a reader by its key, applies it to a new object and then
 * inspects that object, with a collecting FieldReader standing between the part reader and the
 * world. Valid data must leave the fault list empty. Broken data goes through one table in which
 * the first fault has to name the key at fault.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/FieldCodec.hpp"
#include "platform/Log.hpp"
#include "platform/PartReaders.hpp"
#include "platform/World.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/camera/FollowCamera.hpp"
#include "platform/render/RenderPartReaders.hpp"
#include "platform/render/RenderParts.hpp"
#include "platform/ui/Widgets.hpp"

namespace {
using nlohmann::json;

// Stands in for the level loader's reader: collects faults, resolves the object "Player".
class CollectingReader : public FieldReader {
  public:
    explicit CollectingReader(World& w) : world(w) {}
    // Keeps the message and returns, so reading goes on after a fault and the messages stay in the
    // order they were found.
    void fault(const std::string& message) override { faults.push_back(message); }
    // Only a string can name an object. Any other JSON gives null, and so does a name the world
    // does not know.
    SceneObject* object(const json& ref) override {
        return ref.is_string() ? world.find(ref.get<std::string>()) : nullptr;
    }
    // Scripts, parts and templates resolve to nothing here, so a part whose reading depends on one
    // cannot be tested with this reader.
    Script* script(const json&, const ScriptKind&) override { return nullptr; }
    Part* part(const json&, const PartType&) override { return nullptr; }
    TemplateRef templ(const json&) override { return {}; }
    // Keeps the raw JSON and leaves the EventList as it was. The tests can then see what the
    // reader passed on without any target having to exist.
    void eventList(const json& value, EventList&) override { eventLists.push_back(value); }

    // A reference, so the world has to outlive the reader.
    World& world;
    std::vector<std::string> faults;
    std::vector<json> eventLists;
};

// Gives each test a new world and an empty fault list, with the render part readers registered
// before the first lookup.
class PartReading : public ::testing::Test {
  protected:
    void SetUp() override {
        devlog::setStderr(false);
        registerRenderPartReaders();
    }
    void TearDown() override { devlog::setStderr(true); }
    // Makes a new object on each call, so parts from several reads in one test do not mix. The
    // object belongs to the world, and the returned reference stays usable after later reads. An
    // unknown key fails the test but still returns an object, one without the part.
    SceneObject& read(const std::string& key, const json& value) {
        SceneObject& o = world.createObject("o");
        const PartReader* r = PartReaders::find(key);
        EXPECT_NE(r, nullptr) << key;
        // The expectation above does not stop the function, so the null check keeps an unknown key
        // from being called through.
        if (r != nullptr) (*r)(o, value, reader);
        return o;
    }
    // Declared before the reader because the reader's initialiser takes a reference to it.
    World world;
    CollectingReader reader{world};
};

// One row of broken data: the test's name, the reader's key, the JSON text and a piece of the
// message it must produce. The name becomes part of the test's name, so it may hold only letters
// and digits.
struct FaultCase {
    const char* name;
    const char* key;
    const char* value;
    const char* expected;
};
}  // namespace

TEST_F(PartReading, ReadsEveryPresentationPart) {
    // Has to exist before "follow" is read below, since its target is looked up by name at that
    // moment.
    world.createObject("Player");
    SceneObject& o = read(
        "sprite",
        json::parse(
            R"({"sheet": "art/p.json", "frame": 2, "color": [1, 0.5, 0], "sortingOrder": 3})"));
    const auto* s = o.getPart<SpriteRenderer>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->sheet, "art/p.json");
    EXPECT_EQ(s->frame, 2);
    // Three numbers are enough for a colour; the alpha then becomes 1.
    EXPECT_EQ(s->color, (Rgba{1, 0.5f, 0, 1}));
    EXPECT_EQ(s->sortingOrder, 3);

    const auto* t =
        read("trail",
             json::parse(
                 R"({"startColor": "#ffcc0080", "time": 0.6, "width": 0.3, "enabled": false})"))
            .getPart<TrailRenderer>();
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->time, 0.6f);
    EXPECT_FLOAT_EQ(t->width, 0.3f);
    EXPECT_FALSE(t->enabled);
    // The last pair of hex digits is the alpha: 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(t->startColor.a, 128 / 255.0f, 1e-6);

    const auto* f =
        read("follow", json::parse(R"({"target": "Player", "damping": [0.5, 0.1], "offset": [0, 1],
                             "bounds": [-12, 90]})"))
            .getPart<FollowCamera>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->target.get(), world.find("Player"));
    EXPECT_EQ(f->damping, (Vec2{0.5f, 0.1f}));
    EXPECT_EQ(f->bounds, (Vec2{-12.0f, 90.0f}));

    EXPECT_FLOAT_EQ(
        read("camera", json::parse(R"({"size": 6})")).getPart<Camera>()->orthographicSize, 6.0f);
    EXPECT_FLOAT_EQ(
        read("light", json::parse(R"({"radius": 2, "intensity": 0.5})")).getPart<Light2D>()->radius,
        2.0f);
    // The part is reached through a temporary expression, but the object behind it lives on in the
    // world, so the pointer is good here.
    EXPECT_EQ(read("text", json::parse(R"({"text": "Hm?"})")).getPart<TextRenderer>()->text, "Hm?");
    EXPECT_EQ(
        read("shape", json::parse(R"({"shapes": [{"kind": "polygon", "points": [[0,0],[1,0],[0,1]]},
                                                      {"kind": "ellipse", "size": [2, 1]}]})"))
            .getPart<ShapeRenderer>()
            ->shapes.size(),
        2u);
    EXPECT_EQ(read("animator",
                   json::parse(R"({"controller": "animations/player.json", "enabled": false})"))
                  .getPart<Animator>()
                  ->controllerPath,
              "animations/player.json");
    // front() is evaluated only when the check fails, and then the list holds at least one
    // message.
    EXPECT_TRUE(reader.faults.empty()) << reader.faults.front();
}

TEST_F(PartReading, ReadsTerrainAndFloatsThinPiecesUnlessTold) {
    // The rows cover both ways of deciding. Without a "floating" key the height decides: 4 stands
    // on the ground, while 0.5 and 1 float. With the key its value wins, so a height of 1 can be
    // grounded and a height of 6 can float. A missing sortingOrder reads as 0.
    struct Case {
        const char* json;
        Vec2 size;
        const char* style;
        bool floating;
        int sortingOrder;
    };
    // clang-format off
    const Case cases[] = {
        {R"({"size": [50, 4], "style": "dawnForest"})", {50, 4}, "dawnForest", false, 0},
        {R"({"size": [4, 0.5], "style": "ascent", "sortingOrder": 1})", {4, 0.5f}, "ascent", true, 1},
        {R"({"size": [3.5, 1], "style": "plainNight"})", {3.5f, 1}, "plainNight", true, 0},
        {R"({"size": [5, 1], "style": "villageDusk", "floating": false})", {5, 1}, "villageDusk", false, 0},
        {R"({"size": [2, 6], "style": "wolfMoonlit", "floating": true})", {2, 6}, "wolfMoonlit", true, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto* t = read("terrain", json::parse(c.json)).getPart<TerrainRenderer>();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->size, c.size);
        EXPECT_EQ(t->style, c.style);
        // The style name picks the sheet: "ascent" gives art/terrain_ascent.json.
        EXPECT_EQ(t->sheet(), std::string("art/terrain_") + c.style + ".json");
        EXPECT_EQ(t->floating, c.floating);
        EXPECT_EQ(t->sortingOrder, c.sortingOrder);
        EXPECT_TRUE(t->enabled);
    }
    EXPECT_TRUE(reader.faults.empty()) << reader.faults.front();
}

TEST_F(PartReading, ReadsInterfaceWidgetsOneOrMany) {
    // The "ui" reader accepts a list, which puts several widgets on the same object, as well as a
    // single widget, the form used in the fault table.
    SceneObject& o = read("ui", json::parse(R"([
        {"type": "slider", "anchor": [0.1, 0.9], "offset": [10, -5], "size": [300, 30], "minValue": 0, "maxValue": 10, "value": 4},
        {"type": "button", "label": "Bite", "key": "K", "clickSound": "audio/click.wav", "onClick": [{"target": "Player", "script": "Attack", "method": "SetBite"}]},
        {"type": "joystick", "radius": 90}])"));
    const auto* slider = o.getPart<UiSlider>();
    ASSERT_NE(slider, nullptr);
    // 4 on a range from 0 to 10 is 0.4 of the way.
    EXPECT_FLOAT_EQ(slider->fraction(), 0.4f);
    // The anchor is a share of the canvas and the offset is added in canvas units: 192 + 10 = 202
    // across and 972 - 5 = 967 up.
    EXPECT_EQ(slider->rect.centre(kDefaultCanvas), (Vec2{0.1f * 1920 + 10, 0.9f * 1080 - 5}));
    const auto* button = o.getPart<UiButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->label, "Bite");
    EXPECT_EQ(button->clickSound, "audio/click.wav");
    // Asserted because the next line indexes into the list. The first index picks the button's
    // onClick list, the second its first entry.
    ASSERT_EQ(reader.eventLists.size(), 1u);
    EXPECT_EQ(reader.eventLists[0][0]["method"], "SetBite");
    EXPECT_FLOAT_EQ(o.getPart<UiJoystick>()->radius, 90.0f);
    // No object called "Player" exists in this test. The event list is kept unresolved, so its
    // target raises no fault.
    EXPECT_TRUE(reader.faults.empty()) << reader.faults.front();
}

// Joins the reading fixture to the table of broken data, so each row gets its own world and
// reader.
class PartFaults : public PartReading, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(PartFaults, AreReportedAtTheirKey) {
    read(GetParam().key, json::parse(GetParam().value));
    // Stops the test on an empty list, because front() on it would be undefined.
    ASSERT_FALSE(reader.faults.empty());
    // Only the first fault is compared, and only for a piece of its text. Later faults from the
    // same data do not matter, but a new check that reports earlier would change the result.
    EXPECT_NE(reader.faults.front().find(GetParam().expected), std::string::npos)
        << reader.faults.front();
}

// The expected texts begin with the place of the fault. Inside lists that place carries an index
// from 0: "[1]: size" is the second widget, "shapes[0]: points" the first shape. Single numbers
// are quoted with six decimals, as in -1.000000, while a terrain size is quoted as its JSON, as in
// [0,4]. Rewording a message or changing the order of the checks in a reader means changing the
// rows here.
INSTANTIATE_TEST_SUITE_P(
    LevelData, PartFaults,
    ::testing::Values(
        FaultCase{"sheetClimbsOut", "sprite", R"({"sheet": "../../etc/passwd"})",
                  "sheet: '..' leaves the content folder"},
        FaultCase{"absoluteSheet", "sprite", R"({"sheet": "/home/art.png"})",
                  "sheet: an absolute path"},
        FaultCase{"negativeWidth", "trail", R"({"width": -1})", "width: -1.000000 is not a size"},
        FaultCase{"nanLifetime", "trail", R"({"time": "forever"})", "time: not a finite number"},
        FaultCase{"unknownKey", "light", R"({"radius": 2, "colour": [1, 1, 1]})",
                  "colour: unknown key"},
        FaultCase{"zeroCameraSize", "camera", R"({"size": 0})",
                  "size: 0.000000 is not a size (expected a number above 0)"},
        FaultCase{"negativeDamping", "follow", R"({"damping": [-0.3, 0]})",
                  "damping: negative size"},
        FaultCase{"boundsBackwards", "follow", R"({"bounds": [90, -12]})",
                  "bounds: west end not before east end"},
        FaultCase{"boundsNotAPair", "follow", R"({"bounds": 90})", "bounds: "},
        FaultCase{"unknownWidget", "ui", R"({"type": "dial"})",
                  "type: 'dial' (expected image, text, slider, button or joystick)"},
        FaultCase{"widgetInList", "ui",
                  R"([{"type": "text"}, {"type": "image", "size": [10, -2]}])",
                  "[1]: size: negative size"},
        FaultCase{"pictureClimbsOut", "ui", R"({"type": "image", "picture": "../x.json#2"})",
                  "picture: '..' leaves"},
        FaultCase{"clickSoundClimbsOut", "ui",
                  R"({"type": "button", "clickSound": "../../click.wav"})",
                  "clickSound: a path that climbs out"},
        FaultCase{"polygonTooSmall", "shape",
                  R"({"shapes": [{"kind": "polygon", "points": [[0, 0], [1, 1]]}]})",
                  "shapes[0]: points: fewer than 3 corners"},
        FaultCase{"animatorWithoutController", "animator", R"({"enabled": true})",
                  "controller: missing"},
        FaultCase{"notAnObject", "text", R"("hello")", "not an object"},
        FaultCase{"unknownTerrainStyle", "terrain", R"({"size": [4, 1], "style": "swamp"})",
                  "style: 'swamp' is not a terrain style (expected dawnForest, plainNight, "
                  "villageDusk, ascent or wolfMoonlit)"},
        FaultCase{"terrainStyleNotText", "terrain", R"({"size": [4, 1], "style": 3})",
                  "style: '3' is not a terrain style"},
        FaultCase{"terrainWithoutStyle", "terrain", R"({"size": [4, 1]})",
                  "style: missing (expected dawnForest, "},
        FaultCase{"terrainWithoutSize", "terrain", R"({"style": "ascent"})",
                  "size: missing (expected [width, height], each above 0 and at most 10000)"},
        FaultCase{"terrainOfNoWidth", "terrain", R"({"size": [0, 4], "style": "ascent"})",
                  "size: [0,4] is not a size (expected [width, height], each above 0"},
        FaultCase{"terrainOfNegativeHeight", "terrain", R"({"size": [3, -2], "style": "ascent"})",
                  "size: [3,-2] is not a size"},
        FaultCase{"terrainSizeOfOneNumber", "terrain", R"({"size": [3], "style": "ascent"})",
                  "size: [3] is not a size"},
        FaultCase{"hugeTerrain", "terrain", R"({"size": [50000, 4], "style": "ascent"})",
                  "size: [50000,4] is too large (expected [width, height], each above 0 and at "
                  "most 10000)"},
        FaultCase{"terrainFloatingNotABool", "terrain",
                  R"({"size": [3, 1], "style": "ascent", "floating": "yes"})",
                  "floating: not a bool"},
        FaultCase{"terrainUnknownKey", "terrain",
                  R"({"size": [3, 1], "style": "ascent", "colour": "#fff"})",
                  "colour: unknown key"}),
    [](const auto& info) { return std::string(info.param.name); });

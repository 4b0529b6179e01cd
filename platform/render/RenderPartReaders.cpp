/*
 * Turns the JSON that describes an object's drawing, animation, camera and interface parts into
 * real parts on that object. A reader checks the shape of the JSON and its keys, adds the part,
 * then copies values over the part's defaults. Bad values are reported through the FieldReader
 * instead of stopping the load, so one pass can report several faults, and a KeyedReader ties a
 * report to its key or list index. Where the world offers an asset cache, the sheets and
 * controllers named are loaded at once, so a broken file is reported against the key that named
 * it. Nothing here runs until registerRenderPartReaders has handed the readers to PartReaders.
 */
#include "platform/render/RenderPartReaders.hpp"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "platform/FieldCodec.hpp"
#include "platform/PartReaderKit.hpp"
#include "platform/PartReaders.hpp"
#include "platform/World.hpp"
#include "platform/animation/AnimationModule.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/animation/ContentAssets.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/camera/FollowCamera.hpp"
#include "platform/level/AssetPath.hpp"
#include "platform/render/RenderModule.hpp"
#include "platform/render/RenderParts.hpp"
#include "platform/render/TerrainMesh.hpp"
#include "platform/ui/Widgets.hpp"

namespace {
using nlohmann::json;

// A number that must not be negative (sizes, lifetimes); `positive` also refuses 0.
void readSize(const json& j, const char* key, float& out, FieldReader& r, bool positive = false) {
    // Work on a copy, so a refused number leaves the part's default in place and an untouched copy
    // simply writes the default back.
    float v = out;
    readKey(j, key, v, r);
    // With `positive`, 0 is refused as well: a light radius of 0 gives "0.000000 is not a size
    // (expected a number above 0)", while a trail width of 0 passes.
    if (v < 0.0f || (positive && v == 0.0f)) {
        KeyedReader(r, key).fault(std::to_string(v) + " is not a size (expected a number " +
                                  (positive ? "above 0)" : ">= 0)"));
        return;
    }
    out = v;
}

// The pair is accepted or refused as a whole: [3, -1] leaves both numbers of `out` as they were.
// Zero is allowed in either place.
void readSize(const json& j, const char* key, Vec2& out, FieldReader& r) {
    Vec2 v = out;
    readKey(j, key, v, r);
    if (v.x < 0.0f || v.y < 0.0f) {
        KeyedReader(r, key).fault("negative size (expected [w, h] >= 0)");
        return;
    }
    out = v;
}

// Finds the asset cache through whichever module the world has, the animation module first and
// then the render module. It returns null when neither offers one; callers then skip the checks
// that need the file and keep those on the text alone.
ContentAssets* assetsOf(const World& world) {
    if (const auto* animation = world.module<AnimationModule>();
        animation != nullptr && animation->assets() != nullptr)
        return animation->assets();
    if (const auto* render = world.module<RenderModule>()) return &render->assets();
    return nullptr;
}

// A content path; with the run's asset cache at hand the file itself is checked too.
void readSheetPath(const json& j, const char* key, std::string& out, SceneObject& o,
                   FieldReader& r) {
    // The path is held back until its form has passed, so one that pathFault refuses never reaches
    // the part. An empty path returns early, without a fault and without changing `out`.
    std::string path = out;
    readKey(j, key, path, r);
    if (path.empty()) return;
    KeyedReader keyed(r, key);
    // An interface picture may name one frame of a sheet: "art/icons.json#3".
    const std::string file = path.substr(0, path.find('#'));
    // Only the part before '#' is checked and loaded: "art/icons.json#3" is looked up as
    // "art/icons.json". Without a '#', find returns npos and substr keeps the whole path.
    if (auto fault = ContentAssets::pathFault(file)) return keyed.fault(*fault);
    std::vector<std::string> faults;
    // The sheet is asked for only to collect its faults. They do not hold back the path, which is
    // still stored below, with its "#3" if it has one.
    if (ContentAssets* assets = assetsOf(o.world())) assets->sheet(file, &faults);
    for (const std::string& f : faults) keyed.fault(f);
    out = path;
}

// The part is added before its fields are read, so a faulty field still leaves a SpriteRenderer on
// the object.
void readSprite(SceneObject& o, const json& j, FieldReader& r) {
    if (!isPartObject(j, r)) return;
    refuseUnknownKeys(j, {"sheet", "frame", "color", "sortingOrder", "enabled"}, r);
    auto* s = o.addPart<SpriteRenderer>();
    readSheetPath(j, "sheet", s->sheet, o, r);
    readKey(j, "frame", s->frame, r);
    if (s->frame < 0) KeyedReader(r, "frame").fault("negative (expected a frame index >= 0)");
    readKey(j, "color", s->color, r);
    readKey(j, "sortingOrder", s->sortingOrder, r);
    readKey(j, "enabled", s->enabled, r);
}

// Gives nullopt only when isPartObject refuses the item. Other faults are reported and the shape
// is still returned; an unknown kind stays a rect, the default of Shape.
std::optional<Shape> readShape(const json& j, FieldReader& r) {
    if (!isPartObject(j, r)) return std::nullopt;
    refuseUnknownKeys(j, {"kind", "points", "centre", "size", "color"}, r);
    Shape s;
    std::string kind = "rect";
    readKey(j, "kind", kind, r);
    if (kind == "polygon")
        s.kind = Shape::Kind::Polygon;
    else if (kind == "ellipse")
        s.kind = Shape::Kind::Ellipse;
    else if (kind != "rect")
        KeyedReader(r, "kind").fault("'" + kind + "' (expected polygon, ellipse or rect)");
    readKey(j, "points", s.points, r);
    // Tested after the points are read, so a polygon with no "points" key is caught too, having 0
    // corners. Ellipses and rects take their form from centre and size and need no points.
    if (s.kind == Shape::Kind::Polygon && s.points.size() < 3)
        KeyedReader(r, "points").fault("fewer than 3 corners (expected [[x, y], ...])");
    readKey(j, "centre", s.centre, r);
    readSize(j, "size", s.size, r);
    readKey(j, "color", s.color, r);
    return s;
}

void readShapes(SceneObject& o, const json& j, FieldReader& r) {
    if (!isPartObject(j, r)) return;
    refuseUnknownKeys(j, {"shapes", "sortingOrder", "enabled"}, r);
    auto* s = o.addPart<ShapeRenderer>();
    if (const auto list = j.find("shapes"); list != j.end()) {
        // A value that is not a list ends the reading here, so sortingOrder and enabled keep their
        // defaults. An absent "shapes" key is no fault and gives an empty part.
        if (!list->is_array())
            return KeyedReader(r, "shapes").fault("not a list (expected [{kind, ...}])");
        for (std::size_t i = 0; i < list->size(); ++i) {
            // The index goes into the reported key, so a fault in the third shape is reported
            // under "shapes[2]".
            KeyedReader item(r, "shapes[" + std::to_string(i) + "]");
            if (auto shape = readShape((*list)[i], item)) s->shapes.push_back(*shape);
        }
    }
    readKey(j, "sortingOrder", s->sortingOrder, r);
    readKey(j, "enabled", s->enabled, r);
}

// A terrain piece longer or taller than this (world units) is a typing slip: the longest level
// is a few hundred units, and no collider may be larger either.
constexpr double kLargestTerrain = 10000.0;

// Unlike readSize, this treats a missing key as a fault and refuses zero. Each failure returns
// before `out` is written, so the part keeps its 1 by 1 default.
void readTerrainSize(const json& j, Vec2& out, FieldReader& r) {
    KeyedReader keyed(r, "size");
    const std::string expected = " (expected [width, height], each above 0 and at most " +
                                 std::to_string(static_cast<int>(kLargestTerrain)) + ")";
    const auto size = j.find("size");
    if (size == j.end()) return keyed.fault("missing" + expected);
    if (!size->is_array() || size->size() != 2 || !(*size)[0].is_number() ||
        !(*size)[1].is_number())
        return keyed.fault(size->dump() + " is not a size" + expected);
    // The limits are tested on doubles, before narrowing, so a huge number in the JSON is refused
    // before it is cast to float.
    const double w = (*size)[0].get<double>(), h = (*size)[1].get<double>();
    // Written as a negated "greater than" so that a NaN would be refused too; `w <= 0.0` would let
    // it through.
    if (!(w > 0.0 && h > 0.0)) return keyed.fault(size->dump() + " is not a size" + expected);
    if (!(w <= kLargestTerrain && h <= kLargestTerrain))
        return keyed.fault(size->dump() + " is too large" + expected);
    out = {static_cast<float>(w), static_cast<float>(h)};
}

// Joins the styles for fault messages, with " or " before the last: "dawnForest, plainNight,
// villageDusk, ascent or wolfMoonlit". It is built from kTerrainStyles, so a new style appears in
// the messages by itself.
std::string terrainStyleList() {
    std::string list;
    for (std::size_t i = 0; i < kTerrainStyles.size(); ++i)
        list += (i == 0                           ? ""
                 : i + 1 == kTerrainStyles.size() ? " or "
                                                  : ", ") +
                std::string(kTerrainStyles[i]);
    return list;
}

void readTerrainStyle(const json& j, SceneObject& o, TerrainRenderer& t, FieldReader& r) {
    KeyedReader keyed(r, "style");
    const auto style = j.find("style");
    if (style == j.end()) return keyed.fault("missing (expected " + terrainStyleList() + ")");
    // A value that is not a string is dumped as JSON so the message can quote it: 7 is reported as
    // '7'.
    const std::string name = style->is_string() ? style->get<std::string>() : style->dump();
    if (!style->is_string() ||
        std::find(kTerrainStyles.begin(), kTerrainStyles.end(), name) == kTerrainStyles.end())
        return keyed.fault("'" + name + "' is not a terrain style (expected " + terrainStyleList() +
                           ")");
    // Must be set before sheet() is called below, which builds its path from the style: "ascent"
    // gives "art/terrain_ascent.json".
    t.style = name;
    ContentAssets* assets = assetsOf(o.world());
    if (assets == nullptr) return;
    std::vector<std::string> faults;
    // A sheet that loads must also hold the frames terrain needs. terrainTileFrames is called here
    // only for the faults it adds to the same list; its result is dropped.
    if (const SpriteSheet* sheet = assets->sheet(t.sheet(), &faults))
        terrainTileFrames(*sheet, faults);
    for (const std::string& f : faults) keyed.fault(t.sheet() + ": " + f);
}

void readTerrain(SceneObject& o, const json& j, FieldReader& r) {
    if (!isPartObject(j, r)) return;
    refuseUnknownKeys(j, {"size", "style", "floating", "sortingOrder", "enabled"}, r);
    auto* t = o.addPart<TerrainRenderer>();
    // Size has to come before floating, whose default depends on the height: [12, 1] floats and
    // [12, 3] does not. After a refused size the default height of 1 applies, so the piece floats
    // unless the level says otherwise.
    readTerrainSize(j, t->size, r);
    readTerrainStyle(j, o, *t, r);
    // Thin pieces are ledges in the air unless the level says they stand on something.
    t->floating = t->size.y <= 1.0f;
    readKey(j, "floating", t->floating, r);
    readKey(j, "sortingOrder", t->sortingOrder, r);
    readKey(j, "enabled", t->enabled, r);
}

void readTrail(SceneObject& o, const json& j, FieldReader& r) {
    if (!isPartObject(j, r)) return;
    refuseUnknownKeys(j, {"startColor", "endColor", "time", "width", "enabled", "sortingOrder"}, r);
    auto* t = o.addPart<TrailRenderer>();
    readKey(j, "startColor", t->startColor, r);
    readKey(j, "endColor", t->endColor, r);
    // Zero passes as a lifetime: TrailRenderer::record then clears its points and keeps none.
    readSize(j, "time", t->time, r);
    readSize(j, "width", t->width, r);
    readKey(j, "enabled", t->enabled, r);
    readKey(j, "sortingOrder", t->sortingOrder, r);
}

void readText(SceneObject& o, const json& j, FieldReader& r) {
    if (!isPartObject(j, r)) return;
    refuseUnknownKeys(j, {"text", "color", "size", "stretch", "sortingOrder", "enabled"}, r);
    auto* t = o.addPart<TextRenderer>();
    readKey(j, "text", t->text, r);
    readKey(j, "color", t->color, r);
    readSize(j, "size", t->size, r, true);
    readKey(j, "sortingOrder", t->sortingOrder, r);
    readKey(j, "enabled", t->enabled, r);
}

void readLight(SceneObject& o, const json& j, FieldReader& r) {
    if (!isPartObject(j, r)) return;
    refuseUnknownKeys(j, {"enabled", "radius", "color", "intensity"}, r);
    auto* l = o.addPart<Light2D>();
    readKey(j, "enabled", l->enabled, r);
    // The radius must be above 0, but an intensity of 0 is allowed.
    readSize(j, "radius", l->radius, r, true);
    readKey(j, "color", l->color, r);
    readSize(j, "intensity", l->intensity, r);
}

void readAnimator(SceneObject& o, const json& j, FieldReader& r) {
    if (!isPartObject(j, r)) return;
    refuseUnknownKeys(j, {"controller", "enabled"}, r);
    auto* a = o.addPart<Animator>();
    readKey(j, "controller", a->controllerPath, r);
    readKey(j, "enabled", a->enabled, r);
    KeyedReader keyed(r, "controller");
    // Catches an explicit "" as well as a path that was never filled in.
    if (a->controllerPath.empty())
        return keyed.fault("missing (expected a path under animations/)");
    if (auto fault = ContentAssets::pathFault(a->controllerPath)) {
        // A refused path is wiped, so the Animator does not carry it on.
        a->controllerPath.clear();
        return keyed.fault(*fault);
    }
    ContentAssets* assets = assetsOf(o.world());
    // Without a cache the Animator keeps its path but is given no controller here.
    if (assets == nullptr) return;
    std::vector<std::string> faults;
    auto controller = assets->controller(a->controllerPath, &faults);
    for (const std::string& f : faults) keyed.fault(f);
    if (controller) a->setController(std::move(controller));
}

void readCamera(SceneObject& o, const json& j, FieldReader& r) {
    if (!isPartObject(j, r)) return;
    refuseUnknownKeys(j, {"size", "background"}, r);
    auto* c = o.addPart<Camera>();
    readSize(j, "size", c->orthographicSize, r, true);
    readKey(j, "background", c->backgroundColor, r);
}

// A rig's level ends, west before east.
void readBounds(const json& j, Vec2& out, FieldReader& r) {
    // An absent key must leave here, or the west-before-east test would run on a Vec2 that nobody
    // filled in.
    if (!j.contains("bounds")) return;
    Vec2 v;
    readKey(j, "bounds", v, r);
    // x is the west end and y the east end. Equal ends are refused too: [5, 5] is a fault, [-5,
    // 40] is accepted.
    if (!(v.x < v.y)) {
        KeyedReader(r, "bounds")
            .fault("west end not before east end (expected [left, right] with left < right)");
        return;
    }
    out = v;
}

void readFollow(SceneObject& o, const json& j, FieldReader& r) {
    if (!isPartObject(j, r)) return;
    refuseUnknownKeys(j, {"target", "damping", "deadZone", "offset", "bounds"}, r);
    auto* f = o.addPart<FollowCamera>();
    readKey(j, "target", f->target, r);
    readSize(j, "damping", f->damping, r);
    readSize(j, "deadZone", f->deadZone, r);
    readKey(j, "offset", f->offset, r);
    readBounds(j, f->bounds, r);
}

// Adds the widget that `type` names and reads the fields of that kind; readWidget then fills in
// those shared by all kinds. Each branch must still list the shared keys, or refuseUnknownKeys
// would report them. A new shared key therefore goes into every list here and into readWidget.
UiWidget* makeWidget(SceneObject& o, const json& j, const std::string& type, FieldReader& r) {
    if (type == "image") {
        refuseUnknownKeys(
            j, {"type", "anchor", "offset", "size", "stretch", "sortingOrder", "picture", "color"},
            r);
        auto* w = o.addPart<UiImage>();
        readSheetPath(j, "picture", w->picture, o, r);
        readKey(j, "color", w->color, r);
        return w;
    }
    if (type == "text") {
        refuseUnknownKeys(j,
                          {"type", "anchor", "offset", "size", "stretch", "sortingOrder", "text",
                           "touchText", "keyText", "padText", "color", "fontSize"},
                          r);
        auto* w = o.addPart<UiText>();
        readKey(j, "text", w->text, r);
        readKey(j, "touchText", w->touchText, r);
        readKey(j, "keyText", w->keyText, r);
        readKey(j, "padText", w->padText, r);
        readKey(j, "color", w->color, r);
        readSize(j, "fontSize", w->fontSize, r, true);
        return w;
    }
    if (type == "slider") {
        refuseUnknownKeys(j,
                          {"type", "anchor", "offset", "size", "stretch", "sortingOrder",
                           "minValue", "maxValue", "value", "fillColor", "backgroundColor"},
                          r);
        auto* w = o.addPart<UiSlider>();
        readKey(j, "minValue", w->minValue, r);
        readKey(j, "maxValue", w->maxValue, r);
        readKey(j, "value", w->value, r);
        readKey(j, "fillColor", w->fillColor, r);
        readKey(j, "backgroundColor", w->backgroundColor, r);
        return w;
    }
    if (type == "button") {
        refuseUnknownKeys(
            j,
            {"type", "anchor", "offset", "size", "stretch", "sortingOrder", "label", "picture",
             "color", "key", "tapsKey", "onClick", "clickSound", "touchControl", "handControl"},
            r);
        auto* w = o.addPart<UiButton>();
        readKey(j, "label", w->label, r);
        readSheetPath(j, "picture", w->picture, o, r);
        readKey(j, "color", w->color, r);
        readKey(j, "key", w->key, r);
        readKey(j, "tapsKey", w->tapsKey, r);
        if (const auto click = j.find("onClick"); click != j.end()) {
            KeyedReader keyed(r, "onClick");
            keyed.eventList(*click, w->onClick);
        }
        // Read as an AssetPath, of which the button keeps only the path string. The assignment
        // below is unconditional, so without the key the button gets whatever a fresh AssetPath
        // holds.
        AssetPath clickSound;
        readKey(j, "clickSound", clickSound, r);
        w->clickSound = clickSound.path;
        readKey(j, "touchControl", w->touchControl, r);
        readKey(j, "handControl", w->handControl, r);
        return w;
    }
    if (type == "joystick") {
        refuseUnknownKeys(j,
                          {"type", "anchor", "offset", "size", "stretch", "sortingOrder", "radius",
                           "touchControl", "handControl"},
                          r);
        auto* w = o.addPart<UiJoystick>();
        readSize(j, "radius", w->radius, r, true);
        readKey(j, "touchControl", w->touchControl, r);
        readKey(j, "handControl", w->handControl, r);
        return w;
    }
    // A missing type ends up here too, as an empty name. No part has been added at this point.
    KeyedReader(r, "type").fault("'" + type +
                                 "' (expected image, text, slider, button or joystick)");
    return nullptr;
}

void readWidget(SceneObject& o, const json& j, FieldReader& r) {
    if (!isPartObject(j, r)) return;
    std::string type;
    readKey(j, "type", type, r);
    UiWidget* w = makeWidget(o, j, type, r);
    // The unknown type has been reported already, and there is no widget to place.
    if (w == nullptr) return;
    readKey(j, "anchor", w->rect.anchor, r);
    readKey(j, "offset", w->rect.offset, r);
    readSize(j, "size", w->rect.size, r);
    readKey(j, "stretch", w->rect.stretch, r);
    readKey(j, "sortingOrder", w->sortingOrder, r);
}

// A list puts several widgets on the same object, in list order, and labels their faults "[0]",
// "[1]" and so on. An empty list adds nothing.
void readUi(SceneObject& o, const json& j, FieldReader& r) {
    if (!j.is_array()) return readWidget(o, j, r);
    for (std::size_t i = 0; i < j.size(); ++i) {
        KeyedReader item(r, "[" + std::to_string(i) + "]");
        readWidget(o, j[i], item);
    }
}
}  // namespace

// The readers have internal linkage, so this table is their only way out: a new one has no effect
// until it is added here under its level key.
void registerRenderPartReaders() {
    PartReaders::add("sprite", readSprite);
    PartReaders::add("shape", readShapes);
    PartReaders::add("terrain", readTerrain);
    PartReaders::add("trail", readTrail);
    PartReaders::add("text", readText);
    PartReaders::add("light", readLight);
    PartReaders::add("animator", readAnimator);
    PartReaders::add("camera", readCamera);
    PartReaders::add("follow", readFollow);
    PartReaders::add("ui", readUi);
}

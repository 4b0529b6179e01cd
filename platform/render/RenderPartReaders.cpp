#include "platform/render/RenderPartReaders.hpp"

#include <initializer_list>
#include <string>

#include "platform/FieldCodec.hpp"
#include "platform/PartReaders.hpp"
#include "platform/World.hpp"
#include "platform/animation/AnimationModule.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/animation/ContentAssets.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/camera/FollowCamera.hpp"
#include "platform/render/RenderModule.hpp"
#include "platform/render/RenderParts.hpp"
#include "platform/ui/Widgets.hpp"

namespace {
using nlohmann::json;

// Passes everything to the outer reader, naming the key being read in front of each fault.
class KeyReader : public FieldReader {
  public:
    KeyReader(FieldReader& outer, std::string key) : outer_(outer), key_(std::move(key)) {}
    void fault(const std::string& message) override { outer_.fault(key_ + ": " + message); }
    SceneObject* object(const json& ref) override { return outer_.object(ref); }
    Script* script(const json& ref, const ScriptKind& kind) override {
        return outer_.script(ref, kind);
    }
    Part* part(const json& ref, const std::type_info& type) override {
        return outer_.part(ref, type);
    }
    TemplateRef templ(const json& ref) override { return outer_.templ(ref); }
    void eventList(const json& value, EventList& out) override { outer_.eventList(value, out); }

  private:
    FieldReader& outer_;
    std::string key_;
};

bool isObject(const json& j, FieldReader& r) {
    if (j.is_object()) return true;
    r.fault("not an object (expected {key: value, ...})");
    return false;
}

void refuseUnknownKeys(const json& j, std::initializer_list<const char*> known, FieldReader& r) {
    for (const auto& [key, value] : j.items()) {
        bool ok = false;
        std::string list;
        for (const char* k : known) {
            ok = ok || key == k;
            list += (list.empty() ? "" : ", ") + std::string(k);
        }
        if (!ok) r.fault("unknown key '" + key + "' (expected " + list + ")");
    }
}

template <class T>
void read(const json& j, const char* key, T& out, FieldReader& r) {
    const auto it = j.find(key);
    if (it == j.end()) return;
    KeyReader keyed(r, key);
    FieldCodec<T>::read(*it, out, keyed);
}

// A number that must not be negative (sizes, lifetimes); `positive` also refuses 0.
void readSize(const json& j, const char* key, float& out, FieldReader& r, bool positive = false) {
    float v = out;
    read(j, key, v, r);
    if (v < 0.0f || (positive && v == 0.0f)) {
        KeyReader(r, key).fault(std::to_string(v) + " is not a size (expected a number " +
                                (positive ? "above 0)" : ">= 0)"));
        return;
    }
    out = v;
}

void readSize(const json& j, const char* key, Vec2& out, FieldReader& r) {
    Vec2 v = out;
    read(j, key, v, r);
    if (v.x < 0.0f || v.y < 0.0f) {
        KeyReader(r, key).fault("negative size (expected [w, h] >= 0)");
        return;
    }
    out = v;
}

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
    std::string path = out;
    read(j, key, path, r);
    if (path.empty()) return;
    KeyReader keyed(r, key);
    // An interface picture may name one frame of a sheet: "art/icons.json#3".
    const std::string file = path.substr(0, path.find('#'));
    if (auto fault = ContentAssets::pathFault(file)) return keyed.fault(*fault);
    std::vector<std::string> faults;
    if (ContentAssets* assets = assetsOf(o.world())) assets->sheet(file, &faults);
    for (const std::string& f : faults) keyed.fault(f);
    out = path;
}

void readSprite(SceneObject& o, const json& j, FieldReader& r) {
    if (!isObject(j, r)) return;
    refuseUnknownKeys(j, {"sheet", "frame", "color", "sortingOrder", "enabled"}, r);
    auto* s = o.addPart<SpriteRenderer>();
    readSheetPath(j, "sheet", s->sheet, o, r);
    read(j, "frame", s->frame, r);
    if (s->frame < 0) KeyReader(r, "frame").fault("negative (expected a frame index >= 0)");
    read(j, "color", s->color, r);
    read(j, "sortingOrder", s->sortingOrder, r);
    read(j, "enabled", s->enabled, r);
}

std::optional<Shape> readShape(const json& j, FieldReader& r) {
    if (!isObject(j, r)) return std::nullopt;
    refuseUnknownKeys(j, {"kind", "points", "centre", "size", "color"}, r);
    Shape s;
    std::string kind = "rect";
    read(j, "kind", kind, r);
    if (kind == "polygon")
        s.kind = Shape::Kind::Polygon;
    else if (kind == "ellipse")
        s.kind = Shape::Kind::Ellipse;
    else if (kind != "rect")
        KeyReader(r, "kind").fault("'" + kind + "' (expected polygon, ellipse or rect)");
    read(j, "points", s.points, r);
    if (s.kind == Shape::Kind::Polygon && s.points.size() < 3)
        KeyReader(r, "points").fault("fewer than 3 corners (expected [[x, y], ...])");
    read(j, "centre", s.centre, r);
    readSize(j, "size", s.size, r);
    read(j, "color", s.color, r);
    return s;
}

void readShapes(SceneObject& o, const json& j, FieldReader& r) {
    if (!isObject(j, r)) return;
    refuseUnknownKeys(j, {"shapes", "sortingOrder", "enabled"}, r);
    auto* s = o.addPart<ShapeRenderer>();
    if (const auto list = j.find("shapes"); list != j.end()) {
        if (!list->is_array())
            return KeyReader(r, "shapes").fault("not a list (expected [{kind, ...}])");
        for (std::size_t i = 0; i < list->size(); ++i) {
            KeyReader item(r, "shapes[" + std::to_string(i) + "]");
            if (auto shape = readShape((*list)[i], item)) s->shapes.push_back(*shape);
        }
    }
    read(j, "sortingOrder", s->sortingOrder, r);
    read(j, "enabled", s->enabled, r);
}

void readTrail(SceneObject& o, const json& j, FieldReader& r) {
    if (!isObject(j, r)) return;
    refuseUnknownKeys(j, {"startColor", "endColor", "time", "width", "enabled", "sortingOrder"}, r);
    auto* t = o.addPart<TrailRenderer>();
    read(j, "startColor", t->startColor, r);
    read(j, "endColor", t->endColor, r);
    readSize(j, "time", t->time, r);
    readSize(j, "width", t->width, r);
    read(j, "enabled", t->enabled, r);
    read(j, "sortingOrder", t->sortingOrder, r);
}

void readText(SceneObject& o, const json& j, FieldReader& r) {
    if (!isObject(j, r)) return;
    refuseUnknownKeys(j, {"text", "color", "size", "sortingOrder", "enabled"}, r);
    auto* t = o.addPart<TextRenderer>();
    read(j, "text", t->text, r);
    read(j, "color", t->color, r);
    readSize(j, "size", t->size, r, true);
    read(j, "sortingOrder", t->sortingOrder, r);
    read(j, "enabled", t->enabled, r);
}

void readLight(SceneObject& o, const json& j, FieldReader& r) {
    if (!isObject(j, r)) return;
    refuseUnknownKeys(j, {"enabled", "radius", "color", "intensity"}, r);
    auto* l = o.addPart<Light2D>();
    read(j, "enabled", l->enabled, r);
    readSize(j, "radius", l->radius, r, true);
    read(j, "color", l->color, r);
    readSize(j, "intensity", l->intensity, r);
}

void readAnimator(SceneObject& o, const json& j, FieldReader& r) {
    if (!isObject(j, r)) return;
    refuseUnknownKeys(j, {"controller", "enabled"}, r);
    auto* a = o.addPart<Animator>();
    read(j, "controller", a->controllerPath, r);
    read(j, "enabled", a->enabled, r);
    KeyReader keyed(r, "controller");
    if (a->controllerPath.empty())
        return keyed.fault("missing (expected a path under animations/)");
    if (auto fault = ContentAssets::pathFault(a->controllerPath)) {
        a->controllerPath.clear();
        return keyed.fault(*fault);
    }
    ContentAssets* assets = assetsOf(o.world());
    if (assets == nullptr) return;
    std::vector<std::string> faults;
    auto controller = assets->controller(a->controllerPath, &faults);
    for (const std::string& f : faults) keyed.fault(f);
    if (controller) a->setController(std::move(controller));
}

void readCamera(SceneObject& o, const json& j, FieldReader& r) {
    if (!isObject(j, r)) return;
    refuseUnknownKeys(j, {"size", "background"}, r);
    auto* c = o.addPart<Camera>();
    readSize(j, "size", c->orthographicSize, r, true);
    read(j, "background", c->backgroundColor, r);
}

void readFollow(SceneObject& o, const json& j, FieldReader& r) {
    if (!isObject(j, r)) return;
    refuseUnknownKeys(j, {"target", "damping", "deadZone", "offset"}, r);
    auto* f = o.addPart<FollowCamera>();
    read(j, "target", f->target, r);
    readSize(j, "damping", f->damping, r);
    readSize(j, "deadZone", f->deadZone, r);
    read(j, "offset", f->offset, r);
}

UiWidget* makeWidget(SceneObject& o, const json& j, const std::string& type, FieldReader& r) {
    if (type == "image") {
        refuseUnknownKeys(
            j, {"type", "anchor", "offset", "size", "sortingOrder", "picture", "color"}, r);
        auto* w = o.addPart<UiImage>();
        readSheetPath(j, "picture", w->picture, o, r);
        read(j, "color", w->color, r);
        return w;
    }
    if (type == "text") {
        refuseUnknownKeys(
            j, {"type", "anchor", "offset", "size", "sortingOrder", "text", "color", "fontSize"},
            r);
        auto* w = o.addPart<UiText>();
        read(j, "text", w->text, r);
        read(j, "color", w->color, r);
        readSize(j, "fontSize", w->fontSize, r, true);
        return w;
    }
    if (type == "slider") {
        refuseUnknownKeys(j,
                          {"type", "anchor", "offset", "size", "sortingOrder", "minValue",
                           "maxValue", "value", "fillColor", "backgroundColor"},
                          r);
        auto* w = o.addPart<UiSlider>();
        read(j, "minValue", w->minValue, r);
        read(j, "maxValue", w->maxValue, r);
        read(j, "value", w->value, r);
        read(j, "fillColor", w->fillColor, r);
        read(j, "backgroundColor", w->backgroundColor, r);
        return w;
    }
    if (type == "button") {
        refuseUnknownKeys(j,
                          {"type", "anchor", "offset", "size", "sortingOrder", "label", "picture",
                           "color", "key", "onClick", "touchControl"},
                          r);
        auto* w = o.addPart<UiButton>();
        read(j, "label", w->label, r);
        readSheetPath(j, "picture", w->picture, o, r);
        read(j, "color", w->color, r);
        read(j, "key", w->key, r);
        if (const auto click = j.find("onClick"); click != j.end()) {
            KeyReader keyed(r, "onClick");
            keyed.eventList(*click, w->onClick);
        }
        read(j, "touchControl", w->touchControl, r);
        return w;
    }
    if (type == "joystick") {
        refuseUnknownKeys(
            j, {"type", "anchor", "offset", "size", "sortingOrder", "radius", "touchControl"}, r);
        auto* w = o.addPart<UiJoystick>();
        readSize(j, "radius", w->radius, r, true);
        read(j, "touchControl", w->touchControl, r);
        return w;
    }
    KeyReader(r, "type").fault("'" + type + "' (expected image, text, slider, button or joystick)");
    return nullptr;
}

void readWidget(SceneObject& o, const json& j, FieldReader& r) {
    if (!isObject(j, r)) return;
    std::string type;
    read(j, "type", type, r);
    UiWidget* w = makeWidget(o, j, type, r);
    if (w == nullptr) return;
    read(j, "anchor", w->rect.anchor, r);
    read(j, "offset", w->rect.offset, r);
    readSize(j, "size", w->rect.size, r);
    read(j, "sortingOrder", w->sortingOrder, r);
}

void readUi(SceneObject& o, const json& j, FieldReader& r) {
    if (!j.is_array()) return readWidget(o, j, r);
    for (std::size_t i = 0; i < j.size(); ++i) {
        KeyReader item(r, "[" + std::to_string(i) + "]");
        readWidget(o, j[i], item);
    }
}
}  // namespace

void registerRenderPartReaders() {
    PartReaders::add("sprite", readSprite);
    PartReaders::add("shape", readShapes);
    PartReaders::add("trail", readTrail);
    PartReaders::add("text", readText);
    PartReaders::add("light", readLight);
    PartReaders::add("animator", readAnimator);
    PartReaders::add("camera", readCamera);
    PartReaders::add("follow", readFollow);
    PartReaders::add("ui", readUi);
}

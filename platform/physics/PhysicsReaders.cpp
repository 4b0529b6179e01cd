/*
 * Turns the "body" and "colliders" entries of an object's JSON into Rigidbody and Collider parts
 * on that object. Each entry's fields are read into locals first, and every problem goes through a
 * Faults object that adds the key path and remembers that something failed. A part is added only
 * while its Faults is still clean, so a bad entry leaves no half-configured part behind. Colliders
 * pass one more test before they are built: their extent under the scales in force must fit the
 * physics world.
 */
#include "platform/physics/PhysicsReaders.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/FieldCodec.hpp"
#include "platform/PartReaders.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace {
using nlohmann::json;

// Larger than any level (a few hundred metres) by far; beyond it a number is a typing slip and
// would push Box2D's float arithmetic past where it is exact.
constexpr double kLargestExtent = 10000.0;
// Mass ratios beyond this make Box2D's solver jitter; a game body weighs grams to tonnes.
constexpr double kLargestMass = 1.0e6;
// Used on both sides of zero: gravityScale may run from -1000 to 1000, and a negative one pulls
// the body against gravity.
constexpr double kLargestGravityScale = 1000.0;
constexpr double kLargestFriction = 100.0;
// Box2D pairs every two overlapping colliders in its broad phase, even on one body: a pile of
// them costs memory by the square. Game objects carry one or two.
constexpr std::size_t kMaxCollidersPerObject = 16;

/// Faults carry the key path inside the part, since the reader only knows the part's place.
class Faults {
  public:
    Faults(FieldReader& reader, std::string where) : reader_(reader), where_(std::move(where)) {}
    // With where_ "colliders[2]" and key "size" the message starts "colliders[2].size: "; an empty
    // key blames the entry itself, "colliders[2]: ". One call makes ok() false for good, so a
    // separate entry needs its own Faults.
    void operator()(std::string_view key, const std::string& what) {
        reader_.fault(where_ + (key.empty() ? "" : "." + std::string(key)) + ": " + what);
        ok_ = false;
    }
    [[nodiscard]] bool ok() const { return ok_; }

  private:
    FieldReader& reader_;
    std::string where_;
    bool ok_ = true;
};

// Reports each unknown key separately rather than stopping at the first. The value must already be
// known to be an object.
void refuseUnknownKeys(const json& value, std::initializer_list<std::string_view> known,
                       Faults& fault) {
    std::string list;
    for (std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
    for (const auto& [key, _] : value.items())
        if (std::find(known.begin(), known.end(), key) == known.end())
            fault(key, "unknown key (expected one of: " + list + ")");
}

/// A finite number in [low, high] (low excluded when `lowOpen`), or the fallback with a fault.
float readNumber(const json& value, std::string_view key, double low, bool lowOpen, double high,
                 float fallback, Faults& fault) {
    // The bounds are printed as whole numbers, so a fractional limit such as 0.5 would be enforced
    // correctly but shown as 0.
    const auto expected = [&] {
        return std::string("expected a number ") + (lowOpen ? "> " : ">= ") +
               std::to_string(static_cast<long long>(low)) +
               " and <= " + std::to_string(static_cast<long long>(high));
    };
    // The type test has to come first, because get<double>() throws on a value such as a string.
    if (!value.is_number() || !std::isfinite(value.get<double>())) {
        fault(key, "not a finite number (" + expected() + ")");
        return fallback;
    }
    const double v = value.get<double>();
    // An open low end refuses the bound itself: mass 0 is a fault, while friction 0 passes because
    // its range is closed. The high end is always included.
    if ((lowOpen ? v <= low : v < low) || v > high) {
        fault(key, std::to_string(v) + " is out of range (" + expected() + ")");
        return fallback;
    }
    return static_cast<float>(v);
}

bool readBool(const json& value, std::string_view key, bool fallback, Faults& fault) {
    if (!value.is_boolean()) {
        fault(key, "not a bool (expected true or false)");
        return fallback;
    }
    return value.get<bool>();
}

// Both components are checked even if the first fails, so [0, -1] as a size gives two faults, both
// under the same key.
Vec2 readVec2(const json& value, std::string_view key, double low, bool lowOpen, Vec2 fallback,
              Faults& fault) {
    if (!value.is_array() || value.size() != 2) {
        fault(key, "not a pair of numbers (expected [x, y])");
        return fallback;
    }
    return {readNumber(value[0], key, low, lowOpen, kLargestExtent, fallback.x, fault),
            readNumber(value[1], key, low, lowOpen, kLargestExtent, fallback.y, fault)};
}

// Reads all fields before giving up, so one load reports every bad key of the body. Absent keys
// keep the defaults set here: dynamic, gravity scale 1, mass 1, free to rotate.
void readBody(SceneObject& object, const json& value, FieldReader& reader) {
    Faults fault(reader, "body");
    if (!value.is_object()) {
        fault("",
              "not an object (expected {\"type\": \"dynamic\" | \"kinematic\" | \"static\", ...})");
        return;
    }
    if (object.getPart<Rigidbody>() != nullptr) {
        fault("", "the object already has a body (expected one at most)");
        return;
    }
    refuseUnknownKeys(value, {"type", "gravityScale", "fixedRotation", "mass"}, fault);
    BodyType type = BodyType::Dynamic;
    if (const auto t = value.find("type"); t != value.end()) {
        // A type that is not a string matches none of the names and gets the same fault as a
        // misspelt one.
        const std::string name = t->is_string() ? t->get<std::string>() : "";
        if (name == "dynamic")
            type = BodyType::Dynamic;
        else if (name == "kinematic")
            type = BodyType::Kinematic;
        else if (name == "static")
            type = BodyType::Static;
        else
            fault("type", "unknown body type (expected \"dynamic\", \"kinematic\" or \"static\")");
    }
    float gravityScale = 1.0f;
    float mass = 1.0f;
    bool fixedRotation = false;
    // The contains() test is required: operator[] on a const json object must not be given a
    // missing key.
    if (value.contains("gravityScale"))
        gravityScale = readNumber(value["gravityScale"], "gravityScale", -kLargestGravityScale,
                                  false, kLargestGravityScale, gravityScale, fault);
    if (value.contains("mass"))
        mass = readNumber(value["mass"], "mass", 0.0, true, kLargestMass, mass, fault);
    if (value.contains("fixedRotation"))
        fixedRotation = readBool(value["fixedRotation"], "fixedRotation", fixedRotation, fault);
    if (!fault.ok()) return;
    auto* body = object.addPart<Rigidbody>(type);
    body->setGravityScale(gravityScale);
    body->setMass(mass);
    body->setFixedRotation(fixedRotation);
}

// Adds the shape's part and returns it, or returns null with a fault recorded. Keys are checked
// per shape, so "radius" on a box is refused as unknown.
Collider* buildShape(SceneObject& object, const json& value, Faults& fault) {
    const auto shape = value.find("shape");
    const std::string name =
        shape != value.end() && shape->is_string() ? shape->get<std::string>() : "";
    if (name == "box") {
        refuseUnknownKeys(value, {"shape", "size", "offset", "trigger", "enabled", "friction"},
                          fault);
        if (!value.contains("size")) {
            fault("size", "missing (expected [width, height] > 0)");
            return nullptr;
        }
        const Vec2 size = readVec2(value["size"], "size", 0.0, true, {1, 1}, fault);
        // The {1, 1} passed above never becomes a real size: whenever it is used, a fault has been
        // recorded and no part is added.
        return fault.ok() ? object.addPart<BoxCollider>(size) : nullptr;
    }
    if (name == "circle") {
        refuseUnknownKeys(value, {"shape", "radius", "offset", "trigger", "enabled", "friction"},
                          fault);
        if (!value.contains("radius")) {
            fault("radius", "missing (expected a number > 0)");
            return nullptr;
        }
        const float r =
            readNumber(value["radius"], "radius", 0.0, true, kLargestExtent, 0.5f, fault);
        return fault.ok() ? object.addPart<CircleCollider>(r) : nullptr;
    }
    fault("shape", "unknown collider shape (expected \"box\" or \"circle\")");
    return nullptr;
}

/// The shape's size as authored (a circle's diameter both ways), or nothing when it is not a
/// size in the object's own space (buildShape reports that).
std::optional<Vec2> authoredSize(const json& value) {
    // These limits match the ones buildShape applies to size and radius. If they drifted apart, a
    // size accepted there but rejected here would skip the world-extent check.
    const auto finite = [](const json& n) {
        return n.is_number() && n.get<double>() > 0.0 && n.get<double>() <= kLargestExtent;
    };
    if (const auto size = value.find("size"); size != value.end() && size->is_array() &&
                                              size->size() == 2 && finite((*size)[0]) &&
                                              finite((*size)[1]))
        return Vec2{(*size)[0].get<float>(), (*size)[1].get<float>()};
    // Doubling matters for the limit: radius 6000 is in range for its own key, but the circle is
    // 12000 m across and fails the world check even unscaled.
    if (const auto radius = value.find("radius"); radius != value.end() && finite(*radius))
        return Vec2{2.0f * radius->get<float>(), 2.0f * radius->get<float>()};
    return std::nullopt;
}

/// A collider is refused when the scales above its object blow it past the world's bounds.
bool fitsTheWorld(const SceneObject& object, const json& value, Vec2 offset, Faults& fault) {
    const std::optional<Vec2> size = authoredSize(value);
    // True here means "nothing to measure", not "fits"; buildShape runs next and reports the
    // missing or bad size.
    if (!size) return true;
    const float extent = colliderWorldExtent(object, *size, offset);
    if (std::isfinite(extent) && extent <= kLargestColliderExtent) return true;
    // A stream keeps huge values short (1.5e+07) where std::to_string would write out every digit.
    std::ostringstream metres;
    metres << extent;
    fault("", "its extent in the world after the scales above it is " + metres.str() +
                  " m (expected a finite extent of at most " +
                  std::to_string(static_cast<long long>(kLargestColliderExtent)) + " m)");
    return false;
}

// Fields common to both shapes come first, and a fault in them returns before the shape is looked
// at, so shape faults show up only once these are right.
void readCollider(SceneObject& object, const json& value, Faults& fault) {
    if (!value.is_object()) {
        fault("", "not an object (expected {\"shape\": \"box\" | \"circle\", ...})");
        return;
    }
    Vec2 offset;
    bool trigger = false;
    bool enabled = true;
    // Matches Collider's own default. Since setFriction is called below even when the key is
    // absent, this value is the one that counts for loaded colliders; change both together.
    float friction = 0.4f;
    if (value.contains("offset"))
        offset = readVec2(value["offset"], "offset", -kLargestExtent, false, {}, fault);
    if (value.contains("trigger")) trigger = readBool(value["trigger"], "trigger", false, fault);
    if (value.contains("enabled")) enabled = readBool(value["enabled"], "enabled", true, fault);
    if (value.contains("friction"))
        friction = readNumber(value["friction"], "friction", 0.0, false, kLargestFriction, friction,
                              fault);
    if (!fault.ok()) return;
    if (!fitsTheWorld(object, value, offset, fault)) return;
    Collider* collider = buildShape(object, value, fault);
    if (collider == nullptr) return;
    collider->setOffset(offset);
    collider->setTrigger(trigger);
    collider->setEnabled(enabled);
    collider->setFriction(friction);
}

void readColliders(SceneObject& object, const json& value, FieldReader& reader) {
    if (!value.is_array()) {
        Faults fault(reader, "colliders");
        fault("", "not a list (expected a list of {\"shape\": \"box\" | \"circle\", ...})");
        return;
    }
    // Refuses the whole list instead of cutting it short: 17 entries add no collider at all.
    if (value.size() > kMaxCollidersPerObject) {
        Faults fault(reader, "colliders");
        fault("", std::to_string(value.size()) + " colliders on one object (expected at most " +
                      std::to_string(kMaxCollidersPerObject) + ")");
        return;
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A fresh Faults per entry keeps failures apart: if entry 1 is bad, entries 0 and 2 are
        // still added.
        Faults fault(reader, "colliders[" + std::to_string(i) + "]");
        readCollider(object, value[i], fault);
    }
}
}  // namespace

// Neither key depends on the other being read first: a body that registers with Physics makes the
// colliders at or below its object look for their body again.
void registerPhysicsPartReaders() {
    PartReaders::add("body", readBody);
    PartReaders::add("colliders", readColliders);
}

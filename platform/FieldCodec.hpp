#pragma once
// How authored field values are read from level data. A FieldReader (the level loader) gives
// the codecs its context: fault reporting and reference resolution. Codecs for engine types
// live here; a subsystem with its own field types adds specialisations next to them.

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/EventList.hpp"
#include "platform/Handle.hpp"
#include "platform/Reflection.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Template.hpp"
#include "platform/Types.hpp"

class SceneObject;
class Script;
class Part;

/// The parts a part reference accepts: `T` itself or any kind derived from it, so a reference to
/// a `Collider` takes a box as well as a circle. `type` names what was expected in a fault.
struct PartType {
    const std::type_info& type;
    bool (*accepts)(const Part&);

    template <class T>
    static PartType of() {
        return {typeid(T), [](const Part& p) { return dynamic_cast<const T*>(&p) != nullptr; }};
    }
};

class FieldReader {
  public:
    virtual ~FieldReader() = default;
    /// Records a fault at the field being read: "what is wrong (expected ...)".
    virtual void fault(const std::string& message) = 0;
    /// Resolve a reference to an object / a script of a kind / a part; null (with a fault
    /// recorded) when it dangles. JSON null is "no reference" and is not a fault.
    virtual SceneObject* object(const nlohmann::json& ref) = 0;
    virtual Script* script(const nlohmann::json& ref, const ScriptKind& kind) = 0;
    /// A reference to a script of any kind: the reference names its kind (`"kind": "..."`).
    virtual Script* anyScript(const nlohmann::json& ref);
    virtual Part* part(const nlohmann::json& ref, const PartType& wanted) = 0;
    virtual TemplateRef templ(const nlohmann::json& ref) = 0;
    /// Reads `[{target, script, method, arg}]`.
    virtual void eventList(const nlohmann::json& value, EventList& out) = 0;
};

namespace codec_detail {
inline bool finiteNumber(const nlohmann::json& j) {
    return j.is_number() && std::isfinite(j.get<double>());
}
inline float readFloat(const nlohmann::json& j, FieldReader& r, float fallback) {
    if (!finiteNumber(j)) {
        r.fault("not a finite number (expected a number)");
        return fallback;
    }
    const double v = j.get<double>();
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
        r.fault("out of range (expected a number a float can hold)");
        return fallback;
    }
    return static_cast<float>(v);
}
}  // namespace codec_detail

template <>
struct FieldCodec<float> {
    static std::string expected() { return "a number"; }
    static void read(const nlohmann::json& j, float& out, FieldReader& r) {
        out = codec_detail::readFloat(j, r, out);
    }
};

template <>
struct FieldCodec<int> {
    static std::string expected() { return "a whole number"; }
    static void read(const nlohmann::json& j, int& out, FieldReader& r) {
        if (!j.is_number_integer() || j.get<long long>() > std::numeric_limits<int>::max() ||
            j.get<long long>() < std::numeric_limits<int>::min()) {
            r.fault("not a whole number (expected a whole number)");
            return;
        }
        out = j.get<int>();
    }
};

template <>
struct FieldCodec<bool> {
    static std::string expected() { return "true or false"; }
    static void read(const nlohmann::json& j, bool& out, FieldReader& r) {
        if (!j.is_boolean()) {
            r.fault("not a bool (expected true or false)");
            return;
        }
        out = j.get<bool>();
    }
};

template <>
struct FieldCodec<std::string> {
    static std::string expected() { return "a string"; }
    static void read(const nlohmann::json& j, std::string& out, FieldReader& r) {
        if (!j.is_string()) {
            r.fault("not a string (expected a string)");
            return;
        }
        out = j.get<std::string>();
    }
};

template <>
struct FieldCodec<Vec2> {
    static std::string expected() { return "[x, y]"; }
    static void read(const nlohmann::json& j, Vec2& out, FieldReader& r) {
        if (!j.is_array() || j.size() != 2) {
            r.fault("not a vector (expected [x, y])");
            return;
        }
        out = {codec_detail::readFloat(j[0], r, out.x), codec_detail::readFloat(j[1], r, out.y)};
    }
};

template <>
struct FieldCodec<Vec3> {
    static std::string expected() { return "[x, y] or [x, y, z]"; }
    static void read(const nlohmann::json& j, Vec3& out, FieldReader& r) {
        if (!j.is_array() || j.size() < 2 || j.size() > 3) {
            r.fault("not a vector (expected [x, y] or [x, y, z])");
            return;
        }
        out = {codec_detail::readFloat(j[0], r, out.x), codec_detail::readFloat(j[1], r, out.y),
               j.size() == 3 ? codec_detail::readFloat(j[2], r, out.z) : 0.0f};
    }
};

template <>
struct FieldCodec<Rgba> {
    static std::string expected() {
        return "[r, g, b] or [r, g, b, a] from 0 to 1, or \"#rrggbb[aa]\"";
    }
    static void read(const nlohmann::json& j, Rgba& out, FieldReader& r);
};

template <>
struct FieldCodec<LayerMask> {
    static std::string expected() { return "a list of layer numbers 0..31"; }
    static void read(const nlohmann::json& j, LayerMask& out, FieldReader& r);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string expected() { return "a list of " + FieldCodec<T>::expected(); }
    static void read(const nlohmann::json& j, std::vector<T>& out, FieldReader& r) {
        if (!j.is_array()) {
            r.fault("not a list (expected " + expected() + ")");
            return;
        }
        out.clear();
        out.reserve(j.size());
        for (const auto& item : j) {
            T value{};
            FieldCodec<T>::read(item, value, r);
            out.push_back(std::move(value));
        }
    }
};

template <>
struct FieldCodec<Handle<SceneObject>> {
    static std::string expected() { return "an object reference"; }
    static void read(const nlohmann::json& j, Handle<SceneObject>& out, FieldReader& r) {
        out = Handle<SceneObject>(r.object(j));
    }
};

/// A reference to a script of a kind, or to a platform part.
template <class T>
struct FieldCodec<Handle<T>, std::enable_if_t<std::is_base_of_v<Script, T>>> {
    static std::string expected() { return "a reference to a " + std::string(T::kindName); }
    static void read(const nlohmann::json& j, Handle<T>& out, FieldReader& r) {
        out = Handle<T>(static_cast<T*>(r.script(j, kindOf<T>())));
    }
};

template <class T>
struct FieldCodec<Handle<T>, std::enable_if_t<std::is_base_of_v<Part, T>>> {
    static std::string expected() { return "a part reference"; }
    static void read(const nlohmann::json& j, Handle<T>& out, FieldReader& r) {
        out = Handle<T>(static_cast<T*>(r.part(j, PartType::of<T>())));
    }
};

template <>
struct FieldCodec<Handle<Script>> {
    static std::string expected() { return "a script reference naming its kind"; }
    static void read(const nlohmann::json& j, Handle<Script>& out, FieldReader& r) {
        out = Handle<Script>(r.anyScript(j));
    }
};

template <>
struct FieldCodec<TemplateRef> {
    static std::string expected() { return "a template name"; }
    static void read(const nlohmann::json& j, TemplateRef& out, FieldReader& r) {
        out = r.templ(j);
    }
};

template <>
struct FieldCodec<EventList> {
    static std::string expected() { return "a list of {target, script, method, arg}"; }
    static void read(const nlohmann::json& j, EventList& out, FieldReader& r) {
        r.eventList(j, out);
    }
};

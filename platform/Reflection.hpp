#pragma once
// What level data may know about a script kind: its name, its authored fields and the methods
// that may be called by name (delayed calls, event lists, animation events, buttons, cutscene
// signals). Each kind declares this once, in a static `describe(KindBuilder<Kind>&)`:
//
//     static constexpr std::string_view kindName = "PlayerHealth";
//     static void describe(KindBuilder<PlayerHealth>& k) {
//         k.field("health", &PlayerHealth::health);
//         k.method("GainHealth", &PlayerHealth::GainHealth);
//     }
//
// Everything that reads fields or calls methods by name goes through the resulting ScriptKind.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/Handle.hpp"

class Script;
class SceneObject;
class FieldReader;

/// The one argument a method called by name may take.
enum class ArgKind { None, Float, Int, Bool, String, Object };
using MethodArg = std::variant<std::monostate, float, int, bool, std::string, Handle<SceneObject>>;

const char* argKindName(ArgKind kind);

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Script&, const MethodArg&)> call;
};

struct FieldInfo {
    std::string name;
    /// Human words for the JSON the field takes, used in loader messages ("a number").
    std::string expected;
    std::function<void(Script&, const nlohmann::json&, FieldReader&)> read;
};

class ScriptKind {
public:
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Script>()> create;
    std::vector<FieldInfo> fields;  // in declaration order
    std::vector<MethodInfo> methods;
    bool receivesFrame = false;        // overrides onFrame
    bool receivesPhysicsStep = false;  // overrides onPhysicsStep

    [[nodiscard]] const FieldInfo* field(std::string_view fieldName) const;
    [[nodiscard]] const MethodInfo* method(std::string_view methodName) const;
};

/// Every registered kind, by name. Kinds register themselves the first time `kindOf<T>()` runs.
class ScriptKinds {
public:
    static const ScriptKind* find(std::string_view name);
    static std::vector<const ScriptKind*> all();
    /// Keeps the kind for the program's life. If the name is already taken by another class the
    /// first keeps the name (the clash is logged) and the newcomer stays reachable by type only.
    static const ScriptKind* add(std::unique_ptr<ScriptKind> kind);
};

namespace reflection_detail {
template <class A>
constexpr ArgKind argKindOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, float> || std::is_same_v<D, double>) return ArgKind::Float;
    else if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
    else if constexpr (std::is_integral_v<D>) return ArgKind::Int;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
        return ArgKind::String;
    else if constexpr (std::is_same_v<D, SceneObject*>) return ArgKind::Object;
    else static_assert(sizeof(A) == 0, "a method called by name takes a number, bool, string or object");
}

float argAsFloat(const MethodArg& arg);
int argAsInt(const MethodArg& arg);
bool argAsBool(const MethodArg& arg);
std::string argAsString(const MethodArg& arg);
SceneObject* argAsObject(const MethodArg& arg);

template <class A>
decltype(auto) convertArg(const MethodArg& arg) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, float> || std::is_same_v<D, double>) return static_cast<D>(argAsFloat(arg));
    else if constexpr (std::is_same_v<D, bool>) return argAsBool(arg);
    else if constexpr (std::is_integral_v<D>) return static_cast<D>(argAsInt(arg));
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
        return argAsString(arg);
    else return argAsObject(arg);
}
}  // namespace reflection_detail

/// Reads one field's JSON into its C++ value. Specialised per field type; the level loader and
/// the asset systems add specialisations for references and assets.
template <class F, class Enable = void>
struct FieldCodec;

template <class T>
class KindBuilder {
public:
    explicit KindBuilder(ScriptKind& kind) : kind_(kind) {}

    template <class F>
    KindBuilder& field(std::string name, F T::*member) {
        kind_.fields.push_back(FieldInfo{
            std::move(name), FieldCodec<F>::expected(),
            [member](Script& s, const nlohmann::json& j, FieldReader& r) {
                FieldCodec<F>::read(j, static_cast<T&>(s).*member, r);
            }});
        return *this;
    }

    template <class R>
    KindBuilder& method(std::string name, R (T::*fn)()) {
        kind_.methods.push_back(
            MethodInfo{std::move(name), ArgKind::None, [fn](Script& s, const MethodArg&) { (static_cast<T&>(s).*fn)(); }});
        return *this;
    }

    template <class R, class A>
    KindBuilder& method(std::string name, R (T::*fn)(A)) {
        kind_.methods.push_back(MethodInfo{std::move(name), reflection_detail::argKindOf<A>(),
                                           [fn](Script& s, const MethodArg& arg) {
                                               (static_cast<T&>(s).*fn)(reflection_detail::convertArg<A>(arg));
                                           }});
        return *this;
    }

private:
    ScriptKind& kind_;
};

/// The kind of script class T (registering it on first use). T declares `kindName` and
/// `describe`; a class with nothing to declare may omit `describe`.
template <class T>
const ScriptKind& kindOf() {
    static const ScriptKind* kind = [] {
        auto k = std::make_unique<ScriptKind>();
        k->name = std::string(T::kindName);
        k->type = typeid(T);
        k->create = [] { return std::unique_ptr<Script>(new T()); };
        // A member pointer to an inherited virtual has the base's class type: comparing the two
        // tells whether T (or a base between) overrides the moment, so idle kinds cost nothing.
        k->receivesFrame = !std::is_same_v<decltype(&T::onFrame), void (Script::*)()>;
        k->receivesPhysicsStep = !std::is_same_v<decltype(&T::onPhysicsStep), void (Script::*)()>;
        if constexpr (requires(KindBuilder<T>& b) { T::describe(b); }) {
            KindBuilder<T> builder(*k);
            T::describe(builder);
        }
        return ScriptKinds::add(std::move(k));
    }();
    return *kind;
}

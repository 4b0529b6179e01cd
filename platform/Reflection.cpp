/*
 * Holds the registry of script kinds and converts the variant argument of a call by name into what
 * the method takes. kindOf builds a kind once and passes it to add, after which find and all can
 * serve it. The argAs functions run later, when a call closure made by KindBuilder goes through
 * convertArg.
 */
#include "platform/Reflection.hpp"

#include <cmath>

#include "platform/Log.hpp"
#include "platform/SceneObject.hpp"

namespace {
// byName points into owned; the kinds sit behind unique_ptr, so their addresses survive the vector
// growing.
struct KindTable {
    std::map<std::string, const ScriptKind*, std::less<>> byName;
    std::vector<std::unique_ptr<ScriptKind>> owned;
};
KindTable& kinds() {
    static KindTable t;
    return t;
}
}  // namespace

const char* argKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "no argument";
        case ArgKind::Float: return "a number";
        case ArgKind::Int: return "a whole number";
        case ArgKind::Bool: return "true or false";
        case ArgKind::String: return "a string";
        case ArgKind::Object: return "an object reference";
    }
    return "?";
}

const FieldInfo* ScriptKind::field(std::string_view fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* ScriptKind::method(std::string_view methodName) const {
    for (const MethodInfo& m : methods)
        if (m.name == methodName) return &m;
    return nullptr;
}

const ScriptKind* ScriptKinds::find(std::string_view name) {
    auto it = kinds().byName.find(name);
    return it == kinds().byName.end() ? nullptr : it->second;
}

// Sorted by name, and without kinds that lost a name clash.
std::vector<const ScriptKind*> ScriptKinds::all() {
    std::vector<const ScriptKind*> out;
    for (const auto& [name, kind] : kinds().byName) out.push_back(kind);
    return out;
}

const ScriptKind* ScriptKinds::add(std::unique_ptr<ScriptKind> kind) {
    KindTable& t = kinds();
    const ScriptKind* raw = kind.get();
    // Stored before the name is tested, because kindOf keeps the returned pointer even when the
    // name is taken.
    t.owned.push_back(std::move(kind));
    if (!t.byName.emplace(raw->name, raw).second)
        devLog("two script kinds are named '" + raw->name + "'; the first keeps the name");
    return raw;
}

namespace reflection_detail {
// Text, an object or no argument gives 0.
float argAsFloat(const MethodArg& arg) {
    if (const float* f = std::get_if<float>(&arg)) return *f;
    if (const int* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
    if (const bool* b = std::get_if<bool>(&arg)) return *b ? 1.0f : 0.0f;
    return 0.0f;
}

int argAsInt(const MethodArg& arg) {
    if (const int* i = std::get_if<int>(&arg)) return *i;
    // Rounds to nearest, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (const float* f = std::get_if<float>(&arg)) return static_cast<int>(std::lround(*f));
    if (const bool* b = std::get_if<bool>(&arg)) return *b ? 1 : 0;
    return 0;
}

bool argAsBool(const MethodArg& arg) {
    if (const bool* b = std::get_if<bool>(&arg)) return *b;
    if (const int* i = std::get_if<int>(&arg)) return *i != 0;
    // Not rounded first, so 0.4 is true here although argAsInt makes it 0.
    if (const float* f = std::get_if<float>(&arg)) return *f != 0.0f;
    return false;
}

// Numbers are not formatted: an int 5 gives an empty string.
std::string argAsString(const MethodArg& arg) {
    if (const std::string* s = std::get_if<std::string>(&arg)) return *s;
    return {};
}

SceneObject* argAsObject(const MethodArg& arg) {
    // An object destroyed since the argument was made arrives as null.
    if (const auto* h = std::get_if<Handle<SceneObject>>(&arg)) return h->get();
    return nullptr;
}
}  // namespace reflection_detail

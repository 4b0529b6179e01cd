// What a reference in a field resolves to: an object by its id or its path of names, a script
// by its id, its object or {"object", "kind"}, a part by its object, a template by its name.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/level/LevelBuilder.hpp"
#include "platform/level/LevelFile.hpp"
#include "platform/level/TemplateLibrary.hpp"

using namespace level_build;

namespace {
// Readable type name for a fault. __cxa_demangle returns memory from malloc, hence std::free as
// the deleter. The returned string is copied out before that memory is released, and the raw name
// serves when demangling fails.
std::string typeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : type.name();
}
}  // namespace

// A null reference is a valid "none" and gives null without a fault; other failures report one.
// Callers can therefore pass a null result on without a message of their own.
SceneObject* LevelBuilder::object(const json& ref) {
    if (ref.is_null()) return nullptr;
    if (!ref.is_string()) {
        faultIn(ref, "not an object reference (expected an object's id or path, or null)");
        return nullptr;
    }
    const auto& key = ref.get_ref<const std::string&>();
    // The scope comes from where the reference was written: "body" written in a template placed as
    // "west" looks up "west.body" and nothing else. There is no second try without the scope, so a
    // template cannot pick up an object of the scene by accident.
    if (SceneObject* o = findObject(scopeOf(ref) + key)) return o;
    faultIn(ref, "no object has the id or path \"" + key +
                     "\" (expected the id or path of an object in " + file_.displayName() + ")");
    return nullptr;
}

// Tries the forms in a fixed order: {"object", "kind"}, then a script's id, then an object's id or
// path.
Script* LevelBuilder::script(const json& ref, const ScriptKind& kind) {
    if (ref.is_null()) return nullptr;
    if (ref.is_object()) return scriptByObjectAndKind(ref, kind);
    if (!ref.is_string()) {
        faultIn(ref,
                "not a script reference (expected a script's id, an object reference or "
                "{\"object\": ..., \"kind\": ...})");
        return nullptr;
    }
    const auto& key = ref.get_ref<const std::string&>();
    // A script's id wins over an object reference with the same text. If that script is of another
    // kind the result is a fault, not a second try as an object.
    if (auto it = scriptIds_.find(scopeOf(ref) + key); it != scriptIds_.end()) {
        // Kinds are compared by address, so `kind` must be the very object the script was added
        // with, not a copy of it.
        if (&it->second->kind() == &kind) return it->second;
        faultIn(ref, "the script \"" + key + "\" is a " + it->second->kind().name +
                         " (expected a " + kind.name + ")");
        return nullptr;
    }
    SceneObject* o = object(ref);
    if (o == nullptr) return nullptr;
    if (Script* s = o->getScript(kind)) return s;
    faultIn(ref, "the object \"" + key + "\" has no " + kind.name +
                     " (expected an object carrying one)");
    return nullptr;
}

/// A script of any kind: by its id, or by `{"object": ..., "kind": ...}`.
Script* LevelBuilder::anyScript(const json& ref) {
    if (ref.is_null()) return nullptr;
    if (ref.is_string()) {
        // Unlike script(), there is no fallback to an object here: with no wanted kind, nothing
        // would say which of the object's scripts is meant.
        if (auto it = scriptIds_.find(scopeOf(ref) + ref.get<std::string>());
            it != scriptIds_.end())
            return it->second;
        faultIn(ref, "no script has the id " + ref.dump() +
                         " (expected a script's id, or {\"object\": ..., \"kind\": ...})");
        return nullptr;
    }
    // A value that is no object gives end(), so the one check below covers both a wrong type and a
    // missing "kind".
    const auto kindName = ref.is_object() ? ref.find("kind") : ref.end();
    if (kindName == ref.end() || !kindName->is_string()) {
        faultIn(ref,
                "a reference to a script of any kind must name it (expected a script's id, or "
                "{\"object\": ..., \"kind\": ...})");
        return nullptr;
    }
    const ScriptKind* kind = ScriptKinds::find(kindName->get<std::string>());
    if (kind == nullptr) {
        faultIn(*kindName,
                "unknown script kind " + kindName->dump() + " (expected a registered script kind)");
        return nullptr;
    }
    return script(ref, *kind);
}

// When the object has several parts that fit, the first in parts() order is taken. The
// get<std::string> in the message cannot fail, since object() returns non-null only for a string.
Part* LevelBuilder::part(const json& ref, const PartType& wanted) {
    SceneObject* o = object(ref);
    if (o == nullptr) return nullptr;
    for (const auto& p : o->parts())
        if (wanted.accepts(*p)) return p.get();
    faultIn(ref, "the object \"" + ref.get<std::string>() + "\" has no " + typeName(wanted.type) +
                     " (expected an object carrying one)");
    return nullptr;
}

TemplateRef LevelBuilder::templ(const json& ref) {
    if (ref.is_null()) return nullptr;
    if (!ref.is_string()) {
        faultIn(ref, "not a template name (expected a template's name, or null)");
        return nullptr;
    }
    const auto& name = ref.get_ref<const std::string&>();
    if (context_.templates == nullptr) {
        faultIn(ref, "templates cannot be used here (expected no template)");
        return nullptr;
    }
    // A faulty template's own faults are told once a build, however often it is placed: a
    // chain of templates each placing the next twice would otherwise double them at each link.
    FaultList templateFaults;
    // Collected in a local list, not in faults_, so that a repeated lookup of the same template
    // can drop them.
    TemplateLibrary::Lookup lookup = context_.templates->find(name, templateFaults);
    if (templatesTold_.insert(name).second)
        faults_.insert(faults_.end(), templateFaults.begin(), templateFaults.end());
    // Reported for each reference, even when the template's own faults were already told, so every
    // place that uses the template gets its own line.
    if (lookup.status == TemplateLibrary::Status::Missing)
        faultIn(ref,
                "no template named \"" + name + "\" (expected a file templates/" + name + ".json)");
    else if (lookup.status == TemplateLibrary::Status::Faulty)
        faultIn(ref,
                "the template \"" + name + "\" has faults (expected a template without faults)");
    return lookup.found;
}

/// `{"object": ref, "kind": "Kind"}`: the kind is the one the field asks for, named.
Script* LevelBuilder::scriptByObjectAndKind(const json& ref, const ScriptKind& kind) {
    // Unknown keys are reported without stopping, so the reference may still resolve.
    for (const auto& [key, value] : ref.items())
        if (key != "object" && key != "kind")
            faultIn(value, "unknown key (expected object or kind)");
    // "kind" may be left out, since the field already fixes it; when present it must match
    // exactly.
    const auto named = ref.find("kind");
    if (named != ref.end() && (!named->is_string() || named->get<std::string>() != kind.name)) {
        faultIn(*named,
                "the kind " + named->dump() + " does not fit (expected \"" + kind.name + "\")");
        return nullptr;
    }
    const auto target = ref.find("object");
    if (target == ref.end()) {
        faultIn(ref,
                "a script reference without an object (expected {\"object\": ..., \"kind\": ...})");
        return nullptr;
    }
    SceneObject* o = object(*target);
    // {"object": null} ends here with null and no fault, just like a plain null reference.
    if (o == nullptr) return nullptr;
    if (Script* s = o->getScript(kind)) return s;
    faultIn(*target, "the object \"" + o->name() + "\" has no " + kind.name +
                         " (expected an object carrying one)");
    return nullptr;
}

// Expects a key with its scope already in front. Ids go before paths: if one object has the id
// "Player" and another the path "Player", the one with the id is found.
SceneObject* LevelBuilder::findObject(const std::string& key) const {
    if (auto it = objectIds_.find(key); it != objectIds_.end()) return it->second;
    if (auto it = objectPaths_.find(key); it != objectPaths_.end()) return it->second;
    return nullptr;
}

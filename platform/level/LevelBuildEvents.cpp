// Event lists: [{target, script, method, arg}], each call checked against the target's kind,
// the kind's methods and the argument the method takes.
#include <limits>

#include "platform/level/LevelBuilder.hpp"

using namespace level_build;

// Turns an authored list of events into the calls of an EventList. Each item goes through
// readEvent, which finds the target, lets eventMethod check the method and learn which kind of
// argument it takes, and then lets eventArg convert the argument to that kind, so the three steps
// cannot change places. An item that fails a check is reported and left out while the rest of the
// list is still read. Targets are looked up among the objects already made, so those must exist
// first.
void LevelBuilder::eventList(const json& value, EventList& out) {
    if (value.is_null()) return;
    if (!value.is_array()) {
        faultIn(value,
                "not a list of events (expected [{\"target\", \"script\", \"method\", \"arg\"}])");
        return;
    }
    for (const json& item : value) readEvent(item, out);
}

void LevelBuilder::readEvent(const json& item, EventList& out) {
    if (!item.is_object()) {
        faultIn(item, "not an event (expected {\"target\", \"script\", \"method\", \"arg\"})");
        return;
    }
    // A stray key is reported at its own value but does not end the reading, so other faults of
    // the same event still come out in one pass.
    for (const auto& [key, value] : item.items())
        if (key != "target" && key != "script" && key != "method" && key != "arg")
            faultIn(value, "unknown key (expected target, script, method or arg)");
    const auto target = item.find("target");
    const auto method = item.find("method");
    if (target == item.end() || method == item.end() || !method->is_string()) {
        faultIn(item,
                "an event needs a target and a method name (expected {\"target\": ..., "
                "\"method\": ...})");
        return;
    }
    EventCall call;
    // Null here means a literal null or a reference object() has already reported. Reading goes on
    // either way, so the method and argument are still checked.
    call.target = object(*target);
    call.method = method->get<std::string>();
    ArgKind argKind = ArgKind::None;
    if (!eventMethod(item, *method, call, argKind)) return;
    const auto arg = item.find("arg");
    // A missing key is passed as a null pointer, because the end iterator must not be
    // dereferenced.
    if (!eventArg(arg == item.end() ? nullptr : &*arg, item, argKind, call.arg)) return;
    out.add(std::move(call));
}

// Without a "script" the method must be one that every object has; with one, it is looked up in
// that kind. Each false return follows exactly one fault, so the caller adds none. call.target and
// call.method must be filled in beforehand.
bool LevelBuilder::eventMethod(const json& item, const json& method, EventCall& call,
                               ArgKind& argKind) {
    const auto script = item.find("script");
    if (script == item.end() || script->is_null()) {
        if (EventList::isObjectMethod(call.method, &argKind)) return true;
        faultIn(method, "\"" + call.method +
                            "\" is not a method of every object (expected \"SetActive\", or a "
                            "\"script\" naming "
                            "the kind that has it)");
        return false;
    }
    const ScriptKind* kind =
        script->is_string() ? ScriptKinds::find(script->get<std::string>()) : nullptr;
    if (kind == nullptr) {
        faultIn(*script,
                "unknown script kind " + script->dump() + " (expected a registered script kind)");
        return false;
    }
    const MethodInfo* info = kind->method(call.method);
    if (info == nullptr) {
        faultIn(method, kind->name + " has no method \"" + call.method +
                            "\" (expected one of: " + namesOf(kind->methods) + ")");
        return false;
    }
    // An unresolved target is let through, or one bad reference would be reported twice.
    if (SceneObject* target = call.target.get();
        target != nullptr && target->getScript(*kind) == nullptr) {
        faultIn(item.at("target"), "the target \"" + target->name() + "\" has no " + kind->name +
                                       " (expected an object carrying one)");
        return false;
    }
    call.kind = kind;
    argKind = info->arg;
    return true;
}

// A null "arg" counts as not given: it suits a method without an argument and is refused for the
// others, object arguments included.
bool LevelBuilder::eventArg(const json* arg, const json& item, ArgKind kind, MethodArg& out) {
    const bool given = arg != nullptr && !arg->is_null();
    if (kind == ArgKind::None) {
        if (given) faultIn(*arg, "the method takes no argument (expected no \"arg\")");
        return !given;
    }
    const std::string expected = std::string("(expected ") + argKindName(kind) + ")";
    if (!given) {
        faultIn(item, "the method needs an \"arg\" " + expected);
        return false;
    }
    // A value that fits returns from its case; one that does not breaks out to the shared fault
    // below the switch.
    switch (kind) {
        case ArgKind::Float:
            if (!codec_detail::finiteNumber(*arg)) break;
            out = static_cast<float>(arg->get<double>());
            return true;
        case ArgKind::Int:
            if (!arg->is_number_integer() ||
                arg->get<long long>() > std::numeric_limits<int>::max() ||
                arg->get<long long>() < std::numeric_limits<int>::min())
                break;
            out = arg->get<int>();
            return true;
        case ArgKind::Bool:
            if (!arg->is_boolean()) break;
            out = arg->get<bool>();
            return true;
        case ArgKind::String:
            if (!arg->is_string()) break;
            out = arg->get<std::string>();
            return true;
        case ArgKind::Object:
            // True even when object() finds nothing, since it has then reported the reference
            // itself.
            out = Handle<SceneObject>(object(*arg));
            return true;
        case ArgKind::None:
            break;
    }
    faultIn(*arg, "the argument " + arg->dump() + " does not fit " + expected);
    return false;
}

/*
 * Runs each entry on its target: one with a kind goes to that script by method name, one without
 * goes to the object itself.
 */
#include "platform/EventList.hpp"

#include "platform/Log.hpp"
#include "platform/SceneObject.hpp"

// When the method is unknown, `arg` is left as it was.
bool EventList::isObjectMethod(const std::string& method, ArgKind* arg) {
    if (method == "SetActive") {
        if (arg != nullptr) *arg = ArgKind::Bool;
        return true;
    }
    return false;
}

void EventList::invoke() const {
    // A copy: a callback may change the list's owner (even destroy it at the frame's end).
    const std::vector<EventCall> calls = calls_;
    for (const EventCall& call : calls) {
        SceneObject* target = call.target.get();
        if (target == nullptr) continue;
        if (call.kind == nullptr) {
            // A name added to isObjectMethod needs its own case here, or its entries pass without
            // effect or log line.
            if (call.method == "SetActive") target->setActive(reflection_detail::argAsBool(call.arg));
            continue;
        }
        Script* script = target->getScript(*call.kind);
        // Unlike a target that is gone, a missing script is logged.
        if (script == nullptr) {
            devLog("event: '" + target->name() + "' has no " + call.kind->name + " for " + call.method);
            continue;
        }
        script->callMethod(call.method, call.arg);
    }
}

#pragma once
// An ordered list of no-argument callbacks configured in level data: each names a target
// object, a script kind on it and a method of that kind, with an optional fixed argument.

#include <string>
#include <vector>

#include "platform/Handle.hpp"
#include "platform/Reflection.hpp"

class SceneObject;

struct EventCall {
    Handle<SceneObject> target;
    /// Null: the method is one of the object's own ("SetActive").
    const ScriptKind* kind = nullptr;
    std::string method;
    MethodArg arg;
};

class EventList {
public:
    /// Calls each entry in order. An entry whose target is gone, or lacks the script, is
    /// skipped; an empty list does nothing.
    void invoke() const;
    void add(EventCall call) { calls_.push_back(std::move(call)); }
    [[nodiscard]] bool empty() const { return calls_.empty(); }
    [[nodiscard]] const std::vector<EventCall>& calls() const { return calls_; }

    /// Methods every object answers to from level data, besides its scripts' methods.
    static bool isObjectMethod(const std::string& method, ArgKind* arg = nullptr);

private:
    std::vector<EventCall> calls_;
};

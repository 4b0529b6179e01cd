/*
 * Decides when a script counts as live and passes its timed work to the World's Scheduler. Changes
 * to the enabled flag go through refreshLive, which runs the enable or disable step only when the
 * combined state flips. Calls by name first resolve the name to the kind's MethodInfo, so an
 * unknown name is logged and goes no further.
 */
#include "platform/Script.hpp"

#include <cmath>

#include "platform/Log.hpp"
#include "platform/SceneObject.hpp"
#include "platform/World.hpp"

World& Component::world() const {
    return object_->world();
}

void Script::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    refreshLive();
}

void Script::refreshLive() {
    const bool want = enabled_ && constructed_ && !removalPending() && object().activeInScene();
    if (want == live_) return;
    // Stored before the steps below, so a setEnabled made inside onEnable or onDisable compares
    // against the new state.
    live_ = want;
    const World::Busy busy(world());
    if (want) {
        // Queued once at most: enabling again before the first frame adds no second entry.
        if (!started_ && !awaitingFirstFrame_) {
            awaitingFirstFrame_ = true;
            world().awaitingFirstFrame_.emplace_back(this);
            world().awaitingInOrder_ = false;
        }
        onEnable();
    } else {
        onDisable();
    }
}

namespace {
const MethodInfo* callableMethod(const Script& script, std::string_view method, const char* what) {
    const MethodInfo* m = script.kind().method(method);
    if (m == nullptr)
        devLog(std::string(what) + ": " + script.kind().name + " has no method named '" +
               std::string(method) + "'");
    return m;
}
}  // namespace

void Script::callAfter(std::string_view method, float delay) {
    const MethodInfo* m = callableMethod(*this, method, "delayed call");
    if (m == nullptr) return;
    // A NaN or infinite delay counts as 0, and a negative one is clamped: at time 12, a delay of
    // -1 is due at 12.
    if (!std::isfinite(delay)) delay = 0.0f;
    world().scheduler().addCall(*this, *m, world().time().time + std::max(0.0f, delay), 0.0f);
}

void Script::callRepeating(std::string_view method, float delay, float interval) {
    const MethodInfo* m = callableMethod(*this, method, "repeating call");
    if (m == nullptr) return;
    // The negated comparison also rejects NaN.
    if (!(interval > 0.0f) || !std::isfinite(interval)) {
        devLog("repeating call: " + kind().name + "." + std::string(method) +
               " has an interval of " + std::to_string(interval) + " s; not scheduled");
        return;
    }
    if (!std::isfinite(delay)) delay = 0.0f;
    // At time 10, delay 1 and interval 0.5 give calls due at 11, 11.5, 12.
    world().scheduler().addCall(*this, *m, world().time().time + std::max(0.0f, delay), interval);
}

void Script::cancelDelayedCalls(std::string_view method) {
    world().scheduler().cancelCalls(*this, method);
}

bool Script::hasDelayedCall(std::string_view method) const {
    return world().scheduler().hasCalls(*this, method);
}

SequenceId Script::startSequence(TimedSequence sequence) {
    if (!object().activeInScene()) {
        devLog("startSequence: '" + object().name() + "' is inactive; " + kind().name +
               " cannot start a sequence");
        // The unstarted coroutine is destroyed with the parameter; the returned id tests false.
        return {};
    }
    return world().scheduler().start(*this, std::move(sequence), world().time().time,
                                     world().time().frame);
}

void Script::stopSequence(SequenceId id) {
    // A body may stop itself: its frame is destroyed only after it suspends.
    world().scheduler().stop(id);
}

void Script::stopAllSequences() {
    world().scheduler().stopAllOf(*this);
}

bool Script::callMethod(std::string_view method, const MethodArg& arg) {
    const MethodInfo* m = callableMethod(*this, method, "call");
    if (m == nullptr) return false;
    m->call(*this, arg);
    return true;
}

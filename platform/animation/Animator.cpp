/*
 * Runs one object's state machine: its named parameters, its current state and the clip time spent
 * there. Game code writes parameters through the setters, which meet in write(); advance() then
 * tests them through firstReadyTransition() and holds(), switches state through enter(), moves
 * time_ on and hands the covered span to fireEvents(). Nothing plays until setController() has
 * entered a state, since state_ starts at -1. Event methods may call back into this object, so
 * entries_ is used to notice a state change in mid-loop.
 */
#include "platform/animation/Animator.hpp"

#include <cmath>

#include "platform/Log.hpp"
#include "platform/SceneObject.hpp"

namespace {
// currentState() and poseSheet() return references, so the no-state case needs a string that
// outlives the call.
const std::string kNoName;

const char* typeName(ParamType t) {
    switch (t) {
        case ParamType::Float:
            return "float";
        case ParamType::Int:
            return "int";
        case ParamType::Bool:
            return "bool";
        case ParamType::Trigger:
            return "trigger";
    }
    return "?";
}

// Float and int parameters compare against float thresholds alike.
bool numeric(ParamType t) {
    return t == ParamType::Float || t == ParamType::Int;
}

// An event time falls in (from, to], or [from, to] on the first advance of a state so an event at
// time 0 fires as the state begins.
bool crossed(float t, float from, float to, bool includeStart) {
    // Leaving out the start keeps an event from firing twice: with steps 0 to 0.1 and 0.1 to 0.2,
    // an event at 0.1 belongs to the first step only.
    return (t > from || (includeStart && t == from)) && t <= to;
}

// A clip advanced by more than this many plays in one frame fires each event at most this often;
// only an absurd speed gets there, and it must not stall the frame.
constexpr int kMaxLoopsPerFrame = 16;
}  // namespace

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    if (!controller_) return;
    // Built apart from params_, so a name the new controller does not declare, or declares with
    // another type, loses its old value.
    std::map<std::string, Param, std::less<>> fresh;
    for (const AnimParam& p : controller_->parameters) {
        Param param{p.type, p.defaultValue, true};
        if (auto old = params_.find(p.name); old != params_.end() && old->second.type == p.type)
            param.value = old->second.value;
        fresh[p.name] = param;
    }
    params_ = std::move(fresh);
    enter(controller_->defaultState);
}

void Animator::complainOnce(const std::string& message) const {
    // The whole message is the key, so one name can still be logged once for each different
    // complaint.
    if (complained_.emplace(message, true).second)
        devLog("Animator on '" + object().name() + "': " + message);
}

void Animator::write(std::string_view name, ParamType type, float value) {
    auto it = params_.find(name);
    if (it == params_.end()) {
        // Before a controller is known, writes are kept and checked when it arrives.
        if (controller_) return complainOnce("no parameter '" + std::string(name) + "'");
        // The first write fixes the type: a later write of another type to this name is refused
        // below, even with no controller yet.
        params_[std::string(name)] = Param{type, value, false};
        return;
    }
    if (it->second.type != type)
        return complainOnce("parameter '" + std::string(name) + "' is a " +
                            typeName(it->second.type) + ", not a " + typeName(type));
    it->second.value = value;
}

float Animator::read(std::string_view name, ParamType type) const {
    const auto it = params_.find(name);
    if (it == params_.end() || it->second.type != type) {
        if (controller_)
            complainOnce("no " + std::string(typeName(type)) + " parameter '" + std::string(name) +
                         "'");
        return 0.0f;
    }
    return it->second.value;
}

void Animator::setTrigger(std::string_view name) {
    write(name, ParamType::Trigger, 1.0f);
}
void Animator::resetTrigger(std::string_view name) {
    write(name, ParamType::Trigger, 0.0f);
}
void Animator::setBool(std::string_view name, bool value) {
    write(name, ParamType::Bool, value ? 1.0f : 0.0f);
}
bool Animator::getBool(std::string_view name) const {
    return read(name, ParamType::Bool) != 0.0f;
}
void Animator::setFloat(std::string_view name, float value) {
    // NaN compares false with both greater and less, so it is stopped here and the old value
    // stays.
    if (!std::isfinite(value))
        return complainOnce("float parameter '" + std::string(name) +
                            "' refused a non-finite value");
    write(name, ParamType::Float, value);
}
float Animator::getFloat(std::string_view name) const {
    return read(name, ParamType::Float);
}
void Animator::setInteger(std::string_view name, int value) {
    // Values share one float field, which holds ints exactly up to 16777216 in magnitude; 16777217
    // would read back as 16777216.
    write(name, ParamType::Int, static_cast<float>(value));
}
int Animator::getInteger(std::string_view name) const {
    return static_cast<int>(read(name, ParamType::Int));
}

void Animator::play(std::string_view state) {
    const int index = controller_ ? controller_->stateIndex(state) : -1;
    if (index < 0) return complainOnce("no state '" + std::string(state) + "' to play");
    enter(index);
}

const std::string& Animator::currentState() const {
    return state_ >= 0 ? controller_->states[static_cast<std::size_t>(state_)].name : kNoName;
}

float Animator::normalizedTime() const {
    if (state_ < 0) return 0.0f;
    const float length = controller_->states[static_cast<std::size_t>(state_)].length;
    // Not clamped: 0.75 s into a 0.5 s clip gives 1.5. A zero length gives 0 rather than a
    // division by zero.
    return length > 0.0f ? time_ / length : 0.0f;
}

const std::string& Animator::poseSheet() const {
    return state_ >= 0 ? controller_->states[static_cast<std::size_t>(state_)].sheet : kNoName;
}

int Animator::poseFrame() const {
    return state_ >= 0 ? controller_->states[static_cast<std::size_t>(state_)].frameAt(time_) : -1;
}

bool Animator::holds(const AnimCondition& c) const {
    const auto it = params_.find(c.param);
    if (it == params_.end()) return false;
    const float v = it->second.value;
    switch (c.mode) {
        case ConditionMode::Trigger:
        case ConditionMode::IsTrue:
            return v != 0.0f;
        case ConditionMode::IsFalse:
            return v == 0.0f;
        case ConditionMode::Greater:
            return numeric(it->second.type) && v > c.threshold;
        case ConditionMode::Less:
            return numeric(it->second.type) && v < c.threshold;
        case ConditionMode::Equals:
            return v == c.threshold;
        case ConditionMode::NotEquals:
            return v != c.threshold;
    }
    return false;
}

const AnimTransition* Animator::firstReadyTransition() const {
    auto ready = [&](const AnimTransition& t) {
        if (t.from < 0 && t.to == state_ && !t.canTransitionToSelf) return false;
        // time_ is still the value from before this frame's step. With a 0.5 s clip and exitTime
        // 1, a step from 0.48 to 0.52 passes the end and the transition fires on the next
        // advance().
        if (t.exitTime && normalizedTime() < *t.exitTime) return false;
        for (const AnimCondition& c : t.conditions)
            if (!holds(c)) return false;
        return true;
    };
    for (const bool anyState : {true, false})
        for (const AnimTransition& t : controller_->transitions)
            if ((t.from < 0) == anyState && (anyState || t.from == state_) && ready(t)) return &t;
    return nullptr;
}

void Animator::enter(int state) {
    state_ = state;
    time_ = 0.0f;
    freshlyEntered_ = true;
    // Re-entering the same state counts too, so fireEvents() sees a restart that leaves state_
    // unchanged.
    ++entries_;
}

void Animator::advance(float scaledDelta) {
    if (!enabled || !controller_ || state_ < 0) return;
    if (const AnimTransition* t = firstReadyTransition()) {
        // Only the triggers this transition tested are consumed; others stay set for later
        // transitions.
        for (const AnimCondition& c : t->conditions)
            if (c.mode == ConditionMode::Trigger) params_[c.param].value = 0.0f;
        enter(t->to);
    }
    // Looked up after the transition, so a newly entered state gets this frame's whole step at its
    // own speed.
    const AnimState& state = controller_->states[static_cast<std::size_t>(state_)];
    const float from = time_;
    time_ += std::max(0.0f, scaledDelta) * state.speed;
    // Cleared before the events run: if one calls play(), enter() sets the flag again and it must
    // survive until the next advance().
    const bool includeStart = std::exchange(freshlyEntered_, false);
    fireEvents(from, time_, includeStart);
}

void Animator::fireEvents(float from, float to, bool includeStart) {
    const AnimState& state = controller_->states[static_cast<std::size_t>(state_)];
    if (state.events.empty()) return;
    const unsigned entry = entries_;
    SceneObject& owner = object();
    const bool loops = state.loop && state.length > 0.0f;
    // time_ is not wrapped, so plays are counted from it: with length 0.5, a step from 0.9 to 1.1
    // covers loops 1 and 2. An event at 0.05 is tried at 0.55 and 1.05, and only 1.05 fires.
    const int firstLoop = loops ? static_cast<int>(std::floor(from / state.length)) : 0;
    const int lastLoop = loops ? std::min(static_cast<int>(std::floor(to / state.length)),
                                          firstLoop + kMaxLoopsPerFrame)
                               : 0;
    // Copy: a called method may replace the controller, and with it this state.
    const std::vector<AnimEvent> events = state.events;
    const float length = state.length;
    for (int loop = firstLoop; loop <= lastLoop; ++loop) {
        for (const AnimEvent& e : events) {
            const float at = e.time + static_cast<float>(loop) * (loops ? length : 0.0f);
            if (!crossed(at, from, to, includeStart)) continue;
            owner.sendMessage(e.method, e.arg);
            // A method that changed the state (or switched us off) ends this state's events.
            if (entries_ != entry || !enabled) return;
        }
    }
}

/*
 * Turns controller JSON into an AnimatorController whose transitions refer to states by index and
 * whose clips carry their frame end times. parseAnimatorController() reads parameters, then
 * states, then the default state and transitions, because conditions look up parameters by name
 * and transitions look up states. The readers share one fault list and carry on after a bad entry,
 * so a single run can report several faults, yet one added fault is enough to give up the result.
 * During play, frameAt() picks the sheet frame for a clip time.
 */
#include "platform/animation/AnimatorController.hpp"

#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/animation/ContentAssets.hpp"

namespace {
using nlohmann::json;

// Faults are collected with the JSON path of the thing being read.
struct Faults {
    // The caller's own vector, which may already hold messages; code that asks whether something
    // failed compares sizes instead of testing for empty.
    std::vector<std::string>& out;
    void add(const std::string& where, const std::string& what) {
        out.push_back(where + ": " + what);
    }
};

// JSON true and false are not numbers here and give nullopt; readers that accept them test for a
// boolean first.
std::optional<float> finite(const json& j) {
    if (!j.is_number() || !std::isfinite(j.get<double>())) return std::nullopt;
    return static_cast<float>(j.get<double>());
}

std::optional<ParamType> paramTypeNamed(const std::string& name) {
    if (name == "float") return ParamType::Float;
    if (name == "int") return ParamType::Int;
    if (name == "bool") return ParamType::Bool;
    if (name == "trigger") return ParamType::Trigger;
    return std::nullopt;
}

// A missing list is allowed. An entry without a usable name or type is left out, so a condition
// that names it later adds a fault of its own.
void readParameters(const json& j, AnimatorController& c, Faults& f) {
    if (!j.contains("parameters")) return;
    if (!j["parameters"].is_array())
        return f.add("parameters", "not a list (expected [{name, type, default}])");
    for (std::size_t i = 0; i < j["parameters"].size(); ++i) {
        const json& p = j["parameters"][i];
        const std::string where = "parameters[" + std::to_string(i) + "]";
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) {
            f.add(where + ".name", "missing (expected a string)");
            continue;
        }
        AnimParam param{p["name"].get<std::string>()};
        const auto type = paramTypeNamed(p.value("type", std::string{}));
        if (!type) {
            f.add(where + ".type", "missing or unknown (expected float, int, bool or trigger)");
            continue;
        }
        param.type = *type;
        if (p.contains("default")) {
            const json& d = p["default"];
            // Both spellings end as a float: true and 1 each give 1.0.
            if (d.is_boolean())
                param.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
            else if (auto v = finite(d))
                param.defaultValue = *v;
            else
                f.add(where + ".default", "not a number or bool");
        }
        // Checked before the push, or the parameter would find itself.
        if (c.param(param.name) != nullptr)
            f.add(where + ".name", "'" + param.name + "' is declared twice");
        c.parameters.push_back(std::move(param));
    }
}

// Booleans, numbers and strings keep their kind, numbers as float; null, lists and objects give
// the empty value, which readEvents() reports.
MethodArg eventArg(const json& a) {
    if (a.is_boolean()) return a.get<bool>();
    if (a.is_number()) return static_cast<float>(a.get<double>());
    if (a.is_string()) return a.get<std::string>();
    return {};
}

// Events keep file order, and that is the order Animator::fireEvents() calls them in within one
// play, whatever their times.
void readEvents(const json& s, AnimState& state, const std::string& where, Faults& f) {
    if (!s.contains("events")) return;
    if (!s["events"].is_array())
        return f.add(where + ".events", "not a list (expected [{time, method, arg}])");
    for (std::size_t i = 0; i < s["events"].size(); ++i) {
        const json& e = s["events"][i];
        const std::string at = where + ".events[" + std::to_string(i) + "]";
        // Anything but an object yields no time and is skipped below, so the method checks can
        // rely on e being an object.
        const auto time = e.is_object() && e.contains("time") ? finite(e["time"]) : std::nullopt;
        if (!time || *time < 0) {
            f.add(at + ".time", "missing or negative (expected seconds into the clip)");
            continue;
        }
        if (!e.contains("method") || !e["method"].is_string() ||
            e["method"].get<std::string>().empty()) {
            f.add(at + ".method", "missing (expected a method name)");
            continue;
        }
        const MethodArg arg = e.contains("arg") ? eventArg(e["arg"]) : MethodArg{};
        if (e.contains("arg") && std::holds_alternative<std::monostate>(arg))
            f.add(at + ".arg", "not a number, bool or string");
        state.events.push_back(AnimEvent{*time, e["method"].get<std::string>(), arg});
    }
}

// Fills frames, frameEnds and length from the sheet. A state without a sheet keeps its frames
// empty and its length as read from the file, or the default.
void resolveClip(AnimState& state, ContentAssets& assets, const std::string& where, Faults& f) {
    if (state.sheet.empty()) return;
    std::vector<std::string> sheetFaults;
    const SpriteSheet* sheet = assets.sheet(state.sheet, &sheetFaults);
    for (const std::string& sf : sheetFaults) f.add(where + ".sheet", sf);
    if (sheet == nullptr) return;
    if (state.tag.empty()) {
        for (int i = 0; i < static_cast<int>(sheet->frames.size()); ++i) state.frames.push_back(i);
    } else if (const SheetTag* tag = sheet->tag(state.tag)) {
        state.frames = sheet->tagFrames(*tag);
    } else {
        return f.add(where + ".tag", "'" + state.tag + "' is not a tag of " + state.sheet);
    }
    // Running sum of durations: 0.1, 0.1 and 0.2 s give ends of 0.1, 0.2 and 0.4, and the last end
    // is the length of one play.
    float end = 0.0f;
    for (int frame : state.frames) {
        end += sheet->frames[static_cast<std::size_t>(frame)].duration;
        state.frameEnds.push_back(end);
    }
    state.length = end;
}

void readStates(const json& j, AnimatorController& c, ContentAssets& assets, Faults& f) {
    // An empty list is refused because defaultState falls back to index 0, which has to exist.
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
        return f.add("states", "missing or empty (expected a list of states)");
    for (std::size_t i = 0; i < j["states"].size(); ++i) {
        const json& s = j["states"][i];
        const std::string where = "states[" + std::to_string(i) + "]";
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
            f.add(where + ".name", "missing (expected a string)");
            continue;
        }
        AnimState state;
        state.name = s["name"].get<std::string>();
        // The state is not in the list yet, so a match is an earlier state of the same name.
        if (c.stateIndex(state.name) >= 0)
            f.add(where + ".name", "'" + state.name + "' is used twice");
        state.sheet = s.value("sheet", std::string{});
        state.tag = s.value("tag", std::string{});
        state.loop = s.value("loop", true);
        if (s.contains("speed")) {
            const auto speed = finite(s["speed"]);
            // Zero is accepted and holds the clip still; a negative rate is not, since
            // fireEvents() takes its from as the lower end of the step.
            if (!speed || *speed < 0)
                f.add(where + ".speed", "not a number >= 0 (expected a play-rate factor)");
            else
                state.speed = *speed;
        }
        // For a state without a sheet, exitTime is measured against this: with length 2 and speed
        // 1, exitTime 0.5 is reached after 1 s.
        if (s.contains("length")) {
            const auto length = finite(s["length"]);
            if (!length || *length <= 0)
                f.add(where + ".length", "not a positive number (expected seconds)");
            else
                state.length = *length;
        }
        // Runs after length is read, so that the sheet's total replaces a length given in the
        // file.
        resolveClip(state, assets, where, f);
        readEvents(s, state, where, f);
        c.states.push_back(std::move(state));
    }
}

// Reads one test according to the declared type of its parameter, so readParameters() has to have
// run. A nullopt result comes with a fault already added.
std::optional<AnimCondition> readCondition(const json& k, const AnimatorController& c,
                                           const std::string& where, Faults& f) {
    if (!k.is_object() || !k.contains("param") || !k["param"].is_string()) {
        f.add(where + ".param", "missing (expected a parameter name)");
        return std::nullopt;
    }
    AnimCondition cond{k["param"].get<std::string>()};
    const AnimParam* p = c.param(cond.param);
    if (p == nullptr) {
        f.add(where + ".param", "'" + cond.param + "' is not a declared parameter");
        return std::nullopt;
    }
    static const std::pair<const char*, ConditionMode> kCompare[] = {
        {"greater", ConditionMode::Greater},
        {"less", ConditionMode::Less},
        {"equals", ConditionMode::Equals},
        {"notEquals", ConditionMode::NotEquals}};
    // AnimCondition starts in Trigger mode, so the parameter name is all a trigger needs.
    if (p->type == ParamType::Trigger) return cond;
    if (p->type == ParamType::Bool) {
        if (!k.contains("is") || !k["is"].is_boolean()) {
            f.add(where + ".is", "missing (expected true or false for a bool)");
            return std::nullopt;
        }
        cond.mode = k["is"].get<bool>() ? ConditionMode::IsTrue : ConditionMode::IsFalse;
        return cond;
    }
    // The first key in table order decides and the rest are ignored: with greater 1 and less 5 in
    // one condition, only greater is tested. A range takes two conditions on the same parameter.
    for (const auto& [key, mode] : kCompare) {
        if (!k.contains(key)) continue;
        // Equality is exact on the stored float, which suits whole numbers; a float parameter has
        // to use greater or less.
        const bool intOnly = mode == ConditionMode::Equals || mode == ConditionMode::NotEquals;
        const auto v = finite(k[key]);
        if (!v || (intOnly && p->type != ParamType::Int)) {
            f.add(where + "." + key,
                  intOnly ? "needs an int parameter and a number" : "not a number");
            return std::nullopt;
        }
        cond.mode = mode;
        cond.threshold = *v;
        return cond;
    }
    f.add(where, "no comparison (expected greater, less, equals or notEquals)");
    return std::nullopt;
}

// Returns -1 both for the any-state mark and for an unknown state. Only the second adds a fault,
// so a caller that allows the mark has to look at the fault list to tell them apart.
int stateRef(const json& t, const char* key, const AnimatorController& c, const std::string& where,
             Faults& f, bool anyAllowed) {
    // value() throws on JSON that is not an object, hence the test first.
    const std::string name = t.is_object() ? t.value(key, std::string{}) : std::string{};
    if (anyAllowed && name == "*") return -1;
    const int index = c.stateIndex(name);
    if (index < 0)
        f.add(where + "." + key,
              "'" + name + "' is not a state" + (anyAllowed ? " (or \"*\")" : ""));
    return index;
}

void readTransitions(const json& j, AnimatorController& c, Faults& f) {
    if (!j.contains("transitions")) return;
    if (!j["transitions"].is_array()) return f.add("transitions", "not a list");
    for (std::size_t i = 0; i < j["transitions"].size(); ++i) {
        const json& t = j["transitions"][i];
        const std::string where = "transitions[" + std::to_string(i) + "]";
        AnimTransition tr;
        // Without this count an unknown "from", which also comes back as -1, would pass for any
        // state.
        const std::size_t before = f.out.size();
        tr.from = stateRef(t, "from", c, where, f, true);
        tr.to = stateRef(t, "to", c, where, f, false);
        if (f.out.size() != before) continue;
        if (t.contains("conditions")) {
            if (!t["conditions"].is_array()) {
                f.add(where + ".conditions", "not a list");
                continue;
            }
            for (std::size_t k = 0; k < t["conditions"].size(); ++k)
                if (auto cond = readCondition(t["conditions"][k], c,
                                              where + ".conditions[" + std::to_string(k) + "]", f))
                    tr.conditions.push_back(*cond);
        }
        if (t.contains("exitTime")) {
            const auto exit = finite(t["exitTime"]);
            if (!exit || *exit < 0)
                f.add(where + ".exitTime", "not a number >= 0 (expected plays of the clip)");
            else
                tr.exitTime = *exit;
        }
        if (tr.conditions.empty() && !tr.exitTime && !t.contains("conditions"))
            f.add(where, "neither conditions nor an exitTime (it would fire every frame)");
        tr.canTransitionToSelf = t.value("canTransitionToSelf", false);
        // File order matters: Animator::firstReadyTransition() takes the first ready entry among
        // the any-state ones, then among those of the current state.
        c.transitions.push_back(std::move(tr));
    }
}
}  // namespace

int AnimState::frameAt(float time) const {
    if (frames.empty()) return -1;
    float t = time;
    // With ends 0.1, 0.2 and 0.4, time 0.95 wraps to 0.15 in a looping clip and shows the second
    // frame. An end is exclusive: at its exact time the next frame shows.
    if (loop && length > 0.0f) t = std::fmod(time, length);
    for (std::size_t i = 0; i < frameEnds.size(); ++i)
        if (t < frameEnds[i]) return frames[i];
    // Reached when a clip that does not loop has run past its last end, so its final picture is
    // held.
    return frames.back();
}

// The position in states serves as the state's id, so reordering that list after parsing would
// break from, to and defaultState.
int AnimatorController::stateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// The result points into parameters, so adding an entry can leave it dangling; readCondition()
// uses one only after the list is complete.
const AnimParam* AnimatorController::param(std::string_view name) const {
    for (const AnimParam& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

std::shared_ptr<const AnimatorController> parseAnimatorController(
    const json& j, ContentAssets& assets, std::vector<std::string>& faults) {
    // Only faults added by this call count; messages already in the list do not make it fail.
    const std::size_t before = faults.size();
    Faults f{faults};
    if (!j.is_object()) {
        f.add("(top)", "not an object (expected {parameters, states, transitions})");
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    readParameters(j, *c, f);
    readStates(j, *c, assets, f);
    if (j.contains("defaultState")) {
        // The any-state mark is refused here, because play has to begin in a real state.
        c->defaultState = stateRef(j, "defaultState", *c, "(top)", f, false);
    }
    readTransitions(j, *c, f);
    // An unresolved name has added a fault by now, so in a returned controller each state
    // reference is a valid index, or -1 for a transition from any state.
    if (faults.size() != before) return nullptr;
    return c;
}

#pragma once
// An animator controller asset (content/animations/*.json): parameters, states that play
// sprite-sheet clips, transitions between them and events that call methods by name.
//
//   { "parameters": [ {"name": "Speed", "type": "float", "default": 0},
//                     {"name": "Hurt", "type": "trigger"} ],        // float, int, bool, trigger
//     "defaultState": "Idle",                                        // else the first state
//     "states": [ {"name": "Idle", "sheet": "art/player.json", "tag": "idle",
//                  "loop": true, "speed": 1,
//                  "events": [ {"time": 0.25, "method": "Jumping", "arg": 1} ]} ],
//     "transitions": [
//        {"from": "Idle", "to": "Run", "conditions": [ {"param": "Speed", "greater": 0.01} ]},
//        {"from": "*", "to": "Hurt", "conditions": [ {"param": "Hurt"} ]},    // any state
//        {"from": "Attack", "to": "Idle", "exitTime": 1.0} ] }               // at the clip's end
//
// Conditions: a trigger `{"param"}`, a bool `{"param", "is": true|false}`, a float or int
// `{"param", "greater"|"less": x}`, an int `{"param", "equals"|"notEquals": n}`; all must hold.
// `exitTime` (in plays of the clip, 1 = its end) holds a transition back until then; with no
// conditions it fires as soon as that time is reached. A state without a sheet lasts `length`
// seconds (default 1). An any-state transition never re-enters the state it leads to unless it
// says `"canTransitionToSelf": true`, so a held bool does not restart the clip every frame.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/Reflection.hpp"

class ContentAssets;

enum class ParamType { Float, Int, Bool, Trigger };

struct AnimParam {
    std::string name;
    ParamType type = ParamType::Float;
    float defaultValue = 0.0f;  // bools and triggers: 0 or 1
};

enum class ConditionMode { Trigger, IsTrue, IsFalse, Greater, Less, Equals, NotEquals };

struct AnimCondition {
    std::string param;
    ConditionMode mode = ConditionMode::Trigger;
    float threshold = 0.0f;
};

struct AnimEvent {
    float time = 0.0f;  // seconds into the clip
    std::string method;
    MethodArg arg;
};

struct AnimState {
    std::string name;
    std::string sheet;  // content-relative; empty for a state without pictures
    std::string tag;    // empty: every frame of the sheet
    bool loop = true;
    float speed = 1.0f;
    std::vector<AnimEvent> events;
    /// Filled from the sheet: frame indices played and when each one ends (seconds).
    std::vector<int> frames;
    std::vector<float> frameEnds;
    float length = 1.0f;  // seconds of one play

    /// The sheet frame shown `time` seconds into the clip (looping or held at the end).
    [[nodiscard]] int frameAt(float time) const;
};

struct AnimTransition {
    int from = -1;  // -1: any state
    int to = 0;
    std::vector<AnimCondition> conditions;
    std::optional<float> exitTime;
    bool canTransitionToSelf = false;
};

struct AnimatorController {
    std::vector<AnimParam> parameters;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    int defaultState = 0;

    [[nodiscard]] int stateIndex(std::string_view name) const;
    [[nodiscard]] const AnimParam* param(std::string_view name) const;
};

/// Parses a controller; its sheets are loaded through `assets` to resolve tags and lengths.
/// Appends one message per fault ("states[1].tag: ...") and returns null on any fault.
std::shared_ptr<const AnimatorController> parseAnimatorController(const nlohmann::json& json,
                                                                  ContentAssets& assets,
                                                                  std::vector<std::string>& faults);

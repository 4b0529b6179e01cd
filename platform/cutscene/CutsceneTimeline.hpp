#pragma once
// An authored cutscene: a duration and tracks of timed keys, read from JSON:
//
//   { "duration": 6,
//     "tracks": [
//       {"activation": "Boundary", "keys": [{"time": 0.5, "active": false}]},
//       {"transform": "Player", "keys": [{"time": 0, "position": [0, 0]},
//                                        {"time": 2, "position": [5, 0], "rotation": 0, "scale":
//                                        [1, 1]}]},
//       {"animation": "Player", "keys": [{"time": 0, "trigger": "Run"}, {"time": 1, "bool": "Dead",
//       "value": true},
//                                        {"time": 1, "float": "Speed", "value": 3}, {"time": 2,
//                                        "int": "Step", "value": 1}]},
//       {"calls": "Manager", "keys": [{"time": 3, "method": "StartSong", "script": "MusicManager",
//       "arg": 1}]},
//       {"audio": "Music", "keys": [{"time": 0, "play": true}]},
//       {"dialog": "Bubble/Text", "keys": [{"time": 1, "text": "Where am I?"}]} ] }
//
// A track's target is an object path: first looked for below the cutscene's own object
// ("Child/Grandchild"), then from the scene's first object of that name; "." is the cutscene's
// own object. Transform keys are local and interpolated linearly; all other keys happen once,
// when the play head reaches their time.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/Reflection.hpp"
#include "platform/Types.hpp"

enum class CutsceneTrackKind { Activation, Transform, Animation, Calls, Audio, Dialog };
enum class AnimationParamKind { Trigger, Bool, Float, Int };

struct CutsceneKey {
    float time = 0.0f;
    // activation / audio ("play": true plays from the start, false stops)
    bool flag = false;
    // transform
    bool hasPosition = false, hasRotation = false, hasScale = false;
    Vec2 position{};
    float rotation = 0.0f;
    Vec2 scale{1, 1};
    // animation
    AnimationParamKind paramKind = AnimationParamKind::Trigger;
    std::string parameter;
    float number = 0.0f;
    // calls
    std::string method;
    std::string script;  // kind name; empty: every script of the target that has the method
    MethodArg arg;
    // dialog
    std::string text;
};

struct CutsceneTrack {
    CutsceneTrackKind kind = CutsceneTrackKind::Activation;
    std::string target;
    std::vector<CutsceneKey> keys;  // in time order
};

struct CutsceneTimeline {
    /// Seconds of scaled game time; > 0.
    float duration = 0.0f;
    std::vector<CutsceneTrack> tracks;
};

using FaultSink = std::function<void(const std::string& message)>;

/// Reads a timeline. Every fault goes to `fault` as "where: what is wrong (expected ...)", with
/// `where` like "tracks[2].keys[0].time"; returns false when there was any. Unknown keys, NaN,
/// negative times, times past the duration and unknown script kinds or methods are faults.
bool readCutsceneTimeline(const nlohmann::json& json, CutsceneTimeline& out,
                          const FaultSink& fault);

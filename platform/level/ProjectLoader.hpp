#pragma once
// content/project.json: layers, which layers collide, tags, physics and input bindings.
//
//   { "layers": { "Default": 0, "Ground": 8, "Drum": 10 },
//     "ignoreCollisions": [ ["Player", "Spear"] ],       // layer names or numbers; symmetric
//     "tags": ["Player", "Manager 1"],
//     "physicsStep": 0.02, "gravity": [0, -9.81],
//     "inputBindings": { "Jump": ["Space", "W"], "Horizontal+": ["D"], "Horizontal-": ["A"] } }

#include <filesystem>
#include <string>

#include "platform/ProjectSettings.hpp"
#include "platform/level/LevelFault.hpp"

class JsonText;

/// Smallest and largest physics step accepted, in seconds: below 1 ms a frame would need
/// hundreds of steps; above 0.1 s bodies tunnel through everything a level is made of.
inline constexpr float kMinPhysicsStep = 0.001f;
inline constexpr float kMaxPhysicsStep = 0.1f;

/// Reads the project settings file. Faults are appended to `errors` (one message each); the
/// settings returned keep their defaults wherever the file is faulty or silent.
ProjectSettings loadProjectSettings(const std::filesystem::path& path, FaultList& errors);
/// As loadProjectSettings, from a parsed document.
ProjectSettings readProjectSettings(const JsonText& json, const std::string& displayName,
                                    FaultList& errors);

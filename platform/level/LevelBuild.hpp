#pragma once
// Builds the objects of a scene or template file into a World, two-phase: every object, part
// and script is made and its authored values applied (references resolve once all objects
// exist), then one construction batch runs the creation steps and then the enable steps.
//
// File format (comments allowed):
//   { "objects": [ { "name": "Player", "id": "player", "tag": "Player", "layer": "Player",
//                    "active": true, "position": [x, y], "rotation": degrees, "scale": [x, y],
//                    "body": {...}, "colliders": [...],            // parts, by PartReaders key
//                    "scripts": [ { "kind": "PlayerHealth", "enabled": true, "id": "health",
//                                   "fields": { "maxHealth": 5 } } ],
//                    "children": [ ... ] } ] }
// An object may instead place a template by name, changing what differs from it (the format
// of overrides and added scripts is in TemplateOverride.hpp):
//   { "template": "Hunter", "id": "west", "name": "Hunter Patrol West", "position": [44, 0],
//     "overrides": { "Patrol Point B.position": [6, 0] } }
// The template's ids live under the placement's id ("west.health"); its objects are also
// reached by their path of names in the scene ("Hunter Patrol West/Hunter/Sight").
// References, wherever a field or part takes one:
//   object    "id" of an object of the same file, else a path of names from a top-level
//             object ("Canvas/Pause Panel/Resume")
//   script    a script's "id", an object reference (the object's script of the kind), or
//             {"object": objectRef, "kind": "Kind"} (required where the field takes any kind)
//   part      an object reference (the object's part of the type)
//   template  a template's name: content/templates/<name>.json
//   events    [ { "target": objectRef, "script": "Kind", "method": "Name", "arg": value } ];
//             "script" is left out for the object's own methods ("SetActive")
// A scene file may hold a level's later sections: each a scene of its own (named in
// scenes.json, built from this same file) with what differs from the file written over its
// objects, in the overrides' format (an object path of names from the top level, a dot, what
// to change):
//   "sections": { "Level 2 · the escarpment": { "overrides": {
//       "Player.position": [212, 4], "Player.scripts.PlayerHealth.currentLevel": "..." } } }

#include <string>
#include <vector>

#include "platform/Types.hpp"
#include "platform/level/LevelFault.hpp"

class World;
class SceneObject;
class LevelFile;
class TemplateLibrary;
struct ProjectSettings;

struct LevelContext {
    /// Layer names; null accepts layer numbers only.
    const ProjectSettings* settings = nullptr;
    /// Where template names resolve; null makes every template reference a fault.
    TemplateLibrary* templates = nullptr;
    /// The scene name a scene file is built as. A level cut into sections keeps them in one
    /// file; the section of this name (if the file has one) writes its overrides over the
    /// file's objects. Empty, or a name the file has no section for: the objects as written.
    std::string section;
};

enum class LevelShape {
    Scene,     // any number of top-level objects
    Template,  // exactly one top-level object, the instance's root
};

enum class FaultPolicy {
    RefuseFaulty,   // a scene: with any fault nothing of it stays and no creation step runs
    KeepAndLog,     // a template instance: keep what was built, log the faults
    AlwaysDiscard,  // a trial build (the check command): report, never keep, never run a step
};

/// Where a template instance goes: world position and rotation (degrees), under `parent`.
struct Placement {
    Vec3 position;
    float rotation = 0.0f;
    SceneObject* parent = nullptr;
};

/// Hard limits on what one file may ask of the engine; beyond them the file is refused.
inline constexpr int kMaxLevelObjects = 100000;
inline constexpr int kMaxHierarchyDepth = 64;
/// Colliders standing apart cost a physics step about 0.16 ms a thousand at 1,000 and 0.33 ms a
/// thousand at 10,000 on a desktop (bench/collider_bench); 20,000 take 7-8 ms of the 16.7 ms
/// frame, as much as leaves the frame room for the rest, and past that the cost per collider
/// climbs as the bodies leave the cache (50,000: 29-33 ms, more than a frame). A long level of
/// 8,000 hunters has 16,000. Colliders piled on one object are bounded per object instead.
inline constexpr int kMaxLevelColliders = 20000;

/// Builds `file` into `world` inside its own construction batch (nested in an open one, it still
/// completes on its own). Appends one message per fault. Returns the top-level objects kept:
/// empty when the policy discarded them. Never throws for bad data.
std::vector<SceneObject*> buildLevel(World& world, const LevelFile& file,
                                     const LevelContext& context, LevelShape shape,
                                     FaultPolicy policy, FaultList& faults,
                                     const Placement* placement = nullptr);

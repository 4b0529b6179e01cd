#pragma once
// What one override of a placed template changes. A scene places a template by name and
// changes what differs from it; name, active, position, rotation and scale beside "template"
// replace the root's (left out, the template's own stay):
//
//   { "template": "Hunter", "name": "Hunter Patrol West", "id": "west", "position": [8, 0],
//     "overrides": {
//       "Patrol Point A.position": [-3, 0],                  // an object below the template's root
//       "Hunter.scripts.EnemyMovement.patrolSpeed": 2,      // a script field, by the script's kind
//       "Hunter/GFX.sprite.sortingOrder": 6,                // a value inside a part
//       "scripts.PauseMenu.regularCanvas": "hud" } }         // no object path: the root itself
//
// An override key is an object path of names below the template's root ("Hunter/Launch Point"),
// a dot, then what to change: position, rotation, scale, active, tag, layer, name,
// scripts.<Kind>.<field> (or .enabled) of the object's first script of that kind, or a part and
// a path inside it ("colliders[0].size"). Without an object path it changes the root. The value
// replaces the template's value whole and is read as the template's own would be.
//
// Scripts the template lacks are added after the object's own, by its path ("" for the root):
//   "addScripts": { "Buffalo GFX": [ { "kind": "Darkness", "fields": { "timeToLight": 2.5 } } ] }

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

/// Where `key` points inside `root` (a copy of a template's top-level object). A script field
/// the template leaves at its default gets a "fields" object made for it. Null with `problem`
/// set ("what is wrong (expected ...)") when the key names nothing of the template.
std::optional<nlohmann::json::json_pointer> overrideTarget(nlohmann::json& root,
                                                           const std::string& key,
                                                           std::string& problem);

/// The object at a path of names below `root` ("" is the root itself); null with `problem` set
/// when the template has none.
std::optional<nlohmann::json::json_pointer> templateObject(const nlohmann::json& root,
                                                           const std::string& names,
                                                           std::string& problem);

#pragma once
// Level data for physics parts:
//   "body": {"type": "dynamic" | "kinematic" | "static", "gravityScale": 1, "fixedRotation": false,
//            "mass": 1}
//   "colliders": [{"shape": "box", "size": [w, h], "offset": [x, y], "trigger": false,
//                  "enabled": true, "friction": 0.4},
//                 {"shape": "circle", "radius": r, ...}]
// Every key but "type" / "shape" and the size is optional. Faults (unknown keys, wrong types,
// sizes that are not finite, not positive or absurd) are reported and the part is not built,
// so nothing unphysical reaches Box2D.

/// Registers the "body" and "colliders" readers with PartReaders. Call once at start-up (a
/// static initialiser would be dropped with the static library).
void registerPhysicsPartReaders();

#pragma once
// What both hunter brains share: the sight ray along the facing, the straight step toward a
// point, and the turns of the hunter and its launch point.

#include "platform/World.hpp"

class Animator;

namespace hunter {
/// The hunter's horizontal scale sign reads as its facing: positive faces left.
[[nodiscard]] bool facesLeft(const SceneObject& hunter);

/// The single horizontal sight ray from `sight` along the hunter's facing, `distance` long,
/// against `layers`: true when it meets any collider of them. No origin or no physics: false.
[[nodiscard]] bool sees(const SceneObject& hunter, const SceneObject* sight, float distance,
                        LayerMask layers);

/// Moves the hunter straight toward `target` by at most `speed` × this frame's elapsed time,
/// landing on it when closer; depth is written 0.
void stepToward(SceneObject& hunter, Vec2 target, float speed);

/// Faces right (scale (−1, 1, 1), launch point unturned) or left (scale (1, 1, 1), launch point
/// half a turn about the vertical axis). The launch point may be missing.
void face(SceneObject& hunter, SceneObject* launchPoint, bool right);


/// Activates or deactivates the launch point object, when there is one.
void setLaunchPointActive(SceneObject* launchPoint, bool active);

/// Animation writes and script switches that skip a missing animator or script.
void setBool(Animator* anim, const char* name, bool value);
void setTrigger(Animator* anim, const char* name);
void switchScript(Script* script, bool on);
}  // namespace hunter

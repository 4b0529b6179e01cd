#pragma once
// What the wolf's pursuit and patrol do alike: the sight ray, one horizontal step towards a
// target at the wolf's own height, and when that step leaves the wolf looking away from it.

#include "platform/Types.hpp"

class Animator;
class SceneObject;
class World;

namespace wolf_steps {

/// The looking directions: a positive horizontal scale looks left.
inline constexpr Vec2 kLookLeft{-1.0f, 0.0f};
inline constexpr Vec2 kLookRight{1.0f, 0.0f};

/// True when the ray from the sight point along `direction`, `distance` long, hits any collider
/// of `mask` other than the wolf's own. A missing sight point (or a world without physics) sees
/// nothing.
[[nodiscard]] bool seesAlong(const SceneObject& wolf, const SceneObject* sightPoint, Vec2 direction,
                             float distance, LayerMask mask);

/// Distance from the wolf to `target` taken at the wolf's own height: the target's height is
/// never used.
[[nodiscard]] float gapTo(const SceneObject& wolf, Vec2 target);

/// Moves the wolf towards `target` (at its own height) by at most `speed` × the frame's elapsed
/// time, writing depth 0.
void stepTowards(SceneObject& wolf, Vec2 target, float speed);

/// The facing rule: the wolf, after its step, stands on the far side of `target` from where it
/// looks, so it must turn.
[[nodiscard]] bool mustTurn(const SceneObject& wolf, Vec2 target, Vec2 lookingDirection);

}  // namespace wolf_steps

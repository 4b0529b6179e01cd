/*
 * Works along the x axis alone and keeps no state: the callers measure with gapTo, move with
 * stepTowards, then ask mustTurn about the position that step left, passing in their own looking
 * direction.
 */
#include "bosses/WolfSteps.hpp"

#include <algorithm>

#include "platform/Engine.hpp"

namespace wolf_steps {

bool seesAlong(const SceneObject& wolf, const SceneObject* sightPoint, Vec2 direction,
               float distance, LayerMask mask) {
    Physics* physics = wolf.world().module<Physics>();
    if (physics == nullptr || sightPoint == nullptr) return false;
    return physics->raycast(sightPoint->position().xy(), direction, distance, mask, &wolf)
        .has_value();
}

float gapTo(const SceneObject& wolf, Vec2 target) {
    const Vec2 at = wolf.position().xy();
    return Vec2::distance(at, {target.x, at.y});
}

void stepTowards(SceneObject& wolf, Vec2 target, float speed) {
    const Vec2 at = wolf.position().xy();
    const Vec2 aim{target.x, at.y};
    // A negative speed would run the wolf away from its target: it stands instead.
    const float reach = std::max(0.0f, speed * wolf.world().deltaTime());
    const float gap = Vec2::distance(at, aim);
    // With a gap of 3 and a reach of 0.5 the wolf moves 0.5; with a gap of 0.3 it lands on the aim
    // instead of overshooting. A gap of 0 also takes that branch, which avoids dividing by zero.
    const Vec2 next = gap <= reach ? aim : at + (aim - at) / gap * reach;
    wolf.setPosition({next.x, next.y, 0.0f});
}

bool mustTurn(const SceneObject& wolf, Vec2 target, Vec2 lookingDirection) {
    const float x = wolf.position().x;
    return (x < target.x && lookingDirection == kLookLeft) ||
           (x > target.x && lookingDirection == kLookRight);
}

}  // namespace wolf_steps

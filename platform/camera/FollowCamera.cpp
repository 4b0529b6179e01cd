/*
 * Moves a rig towards its target in three steps: goal applies the dead zone, damp covers part of
 * the way there, and withinBounds limits the resulting x. The rig's own position is the only state
 * carried between frames.
 */
#include "platform/camera/FollowCamera.hpp"

#include <algorithm>
#include <cmath>

#include "platform/SceneObject.hpp"
#include "platform/camera/Camera.hpp"

namespace {
// Where the rig wants to be on one axis: the target (with its offset) pulled back into the dead
// zone; inside the zone the rig stays.
float goal(float rig, float wanted, float deadZone) {
    const float half = std::max(0.0f, deadZone) / 2;
    // With the rig at 0, a zone 2 wide and the target at 3, the goal is 2: the target ends on the
    // zone's edge.
    if (wanted > rig + half) return wanted - half;
    if (wanted < rig - half) return wanted + half;
    return rig;
}

float damp(float from, float to, float seconds, float dt) {
    if (!(seconds > 0.0f)) return to;
    // The exponential makes the result independent of frame rate for a fixed goal: two half steps
    // land where one full step does.
    return from + (to - from) * (1.0f - std::exp(-dt / seconds));
}
}  // namespace

void FollowCamera::follow(float scaledDelta) {
    SceneObject* t = target.get();
    if (t == nullptr || !(scaledDelta > 0.0f)) return;
    SceneObject& rig = object();
    const Vec3 here = rig.position();
    const Vec2 wanted = t->position().xy() + offset;
    const float gx = goal(here.x, wanted.x, deadZone.x);
    const float gy = goal(here.y, wanted.y, deadZone.y);
    // Bounds apply after damping, so the limited x is also where the next frame starts.
    rig.setPosition({withinBounds(damp(here.x, gx, damping.x, scaledDelta)),
                     damp(here.y, gy, damping.y, scaledDelta), here.z});
}

float FollowCamera::withinBounds(float x) const {
    const Camera* camera = object().getPart<Camera>();
    if (!(bounds.x < bounds.y) || camera == nullptr) return x;
    const float half = camera->halfExtents().x;
    // Bounds 0 to 8 with a half width of 5 give the middle, 4; bounds 0 to 20 allow 5 to 15. This
    // test also keeps clamp's lower limit below its upper one.
    if (bounds.y - bounds.x <= 2 * half) return (bounds.x + bounds.y) / 2;
    return std::clamp(x, bounds.x + half, bounds.y - half);
}

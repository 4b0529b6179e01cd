#include "level/MoveLeftCinematic.hpp"

#include <algorithm>

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"
#include "player/PlayerMovement.hpp"

namespace {
// World units: the walk counts as done this close to its end, so a body nudged by physics on
// the last frame does not keep shuffling on the spot.
constexpr float kArrivalRadius = 0.5f;
// The scale that turns the animal to face left (depth scale is written 0, like every depth).
constexpr Vec3 kFacingLeft{-1.0f, 1.0f, 0.0f};
}  // namespace

void MoveLeftCinematic::describe(KindBuilder<MoveLeftCinematic>& k) {
    k.field("distance", &MoveLeftCinematic::distance).field("speed", &MoveLeftCinematic::speed);
}

void MoveLeftCinematic::onCreate() {
    anim = object().getPart<Animator>();
    movementScript = object().getScript<PlayerMovement>();
    rig = object().getPart<Rigidbody>();
}

void MoveLeftCinematic::onFirstFrame() {
    const Vec3 at = object().position();
    targetPos = {at.x - distance, at.y};
    if (PlayerMovement* movement = movementScript.get()) movement->dontMove = true;
    object().setLocalScale(kFacingLeft);
    setSpeedParameter(1.0f);
}

void MoveLeftCinematic::onFrame() {
    const Vec2 at = object().position().xy();
    if (Vec2::distance(at, targetPos) > kArrivalRadius)
        walkTowardsTarget(at);
    else
        setSpeedParameter(0.0f);
}

void MoveLeftCinematic::walkTowardsTarget(Vec2 from) {
    const Vec2 toTarget = targetPos - from;
    const float remaining = toTarget.length();
    // A negative speed would walk away from the target for ever: it stands still instead.
    const float step = std::clamp(speed * world().deltaTime(), 0.0f, remaining);
    object().setPosition(Vec3(from + toTarget.normalized() * step));
    // The body is held static so gravity and pushes cannot take over the scripted walk.
    if (Rigidbody* body = rig.get()) body->setBodyType(BodyType::Static);
}

void MoveLeftCinematic::setSpeedParameter(float value) {
    if (Animator* a = anim.get()) a->setFloat("Speed", value);
}

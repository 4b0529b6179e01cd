#include "environment/TrailManager.hpp"

#include <cmath>

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"

namespace {
/// The point at most `maxStep` from `from` on the way to `to`, landing on `to` rather than
/// passing it.
Vec2 moveTowards(Vec2 from, Vec2 to, float maxStep) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (distance <= maxStep) return to;
    return {from.x + dx / distance * maxStep, from.y + dy / distance * maxStep};
}

// World units per frame of a decoration going away: off a phone's screen in about a second.
constexpr float kLeavingStep = 0.15f;
}  // namespace

void TrailManager::describe(KindBuilder<TrailManager>& k) {
    k.field("destination", &TrailManager::destination)
        .field("movementSpeed", &TrailManager::movementSpeed)
        .method("TrailGoAway", &TrailManager::TrailGoAway);
}

void TrailManager::onCreate() {
    if (const SceneObject* parent = object().parent()) trail = parent->getPart<TrailRenderer>();
}

void TrailManager::onFirstFrame() {
    if (TrailRenderer* t = trail.get()) t->enabled = false;
}

void TrailManager::onFrame() {
    // A step per frame, deliberately unscaled: the decoration glides on through a pause.
    if (goAway) {
        const Vec3 at = object().position();
        object().setPosition({at.x, at.y + kLeavingStep, 0.0f});
        return;
    }
    const SceneObject* target = destination.get();
    // A negative speed would back away from the destination for ever; it stands still instead.
    if (target == nullptr || !(movementSpeed > 0.0f)) return;
    const Vec2 next = moveTowards(object().position().xy(), target->position().xy(), movementSpeed);
    object().setPosition({next.x, next.y, 0.0f});
}

void TrailManager::TrailGoAway() {
    goAway = true;
}

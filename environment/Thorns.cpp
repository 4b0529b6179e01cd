#include "environment/Thorns.hpp"

#include <algorithm>

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"
#include "player/PlayerHealth.hpp"

namespace {
// A gap of 0 s would hit in every physics step the animal touches them: a level designer means
// "often", so the thorns never hit more than ten times a second.
constexpr float kShortestGap = 0.1f;
}  // namespace

void Thorns::describe(KindBuilder<Thorns>& k) {
    k.field("damage", &Thorns::damage);
    k.field("hurtEvery", &Thorns::hurtEvery);
    k.field("hopSpeed", &Thorns::hopSpeed);
}

void Thorns::onTriggerStay(Collider& other) {
    SceneObject* animal = other.attachedBodyObject();
    if (animal == nullptr) animal = &other.object();
    if (!animal->compareTag("Player") || world().time().time < restUntil) return;
    restUntil = world().time().time + std::max(hurtEvery, kShortestGap);
    hurt(*animal);
}

void Thorns::hurt(SceneObject& animal) {
    auto* health = animal.getScript<PlayerHealth>();
    if (health == nullptr) return;
    health->takeDamage(damage, false, {}, false);
    // The hit's stun has just stopped the body; the hop comes after it so it is not undone.
    auto* body = animal.getPart<Rigidbody>();
    if (body != nullptr && health->health > 0) body->setVelocity({body->velocity().x, hopSpeed});
}

#include "enemies/Spear.hpp"

#include <cmath>

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"
#include "platform/audio/Audio.hpp"
#include "player/PlayerHealth.hpp"

namespace {
// Seconds from a spear's first frame to its removal, stuck or not.
constexpr float kSpearLifetime = 5.0f;
constexpr float kDegreesPerRadian = 57.29578f;
// Played on a channel of no object: the spear goes the moment it strikes.
constexpr const char* kHitSound = "audio/spearHit.ogg";
}  // namespace

void Spear::describe(KindBuilder<Spear>& k) {
    k.field("damage", &Spear::damage);
}

void Spear::onCreate() {
    rig = object().getPart<Rigidbody>();
    col = object().getPart<BoxCollider>();
}

void Spear::onFirstFrame() {
    world().destroy(object(), kSpearLifetime);
}

void Spear::onFrame() {
    const Rigidbody* body = rig.get();
    if (hasHit || body == nullptr) return;
    const Vec2 v = body->velocity();
    object().setRotation(std::atan2(v.y, v.x) * kDegreesPerRadian);
}

void Spear::onCollision(const Collision& collision) {
    // The player's several colliders can all report the same hit; a spear already leaving the
    // level hurts no one twice.
    if (object().destroyPending()) return;
    SceneObject* other = collision.collider->attachedBodyObject();
    if (other == nullptr) other = collision.object;
    if (!other->compareTag("Spear")) stick();
    if (!other->compareTag("Player")) return;
    if (auto* health = other->getScript<PlayerHealth>())
        health->takeDamage(damage, false, {}, false);
    if (Audio* audio = world().module<Audio>()) audio->playOnce(kHitSound);
    world().destroy(object());
}

void Spear::stick() {
    hasHit = true;
    if (BoxCollider* box = col.get()) box->setEnabled(false);
    if (Rigidbody* body = rig.get()) {
        body->setVelocity({0.0f, 0.0f});
        // Frozen as it struck: the impact's spin must not keep turning it either.
        body->setAngularVelocity(0.0f);
        body->setBodyType(BodyType::Kinematic);
    }
}

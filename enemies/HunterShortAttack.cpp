#include "enemies/HunterShortAttack.hpp"

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"
#include "player/PlayerHealth.hpp"

void HunterShortAttack::describe(KindBuilder<HunterShortAttack>& k) {
    k.field("attackPoint", &HunterShortAttack::attackPoint)
        .field("attackRange", &HunterShortAttack::attackRange)
        .field("isPlayer", &HunterShortAttack::isPlayer)
        .field("launchForce", &HunterShortAttack::launchForce)
        .field("attackRate", &HunterShortAttack::attackRate)
        .field("damage", &HunterShortAttack::damage)
        .method("Dead", &HunterShortAttack::Dead);
}

void HunterShortAttack::onFirstFrame() {
    startSequence(strikeLoop());
}

// The loop belongs to the hunter's object, not to this script's enabled flag: the brains switch
// the script off and on as the distance changes, and strikes already scheduled still land.
// An attackRate of 0 or less checks once a frame (a zero wait resumes on the next frame).
TimedSequence HunterShortAttack::strikeLoop() {
    if (isDead) co_return;
    co_await waitSeconds(attackRate);
    while (true) {
        strike();
        if (isDead) co_return;
        co_await waitSeconds(attackRate);
    }
}

void HunterShortAttack::strike() {
    Physics* physics = world().module<Physics>();
    const SceneObject* point = attackPoint.get();
    if (physics == nullptr || point == nullptr) return;
    Collider* found = physics->overlapCircle(point->position().xy(), attackRange, isPlayer);
    if (found == nullptr || isDead) return;
    PlayerHealth* health = found->object().getScriptInParent<PlayerHealth>();
    if (health == nullptr) return;
    health->takeDamage(damage, true, knockBack(), false);
}

Vec2 HunterShortAttack::knockBack() const {
    const float s = object().localScale().x;
    return {s * launchForce.x, s * launchForce.y};
}

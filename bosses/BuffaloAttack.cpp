/*
 * Deals `damage` when an object tagged Player enters the trigger, until Dead has set the flag.
 */
#include "bosses/BuffaloAttack.hpp"

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"
#include "player/PlayerHealth.hpp"

void BuffaloAttack::describe(KindBuilder<BuffaloAttack>& k) {
    k.field("damage", &BuffaloAttack::damage).method("Dead", &BuffaloAttack::Dead);
}

void BuffaloAttack::onTriggerEnter(Collider& other) {
    SceneObject& touched = other.object();
    if (!touched.compareTag("Player") || dead) return;
    // A tagged object that carries no PlayerHealth is left alone.
    if (PlayerHealth* health = touched.getScript<PlayerHealth>())
        health->takeDamage(damage, false, {0.0f, 0.0f}, false);
}

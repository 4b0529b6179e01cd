/*
 * Repeats the shared test every frame and switches the object off when it holds; an empty list
 * does so on the first check.
 */
#include "level/DisableOnEnemiesDead.hpp"

#include "level/EncounterEnemies.hpp"
#include "platform/FieldCodec.hpp"

void DisableOnEnemiesDead::describe(KindBuilder<DisableOnEnemiesDead>& k) {
    k.field("everyEnemy", &DisableOnEnemiesDead::everyEnemy);
}

void DisableOnEnemiesDead::onFrame() {
    everyEnemyDead = everyEnemyGone(everyEnemy);
    if (everyEnemyDead) object().setActive(false);
}

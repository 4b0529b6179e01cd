#include "bosses/WolfAttack.hpp"

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"
#include "player/Attack.hpp"
#include "player/HideBush.hpp"
#include "player/PlayerHealth.hpp"
#include "player/PlayerMovement.hpp"

namespace {
template <class T>
void switchOff(const SceneObject& object) {
    if (T* script = object.getScript<T>()) script->setEnabled(false);
}
}  // namespace

void WolfAttack::describe(KindBuilder<WolfAttack>& k) {
    k.field("attackPoint", &WolfAttack::attackPoint)
        .field("attackRange", &WolfAttack::attackRange)
        .field("isPlayer", &WolfAttack::isPlayer)
        .field("attackRate", &WolfAttack::attackRate)
        .field("damage", &WolfAttack::damage)
        .method("SetCanAttack", &WolfAttack::SetCanAttack);
}

void WolfAttack::onFirstFrame() {
    first = false;
    startSequence(Attack());
}

void WolfAttack::SetCanAttack(bool value) {
    canAttack = value;
}

TimedSequence WolfAttack::Attack() {
    // The flag is tested before the wait: a stop asked for during a wait still lets the test
    // after that wait happen. A rate of 0 s tests once a frame (a zero wait lasts to the next).
    while (canAttack) {
        co_await waitSeconds(attackRate);
        biteTest();
    }
}

void WolfAttack::biteTest() {
    Physics* physics = world().module<Physics>();
    const SceneObject* jaws = attackPoint.get();
    hitCol = physics != nullptr && jaws != nullptr
                 ? physics->overlapCircle(jaws->position().xy(), attackRange, isPlayer)
                 : nullptr;
    if (Collider* found = hitCol.get()) bite(found->object());
}

void WolfAttack::bite(SceneObject& victim) {
    // Something on the player's layers that is not the player (no health) is not bitten.
    PlayerHealth* health = victim.getScript<PlayerHealth>();
    if (health == nullptr) return;
    health->takeDamage(damage, false, {0.0f, 0.0f}, true);
    if (first) return;
    switchOff<PlayerMovement>(victim);
    switchOff<HideBush>(victim);
    switchOff<::Attack>(victim);
    first = true;
}

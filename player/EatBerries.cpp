/*
 * A key press or a call by name leads to CheckEating, which tests health and reach before it
 * changes anything. It then heals through Eat, lets the berry spawn its effect and destroys it, so
 * one call uses up at most one berry.
 */
#include "player/EatBerries.hpp"

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"
#include "player/OnDestroySpawnObject.hpp"
#include "player/PlayerHealth.hpp"

namespace {
// Eating needs health below this.
constexpr int kFullHealth = 100;
}  // namespace

void EatBerries::describe(KindBuilder<EatBerries>& k) {
    k.field("isBerry", &EatBerries::isBerry)
        .field("detectionRadius", &EatBerries::detectionRadius)
        .field("healthRestoredBerry", &EatBerries::healthRestoredBerry)
        .field("OnEat", &EatBerries::OnEat)
        .method("CheckEating", &EatBerries::CheckEating);
}

void EatBerries::onCreate() {
    playerHealth = object().getScript<PlayerHealth>();
}

void EatBerries::onFrame() {
    if (const Input* input = world().module<Input>(); input != nullptr && input->getKeyDown("E"))
        CheckEating();
}

void EatBerries::CheckEating() {
    const PlayerHealth* health = playerHealth.get();
    // At 99 health a berry can still be eaten; at 100 it stays where it is.
    if (health == nullptr || health->health >= kFullHealth) return;
    Physics* physics = world().module<Physics>();
    if (physics == nullptr) return;
    const Collider* berry =
        physics->overlapCircle(object().position().xy(), detectionRadius, isBerry);
    if (berry == nullptr) return;
    SceneObject& berryObject = berry->object();
    Eat(healthRestoredBerry);
    // The effect takes its position and rotation from the berry, so this comes before the destroy.
    if (auto* spawner = berryObject.getScript<OnDestroySpawnObject>()) spawner->SpawnSomething();
    world().destroy(berryObject);
}

void EatBerries::Eat(int health) {
    if (!OnEat.empty()) OnEat.invoke();
    // Emptied after the first meal, so later ones do not repeat the event.
    OnEat = EventList{};
    if (PlayerHealth* h = playerHealth.get()) h->GainHealth(health);
}

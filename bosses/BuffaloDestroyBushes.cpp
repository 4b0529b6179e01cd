#include "bosses/BuffaloDestroyBushes.hpp"

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"
#include "player/HideBush.hpp"
#include "player/PlayerHealth.hpp"

namespace {
// World units: a hiding player closer than this to the trampling buffalo is crushed with any
// bush it flattens.
constexpr float kCrushDistance = 5.0f;
}  // namespace

void BuffaloDestroyBushes::describe(KindBuilder<BuffaloDestroyBushes>& k) {
    k.field("bushDestroyed", &BuffaloDestroyBushes::bushDestroyed);
}

void BuffaloDestroyBushes::onCreate() {
    SceneObject* found = world().find("Player");
    if (found == nullptr) return;
    hideBushScript = found->getScript<HideBush>();
    healthScript = found->getScript<PlayerHealth>();
    player = found;
}

void BuffaloDestroyBushes::onTriggerEnter(Collider& other) {
    SceneObject& bush = other.object();
    // A bush already flattened this frame (another of its colliders, or a second trampling
    // area) leaves one flattened copy, not one per collider.
    if (!bush.compareTag("Bush") || bush.destroyPending()) return;
    // Without a flattened bush to leave behind, the bush simply goes.
    if (bushDestroyed) bushDestroyed->instantiate(world(), bush.position(), 0.0f);
    world().destroy(bush);
    killHidingPlayerNearby();
}

void BuffaloDestroyBushes::killHidingPlayerNearby() {
    const HideBush* hiding = hideBushScript.get();
    const SceneObject* target = player.get();
    PlayerHealth* health = healthScript.get();
    if (hiding == nullptr || target == nullptr || health == nullptr || !hiding->isHiding()) return;
    const Vec2 here = object().position().xy();
    const Vec2 there = target->position().xy();
    if (Vec2::distance(here, there) >= kCrushDistance) return;
    // Thrown away from the buffalo.
    const Vec2 direction = here.x < there.x ? Vec2{1.0f, 1.0f} : Vec2{-1.0f, 1.0f};
    health->instantDeath(direction, 0.0f, true);
}

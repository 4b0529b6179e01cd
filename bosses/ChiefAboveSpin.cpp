#include "bosses/ChiefAboveSpin.hpp"

#include "platform/Engine.hpp"
#include "player/PlayerHealth.hpp"

namespace {
// The spin kills towards the left whichever way the chief faces.
constexpr Vec2 kKillDirection{-1.0f, 0.0f};
// Seconds between the spin and the player's fall: the club has to come round first.
constexpr float kKillDelay = 0.1f;
}  // namespace

void ChiefAboveSpin::describe(KindBuilder<ChiefAboveSpin>&) {}

void ChiefAboveSpin::onCreate() {
    anim = object().getPart<Animator>();
}

void ChiefAboveSpin::SetPlayerHealth(PlayerHealth* script) {
    playerHealth = script;
}

void ChiefAboveSpin::onEnable() {
    if (Animator* a = anim.get()) a->setTrigger("SpinAbove");
    // After its one kill the spin stays on, so the controller's later calls change nothing.
    if (playerKilled) return;
    if (PlayerHealth* health = playerHealth.get())
        health->instantDeath(kKillDirection, kKillDelay, false);
    setEnabled(false);
    playerKilled = true;
}

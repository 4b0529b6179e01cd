#include "level/Test.hpp"

#include "platform/Engine.hpp"
#include "player/PlayerHealth.hpp"

namespace {
// Hit points of one test hit: a tenth of a full bar, so a few presses show hurt and death.
constexpr int kTestDamage = 10;
}  // namespace

void Test::onCreate() {
    health = object().getScript<PlayerHealth>();
}

void Test::onFrame() {
    if (const Input* input = world().module<Input>(); input != nullptr && input->getKeyDown("D"))
        RecieveAttack();
}

void Test::RecieveAttack() {
    if (PlayerHealth* h = health.get()) h->takeDamage(kTestDamage, false, {0.0f, 0.0f}, true);
}

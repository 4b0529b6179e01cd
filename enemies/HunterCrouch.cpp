#include "enemies/HunterCrouch.hpp"

#include "enemies/EnemyHealth.hpp"
#include "enemies/HunterController.hpp"
#include "enemies/HunterLongAttack.hpp"
#include "enemies/HunterSenses.hpp"
#include "platform/Engine.hpp"

namespace {
// Seconds the hunter stays down: the length of the crouch animation, after which it rises.
constexpr float kCrouchSeconds = 1.33333f;
}  // namespace

void HunterCrouch::describe(KindBuilder<HunterCrouch>& k) {
    k.method("startMoving", &HunterCrouch::startMoving);
}

void HunterCrouch::onCreate() {
    anim = object().getPartInChildren<Animator>();
    controller = object().getScript<HunterController>();
    enemyHealth = object().getScript<EnemyHealth>();
    longAttack = object().getScriptInChildren<HunterLongAttack>();
}

void HunterCrouch::onFirstFrame() {
    switchHunt(false);
    hunter::setTrigger(anim.get(), "Crouch");
    callAfter("startMoving", kCrouchSeconds);
}

void HunterCrouch::startMoving() {
    switchHunt(true);
}

// Brain, hit points and thrower, always in that order; a part the hunter lacks is skipped.
void HunterCrouch::switchHunt(bool on) {
    hunter::switchScript(controller.get(), on);
    hunter::switchScript(enemyHealth.get(), on);
    hunter::switchScript(longAttack.get(), on);
}

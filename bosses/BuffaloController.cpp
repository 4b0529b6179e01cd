#include "bosses/BuffaloController.hpp"

#include "bosses/BuffaloCharge.hpp"
#include "bosses/BuffaloHeadAttack.hpp"
#include "enemies/EnemyHealth.hpp"
#include "platform/FieldCodec.hpp"

void BuffaloController::describe(KindBuilder<BuffaloController>& k) {
    k.field("maxHealth", &BuffaloController::maxHealth)
        .field("chargeAfterAttackDelay", &BuffaloController::chargeAfterAttackDelay);
}

void BuffaloController::onCreate() {
    chargeScript = object().getScript<BuffaloCharge>();
    healthScript = object().getScript<EnemyHealth>();
    headAttackScript = object().getScript<BuffaloHeadAttack>();
}

void BuffaloController::onEnable() {
    doneHeadAttack = false;
}

void BuffaloController::onFrame() {
    // A buffalo built without its head butt has nothing to arm or hand back: a bite just
    // leaves its charge off.
    BuffaloHeadAttack* headAttack = headAttackScript.get();
    if (headAttack == nullptr) return;
    if (const EnemyHealth* health = healthScript.get()) {
        const int h = health->getCurrentHealth();
        if (h >= 1 && h < maxHealth && !doneHeadAttack) {
            headAttack->setEnabled(true);
            doneHeadAttack = true;
        }
    }
    // Until the first pause has ended this starts one more pause on every frame; each of them
    // hands the charge back again when it ends.
    if (headAttack->getAttackCompleted() && !doneActivatingCharge) {
        headAttack->setEnabled(false);
        startSequence(chargeAgainAfterHeadAttack());
    }
}

TimedSequence BuffaloController::chargeAgainAfterHeadAttack() {
    co_await waitSeconds(chargeAfterAttackDelay);
    if (BuffaloHeadAttack* headAttack = headAttackScript.get()) headAttack->setEnabled(false);
    if (BuffaloCharge* charge = chargeScript.get()) {
        charge->setEnabled(true);
        charge->setStartMoving(false);
    }
    doneActivatingCharge = true;
}

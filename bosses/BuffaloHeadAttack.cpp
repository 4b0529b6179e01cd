/*
 * Carries out the whole head butt on the script's first frame: it fires the animation, turns the
 * buffalo through BuffaloCharge and damages the player found by name. It then raises the flag that
 * BuffaloController polls before handing the charge back.
 */
#include "platform/Engine.hpp"
#include "bosses/BuffaloHeadAttack.hpp"

#include "bosses/BuffaloCharge.hpp"
#include "platform/FieldCodec.hpp"
#include "player/PlayerHealth.hpp"

void BuffaloHeadAttack::describe(KindBuilder<BuffaloHeadAttack>& k) {
    k.field("attackDamage", &BuffaloHeadAttack::attackDamage)
        .field("launchStrength", &BuffaloHeadAttack::launchStrength);
}

void BuffaloHeadAttack::onCreate() {
    anim = object().getPartInChildren<Animator>();
    chargeScript = object().getScript<BuffaloCharge>();
}

void BuffaloHeadAttack::onEnable() {
    attackCompleted = false;
}

void BuffaloHeadAttack::onFirstFrame() {
    if (const SceneObject* player = world().find("Player"))
        playerHealth = player->getScript<PlayerHealth>();
    if (Animator* a = anim.get()) a->setTrigger("HeadAttack");
    if (BuffaloCharge* charge = chargeScript.get()) charge->TurnAround();
    // Read only after the turn, because TurnAround mirrors the scale: an x scale of 1 has become
    // -1 by now, so s is -1.
    const float s = getLookingDir();
    if (PlayerHealth* health = playerHealth.get())
        health->takeDamage(attackDamage, true, {s * launchStrength.x, s * launchStrength.y}, false);
    // Completed even with no player to hit, so the controller still hands the charge back.
    attackCompleted = true;
}

float BuffaloHeadAttack::getLookingDir() const {
    return object().localScale().x > 0.0f ? 1.0f : -1.0f;
}

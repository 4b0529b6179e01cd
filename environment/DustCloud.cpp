/*
 * Copies the player's presence in the trigger to the animator's "Inside" flag, rewritten on every
 * stay report and cleared on exit.
 */
#include "environment/DustCloud.hpp"

#include "platform/Engine.hpp"

void DustCloud::onCreate() {
    anim = object().getPart<Animator>();
}

void DustCloud::onTriggerStay(Collider& other) {
    setInside(other, true);
}

void DustCloud::onTriggerExit(Collider& other) {
    setInside(other, false);
}

void DustCloud::setInside(const Collider& other, bool inside) {
    // The tag is read from the collider's own object, not from a parent.
    if (!other.object().compareTag("Player")) return;
    if (Animator* a = anim.get()) a->setBool("Inside", inside);
}

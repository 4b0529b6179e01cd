/*
 * Reacts only to objects tagged "Player", on the way in and on the way out.
 */
#include "level/TriggerEvents.hpp"

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"

void TriggerEvents::describe(KindBuilder<TriggerEvents>& k) {
    k.field("OnEnter", &TriggerEvents::OnEnter).field("OnExit", &TriggerEvents::OnExit);
}

void TriggerEvents::onTriggerEnter(Collider& other) {
    if (other.object().compareTag("Player") && !OnEnter.empty()) OnEnter.invoke();
}

void TriggerEvents::onTriggerExit(Collider& other) {
    if (!other.object().compareTag("Player")) return;
    if (!OnExit.empty()) OnExit.invoke();
    // Reached even when OnExit is empty, so an area with only an entry list is spent too.
    object().removeScript(*this);
}

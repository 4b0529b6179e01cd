/*
 * Runs the configured list, then requests its own removal, even when the list is empty.
 */
#include "level/EventsOnce.hpp"

#include "platform/FieldCodec.hpp"

void EventsOnce::describe(KindBuilder<EventsOnce>& k) {
    k.field("events", &EventsOnce::events).method("Trigger", &EventsOnce::Trigger);
}

void EventsOnce::Trigger() {
    if (!events.empty()) events.invoke();
    object().removeScript(*this);
}

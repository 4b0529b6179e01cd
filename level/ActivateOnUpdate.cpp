#include "level/ActivateOnUpdate.hpp"

#include "platform/FieldCodec.hpp"

void ActivateOnUpdate::describe(KindBuilder<ActivateOnUpdate>& k) {
    k.field("toActivate", &ActivateOnUpdate::toActivate)
        .field("toDeactivate", &ActivateOnUpdate::toDeactivate);
}

void ActivateOnUpdate::onFrame() {
    if (SceneObject* on = toActivate.get()) on->setActive(true);
    if (SceneObject* off = toDeactivate.get()) off->setActive(false);
    if (bothStatesHold()) object().removeScript(*this);
}

// A missing object (never given, or destroyed since) can never be forced again, so it counts as
// settled: otherwise the script would force the other one for the rest of the level.
bool ActivateOnUpdate::bothStatesHold() const {
    const SceneObject* on = toActivate.get();
    const SceneObject* off = toDeactivate.get();
    return (on == nullptr || on->activeInScene()) && (off == nullptr || !off->activeSelf());
}

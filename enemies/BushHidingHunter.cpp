#include "enemies/BushHidingHunter.hpp"

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"

void BushHidingHunter::describe(KindBuilder<BushHidingHunter>& k) {
    k.field("detectionRadius", &BushHidingHunter::detectionRadius)
        .field("hunter", &BushHidingHunter::hunter)
        .field("isPlayer", &BushHidingHunter::isPlayer);
}

// The hunter leaves the bush's hierarchy as it leaps out, so it stays put when the bush moves
// or is removed. A bush whose hunter is gone still spends itself on the player's approach.
void BushHidingHunter::onFrame() {
    Physics* physics = world().module<Physics>();
    if (physics == nullptr) return;
    if (physics->overlapCircle(object().position().xy(), detectionRadius, isPlayer) == nullptr)
        return;
    if (SceneObject* released = hunter.get()) {
        released->setActive(true);
        released->detach();
    }
    setEnabled(false);
}

#include "enemies/HunterWithCub.hpp"

#include "enemies/HunterController.hpp"
#include "enemies/HunterSenses.hpp"
#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"

void HunterWithCub::describe(KindBuilder<HunterWithCub>& k) {
    k.field("sightDistance", &HunterWithCub::sightDistance)
        .field("sight1", &HunterWithCub::sight1)
        .field("isPlayer", &HunterWithCub::isPlayer)
        .field("launchPoint", &HunterWithCub::launchPoint);
}

void HunterWithCub::onCreate() {
    controllerScript = object().getScript<HunterController>();
    hunter::setLaunchPointActive(launchPoint.get(), false);
}

// The hunter does not turn while it waits: a player behind it is never seen. Without a sight
// origin the ray is never cast and the hunter waits for good.
void HunterWithCub::onFrame() {
    if (!hunter::sees(object(), sight1.get(), sightDistance, isPlayer)) return;
    hunter::switchScript(controllerScript.get(), true);
    hunter::setLaunchPointActive(launchPoint.get(), true);
    setEnabled(false);
}

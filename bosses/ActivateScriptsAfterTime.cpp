/*
 * Switches the chief's script off on the first frame and on again through a delayed call once
 * `time` has passed.
 */
#include "bosses/ActivateScriptsAfterTime.hpp"

#include "bosses/Chief.hpp"
#include "platform/FieldCodec.hpp"

void ActivateScriptsAfterTime::describe(KindBuilder<ActivateScriptsAfterTime>& k) {
    k.field("chief", &ActivateScriptsAfterTime::chief)
        .field("time", &ActivateScriptsAfterTime::time)
        .method("Activate", &ActivateScriptsAfterTime::Activate);
}

// With no chief to hold, the call is still scheduled and does nothing.
void ActivateScriptsAfterTime::onFirstFrame() {
    if (Chief* held = chief.get()) held->setEnabled(false);
    callAfter("Activate", time);
}

void ActivateScriptsAfterTime::Activate() {
    if (Chief* held = chief.get()) held->setEnabled(true);
}

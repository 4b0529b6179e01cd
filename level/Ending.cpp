#include "level/Ending.hpp"

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"

void Ending::describe(KindBuilder<Ending>& k) {
    k.field("timeline", &Ending::timeline)
        .field("timeToActivate", &Ending::timeToActivate)
        .method("activate", &Ending::activate);
}

// The box is authored switched off: the delayed activate is what wakes the area. A box left on
// in the level data works from the start.
void Ending::onCreate() {
    col = object().getPart<BoxCollider>();
}

void Ending::onFirstFrame() {
    callAfter("activate", timeToActivate);
}

void Ending::activate() {
    if (BoxCollider* area = col.get()) area->setEnabled(true);
}

void Ending::onTriggerStay(Collider& other) {
    if (!other.object().compareTag("Player")) return;
    if (SceneObject* cutscene = timeline.get()) cutscene->setActive(true);
}

#include "level/ChangeLevelOnEnter.hpp"

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"

void ChangeLevelOnEnter::describe(KindBuilder<ChangeLevelOnEnter>& k) {
    k.field("levelName", &ChangeLevelOnEnter::levelName)
        .field("delay", &ChangeLevelOnEnter::delay)
        .field("timeline", &ChangeLevelOnEnter::timeline)
        .method("changeLevel", &ChangeLevelOnEnter::changeLevel);
}

void ChangeLevelOnEnter::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("Player")) return;
    // Deliberately no once-only guard: a second entry queues a second load, which the first
    // load drops along with this object.
    callAfter("changeLevel", delay);
    if (SceneObject* shown = timeline.get()) shown->setActive(true);
}

void ChangeLevelOnEnter::changeLevel() {
    world().loadScene(levelName);
}

/*
 * Polls the encounter's enemies each frame and keeps the answer in everyEnemyDead, which opens the
 * boundary and lets the trigger handler start the cutscene hidden at creation.
 */
#include "level/ActivateCinematic.hpp"

#include "level/EncounterEnemies.hpp"
#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"

void ActivateCinematic::describe(KindBuilder<ActivateCinematic>& k) {
    k.field("timeline", &ActivateCinematic::timeline)
        .field("boundarie", &ActivateCinematic::boundarie)
        .field("everyEnemy", &ActivateCinematic::everyEnemy);
}

void ActivateCinematic::onCreate() {
    if (SceneObject* cutscene = timeline.get()) cutscene->setActive(false);
}

void ActivateCinematic::onFrame() {
    // Recomputed each frame, not latched, so the trigger handler sees the latest poll.
    everyEnemyDead = everyEnemyGone(everyEnemy);
    if (!everyEnemyDead) return;
    if (SceneObject* boundary = boundarie.get()) boundary->setActive(false);
}

// Handling stay instead of enter lets a player already inside when the last enemy goes still start
// the cutscene.
void ActivateCinematic::onTriggerStay(Collider& other) {
    if (!other.object().compareTag("Player") || timelineActivated || !everyEnemyDead) return;
    // Without a cutscene object there is nothing to start; the gate still counts as spent.
    if (SceneObject* cutscene = timeline.get()) cutscene->setActive(true);
    timelineActivated = true;
}

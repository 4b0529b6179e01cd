/*
 * Stretches the trail at the start of a level, then, after timeBeforeStarting seconds, enables the
 * listed scripts and sets the normal trail length. In "Level 3" the animator stays off for that
 * wait, and the release also opens the first note. PlayerHealth uses DisableScripts to switch the
 * same list off.
 */
#include "player/PlayerController.hpp"

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"
#include "player/OpenDrums.hpp"

namespace {
// Trail length while the player waits for the release: a long streak marks the arrival.
constexpr float kStartTrailSeconds = 4.5f;
}  // namespace

void PlayerController::describe(KindBuilder<PlayerController>& k) {
    k.field("timeBeforeStarting", &PlayerController::timeBeforeStarting)
        .field("normalTimeTrail", &PlayerController::normalTimeTrail)
        .field("scripts", &PlayerController::scripts)
        .field("trailRend", &PlayerController::trailRend)
        .field("currentLevel", &PlayerController::currentLevel)
        .method("DisableScripts", &PlayerController::DisableScripts)
        .method("EnableScripts", &PlayerController::EnableScripts);
}

void PlayerController::onCreate() {
    drumsScript = object().getScript<OpenDrums>();
    anim = object().getPart<Animator>();
}

void PlayerController::onFirstFrame() {
    callAfter("EnableScripts", timeBeforeStarting);
    if (currentLevel != "Level 5") setTrailTime(kStartTrailSeconds);
    if (currentLevel == "Level 3")
        if (Animator* a = anim.get()) a->enabled = false;
}

void PlayerController::EnableScripts() {
    for (const Handle<Script>& entry : scripts) {
        if (Script* s = entry.get()) s->setEnabled(true);
        setTrailTime(normalTimeTrail);
    }
    if (currentLevel == "Level 3") {
        // Comes after the loop because openNote switches PlayerMovement off. If it ran first, a
        // PlayerMovement in the list would be enabled again under the open note.
        if (OpenDrums* drums = drumsScript.get()) drums->openNote();
        if (Animator* a = anim.get()) a->enabled = true;
    }
}

void PlayerController::DisableScripts() {
    for (const Handle<Script>& entry : scripts)
        if (Script* s = entry.get()) s->setEnabled(false);
}

void PlayerController::setTrailTime(float seconds) {
    if (TrailRenderer* trail = trailRend.get()) trail->time = seconds;
}

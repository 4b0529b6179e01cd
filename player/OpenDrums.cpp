/*
 * Turns a press into opening or closing a note, with noteOpened deciding which. onFrame probes a
 * circle around the animal for a drum, and a press in reach destroys the drum and calls openNote,
 * which heals, fills in the text and stops movement. closeNote hides the note, then either loads
 * changeToLevel or activates the final timeline, and gives movement back at once or after the
 * get-up delay. PlayerController also calls openNote directly, with no drum involved.
 */
#include "player/OpenDrums.hpp"

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"
#include "platform/Log.hpp"
#include "player/PlayerHealth.hpp"
#include "player/PlayerMovement.hpp"

namespace {
// Seconds after a first note of two before the animal may move again (it gets up first).
constexpr float kGetUpSeconds = 2.0f;
}  // namespace

void OpenDrums::describe(KindBuilder<OpenDrums>& k) {
    k.field("isDrum", &OpenDrums::isDrum)
        .field("drumText", &OpenDrums::drumText)
        .field("drumNote", &OpenDrums::drumNote)
        .field("detectionRadius", &OpenDrums::detectionRadius)
        .field("notes", &OpenDrums::notes)
        .field("healthRestoredDrum", &OpenDrums::healthRestoredDrum)
        .field("changeToLevel", &OpenDrums::changeToLevel)
        .field("noteNum", &OpenDrums::noteNum)
        .field("changeLevelOnClose", &OpenDrums::changeLevelOnClose)
        .field("twoNotes", &OpenDrums::twoNotes)
        .field("finalTimeline", &OpenDrums::finalTimeline)
        .method("openNote", &OpenDrums::openNote)
        .method("closeNote", &OpenDrums::closeNote)
        .method("enableMovementAfterTime", &OpenDrums::enableMovementAfterTime);
}

void OpenDrums::onCreate() {
    playerHealth = object().getScript<PlayerHealth>();
    movementScript = object().getScript<PlayerMovement>();
    anim = object().getPart<Animator>();
}

bool OpenDrums::isPressing() const {
    const Input* input = world().module<Input>();
    // Fingers on the stick and the buttons are the controls' own: steering near a drum must not
    // open it.
    return input != nullptr && input->freshTap() != nullptr;
}

void OpenDrums::onFrame() {
    Physics* physics = world().module<Physics>();
    const Collider* drum = physics != nullptr ? physics->overlapCircle(object().position().xy(),
                                                                       detectionRadius, isDrum)
                                              : nullptr;
    const Input* input = world().module<Input>();
    const bool press = isPressing() || (input != nullptr && input->getKeyDown("E"));
    // Closing is handled before opening, and noteOpened is already cleared when the second check
    // runs. A press beside another drum therefore closes one note and opens the next in the same
    // frame.
    if (press && noteOpened) {
        noteOpened = false;
        closeNote();
    }
    if (press && drum != nullptr && !noteOpened) {
        world().destroy(drum->object());
        openNote();
    }
}

void OpenDrums::openNote() {
    // changeToLevel names the scene to go to, not the current one, so the heal is left out on the
    // way into "Level 5".
    if (changeToLevel != "Level 5") Eat(healthRestoredDrum);
    if (changeToLevel == "MainMenu")
        if (SceneObject* timeline = finalTimeline.get()) timeline->setActive(true);
    if (UiText* text = drumText.get()) {
        // A note number past the authored texts shows an empty note rather than reading past
        // the list; the log tells the level designer.
        if (noteNum >= 0 && static_cast<std::size_t>(noteNum) < notes.size()) {
            text->text = notes[static_cast<std::size_t>(noteNum)];
        } else {
            text->text.clear();
            devLog("OpenDrums: no note text at index " + std::to_string(noteNum) + " of " +
                   std::to_string(notes.size()));
        }
    }
    if (SceneObject* note = drumNote.get()) note->setActive(true);
    noteOpened = true;
    setMovementEnabled(false);
}

void OpenDrums::closeNote() {
    if (SceneObject* note = drumNote.get()) note->setActive(false);
    if (changeLevelOnClose)
        world().loadScene(changeToLevel);
    else if (SceneObject* timeline = finalTimeline.get())
        timeline->setActive(true);
    // With two notes, closing the first moves noteNum from 0 to 1 and sets changeLevelOnClose, so
    // the next openNote shows notes[1] and closing that one loads changeToLevel.
    if (twoNotes) {
        changeLevelOnClose = true;
        ++noteNum;
        if (Animator* a = anim.get()) a->setTrigger("GetUp");
        // The method is found by the name registered in describe, so both strings must change
        // together.
        callAfter("enableMovementAfterTime", kGetUpSeconds);
    } else {
        setMovementEnabled(true);
    }
}

void OpenDrums::enableMovementAfterTime() {
    setMovementEnabled(true);
}

void OpenDrums::Eat(int health) {
    if (PlayerHealth* h = playerHealth.get()) h->GainHealth(health);
}

void OpenDrums::setMovementEnabled(bool enabled) {
    // Without a PlayerMovement on the object, this does nothing.
    if (PlayerMovement* movement = movementScript.get()) movement->setEnabled(enabled);
}

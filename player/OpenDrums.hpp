#pragma once
// Opens a drum within reach on a tap or E and shows its note; the next tap or E closes it.
// Notes heal, start the final cutscene, and lead on to the next scene.

#include <string>
#include <vector>

#include "platform/World.hpp"

class Animator;
class PlayerHealth;
class PlayerMovement;
class UiText;

class OpenDrums : public Script {
  public:
    static constexpr std::string_view kindName = "OpenDrums";
    static void describe(KindBuilder<OpenDrums>& k);

    LayerMask isDrum;
    Handle<UiText> drumText;
    Handle<SceneObject> drumNote;
    float detectionRadius = 0.0f;
    std::vector<std::string> notes;
    int healthRestoredDrum = 0;
    std::string changeToLevel;
    int noteNum = 0;
    bool changeLevelOnClose = false;
    bool twoNotes = false;

  private:
    bool noteOpened = false;
    Handle<PlayerHealth> playerHealth;
    Handle<PlayerMovement> movementScript;
    Handle<Animator> anim;

  public:
    Handle<SceneObject> finalTimeline;

    void onCreate() override;
    void onFrame() override;

    void openNote();
    void closeNote();
    [[nodiscard]] bool isNoteOpened() const { return noteOpened; }
    /// Reached through this script's own delayed call.
    void enableMovementAfterTime();

  private:
    [[nodiscard]] bool isPressing() const;
    void Eat(int health);
    void setMovementEnabled(bool enabled);
};

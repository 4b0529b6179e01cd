#include "audio_ui/PauseMenu.hpp"

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"

namespace {
// Only a game running at normal speed pauses: not one already paused, slowed by a death or set
// to another speed by a level script.
constexpr float kNormalSpeed = 1.0f;
constexpr float kPaused = 0.0f;
}  // namespace

void PauseMenu::describe(KindBuilder<PauseMenu>& k) {
    k.field("pauseCanvas", &PauseMenu::pauseCanvas)
        .field("regularCanvas", &PauseMenu::regularCanvas)
        .method("TogglePause", &PauseMenu::TogglePause);
}

void PauseMenu::onCreate() {
    if (const ScriptKind* kind = ScriptKinds::find("ChangeObjectOnStart"))
        resume = object().getScript(*kind);
}

void PauseMenu::onFrame() {
    const Input* input = world().module<Input>();
    if (input == nullptr) return;
    if (input->getKeyDown("Escape"))
        TogglePause();
    else if (input->returnedThisFrame())
        pauseOnReturn();
}

void PauseMenu::TogglePause() {
    if (world().timeScale() == kNormalSpeed) {
        pause();
        return;
    }
    // Resumes only the pause this menu made: a stop set by anything else is not ours to end.
    if (world().timeScale() != kPaused || !showsPausePanel()) return;
    if (Script* switcher = resume.get()) switcher->callMethod("changeObject");
}

// A player back from another app or tab finds the game waiting for them, not already lost.
// Only live play pauses: a game already stopped or slowed keeps its own state, and with no panel
// to resume from a pause would never end.
void PauseMenu::pauseOnReturn() {
    if (world().timeScale() == kNormalSpeed && pauseCanvas.get() != nullptr) pause();
}

void PauseMenu::pause() {
    if (SceneObject* regular = regularCanvas.get()) regular->setActive(false);
    if (SceneObject* panel = pauseCanvas.get()) panel->setActive(true);
    world().setTimeScale(kPaused);
}

bool PauseMenu::showsPausePanel() const {
    const SceneObject* panel = pauseCanvas.get();
    return panel != nullptr && panel->activeSelf();
}

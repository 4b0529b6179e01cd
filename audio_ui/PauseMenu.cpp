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
        .field("regularCanvas", &PauseMenu::regularCanvas);
}

void PauseMenu::onFrame() {
    const Input* input = world().module<Input>();
    if (input == nullptr || !input->getKeyDown("Escape") || world().timeScale() != kNormalSpeed)
        return;
    if (SceneObject* regular = regularCanvas.get()) regular->setActive(false);
    if (SceneObject* pause = pauseCanvas.get()) pause->setActive(true);
    world().setTimeScale(kPaused);
}

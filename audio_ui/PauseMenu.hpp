#pragma once
// Escape pauses the game: the in-game interface gives way to the pause panel and time stops.
// The panel's own buttons decide how the game goes on.

#include "platform/World.hpp"

class PauseMenu : public Script {
  public:
    static constexpr std::string_view kindName = "PauseMenu";
    static void describe(KindBuilder<PauseMenu>& k);

    Handle<SceneObject> pauseCanvas;
    Handle<SceneObject> regularCanvas;

    void onFrame() override;
};

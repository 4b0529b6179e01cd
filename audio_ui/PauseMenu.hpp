#pragma once
// Escape pauses the game: the in-game interface gives way to the pause panel and time stops.
// Escape again, or the panel's Resume button, goes back through the level's resume switch (a
// `ChangeObjectOnStart` beside this script, with `resumeTime`); the panel's other buttons
// decide how else the game goes on. A game coming back from a stop for its window (another app,
// a hidden tab, a phone turned upright) pauses the same way.

#include "platform/World.hpp"

class PauseMenu : public Script {
  public:
    static constexpr std::string_view kindName = "PauseMenu";
    static void describe(KindBuilder<PauseMenu>& k);

    Handle<SceneObject> pauseCanvas;
    Handle<SceneObject> regularCanvas;

  private:
    // The level's resume switch, known by kind name: it belongs to the level scripts.
    Handle<Script> resume;

  public:
    void onCreate() override;
    void onFrame() override;

    /// The pause key: pauses a game running at normal speed, resumes one this menu paused. The
    /// on-screen pause control calls it too.
    void TogglePause();

  private:
    void pauseOnReturn();
    void pause();
    [[nodiscard]] bool showsPausePanel() const;
};

#pragma once
// One game in a window, turned by a loop: the desktop's own, or the browser's, which calls back
// once per display frame and must never be blocked.

#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "app/RunOptions.hpp"
#include "platform/input/WindowLife.hpp"
#include "platform/replay/Interaction.hpp"
#include "platform/replay/Replay.hpp"

class Window;
class World;
class RenderModule;

/// Opens the game's window; null (logged) where there is no display.
std::unique_ptr<Window> openWindow();

class WindowPlay {
  public:
    /// Builds the game in `window` and loads the first scene; null (logged) when that fails.
    /// With a replay, its input plays instead of the player's, at the headless run's fixed
    /// frame time, so it ends where that run ends.
    static std::unique_ptr<WindowPlay> start(const RunOptions& options,
                                             std::unique_ptr<Window> window,
                                             std::optional<Replay> replay);
    ~WindowPlay();
    WindowPlay(const WindowPlay&) = delete;
    WindowPlay& operator=(const WindowPlay&) = delete;

    /// Input, then a frame unless the game is paused. False once the game has ended.
    bool turn();
    /// The window is hidden, has lost focus or is covered: no frames run.
    [[nodiscard]] bool paused() const { return life_.paused(); }
    [[nodiscard]] World& world() { return *world_; }
    /// A replay plays instead of the player, under the layout it was recorded with.
    [[nodiscard]] bool watchingReplay() const { return replay_.has_value(); }
    /// The page shows a card over the game (a phone held upright, asked to turn): the game
    /// stops as for a hidden window, and comes back to its pause panel.
    void setPageCovered(bool covered);
    /// After the last turn: a replay's end state and transform hash on stdout.
    void finish();

  private:
    WindowPlay(const RunOptions& options, std::unique_ptr<Window> window);
    bool begin(std::optional<Replay> replay);
    void runFrame();
    void reportFrameTimes();
    void pauseChanged(bool paused);
    [[nodiscard]] bool replayOver() const;

    RunOptions options_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<World> world_;
    RenderModule* render_ = nullptr;
    Input* input_ = nullptr;
    std::optional<Interaction> interaction_;
    WindowLife life_;
    std::optional<Replay> replay_;
    long frames_ = 0;
    std::unique_ptr<std::ofstream> recording_;
    std::vector<double> frameMilliseconds_;
    std::vector<double> intervalMilliseconds_;
};

/// The window's size when it opens, in screen units.
Vec2 firstWindowSize();

/// What the player will most likely play with, asked of the screen before any input: Touch
/// where there is a touch screen, else Keys.
InputDevice deviceBeforeAnyInput();

/// Turns `play` until the game ends: a loop of our own on the desktop, the browser's frame
/// callback in a page (where this returns at once and the game runs on).
void driveLoop(std::unique_ptr<WindowPlay> play);

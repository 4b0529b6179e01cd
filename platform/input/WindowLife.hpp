#pragma once
// The game stops while its window is hidden, unfocused or covered by the page's card (a phone
// held upright): no frame runs, sound pauses, and the first frame after coming back covers no
// paused time. The app loop asks this each turn.

#include <chrono>
#include <functional>

#include "platform/input/Input.hpp"

class WindowLife {
  public:
    /// Called with true when the game pauses and false when it resumes (pause the audio).
    explicit WindowLife(std::function<void(bool paused)> onPauseChanged = {})
        : onPauseChanged_(std::move(onPauseChanged)) {}

    /// Whether a frame may run now. Call once per loop turn, after Input::collect.
    bool shouldRunFrame(const WindowState& window) {
        const bool pause = !window.focused || !window.visible || window.covered;
        if (pause != paused_) {
            paused_ = pause;
            if (!paused_) last_ = Clock::now();  // the paused stretch is not game time
            if (onPauseChanged_) onPauseChanged_(paused_);
        }
        return !paused_;
    }
    [[nodiscard]] bool paused() const { return paused_; }

    /// Real seconds since the last frame (or since resuming), for World::runFrame, which clamps.
    float frameSeconds() {
        const Clock::time_point now = Clock::now();
        const float seconds = std::chrono::duration<float>(now - last_).count();
        last_ = now;
        return seconds;
    }

  private:
    using Clock = std::chrono::steady_clock;
    std::function<void(bool)> onPauseChanged_;
    bool paused_ = false;
    Clock::time_point last_ = Clock::now();
};

#pragma once
// Input from SDL: keyboard, mouse, fingers, game controllers (hot-plugged) and window events.
// SDL's own types stay in the .cpp.

#include <functional>
#include <memory>

#include "platform/input/Input.hpp"

/// Maps a point of the window, as fractions of its width and height from the top left, to
/// canvas units. The window, which knows where its view sits, supplies the real one.
using CanvasMapping = std::function<Vec2(Vec2 windowFraction)>;

/// The whole window is the 1920 x 1080 canvas (a 16:9 window, no bars).
Vec2 wholeWindowToCanvas(Vec2 windowFraction);

class SdlInputSource : public InputSource {
  public:
    /// Starts SDL's event and game controller subsystems (a missing controller subsystem is
    /// logged and the keyboard, mouse and fingers still work).
    SdlInputSource();
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    void setCanvasMapping(CanvasMapping mapping) { mapping_ = std::move(mapping); }
    /// Drains SDL's event queue.
    void pump(std::vector<InputEvent>& out) override;

  private:
    struct Pads;
    CanvasMapping mapping_ = wholeWindowToCanvas;
    std::unique_ptr<Pads> pads_;
    bool controllers_ = false;
};

#pragma once
// The game's window: resizable, high-DPI aware, the picture filling any common screen shape, with a
// fullscreen toggle. It owns the SDL renderer the render module draws with.

#include <memory>
#include <string>

#include "platform/Types.hpp"
#include "platform/camera/Camera.hpp"

struct SDL_Window;
class SdlRenderer;
class Renderer;

class Window {
  public:
    /// Opens a window of `width` x `height` screen units (SDL video must be initialised).
    /// Throws std::runtime_error when no window can be made (no display).
    Window(const std::string& title, int width, int height);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    [[nodiscard]] Renderer& renderer();
    /// Switches between a window and borderless fullscreen on its display.
    void toggleFullscreen();
    [[nodiscard]] bool fullscreen() const { return fullscreen_; }
    /// Size of the window in screen units (as pointer positions are reported).
    [[nodiscard]] Vec2 screenSize() const;

    /// Drawable pixels per window screen unit (2 on a typical high-DPI display).
    [[nodiscard]] float pixelsPerScreenUnit() const;
    /// The view in window screen units (as pointer positions are reported).
    [[nodiscard]] ScreenRect viewport() const;
    /// The interface canvas over the view (1080 units tall, as wide as the window's shape).
    [[nodiscard]] Vec2 canvas() const;
    /// A window position (screen units, origin top left) to canvas units (origin bottom left,
    /// y up). Points in bars, where the window is too wide or narrow, fall outside the canvas.
    [[nodiscard]] Vec2 windowToCanvas(Vec2 windowPoint) const;

  private:
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    bool fullscreen_ = false;
};

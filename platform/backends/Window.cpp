/*
 * Opens the window, creates its renderer and converts between drawable pixels, window screen units
 * and canvas units. A pointer position goes through viewport(), which is the renderer's pixel view
 * divided by the pixel ratio, and is then scaled to the canvas. Sizes are queried on each call, so
 * a resize needs no bookkeeping here.
 */
#include "platform/backends/Window.hpp"

#include <SDL.h>

#include <stdexcept>

#include "platform/backends/SdlRenderer.hpp"
#include "platform/ui/Widgets.hpp"

namespace {
// A present waits for the display's refresh: the frame rate follows the screen and the game
// does not spin a core.
constexpr Uint32 kRendererFlags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;

class WindowRenderer : public SdlRenderer {
  public:
    using SdlRenderer::SdlRenderer;

  protected:
    void present() override { SDL_RenderPresent(sdl()); }
};

SDL_Renderer* makeRenderer(SDL_Window* window) {
    // Falls back to software drawing when no accelerated renderer is available. If that fails too,
    // the null result makes the SdlRenderer constructor throw.
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, kRendererFlags)) return r;
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}
}  // namespace

Window::Window(const std::string& title, int width, int height) {
    // SDL reads this hint when a texture is created, so it is set before any exist.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr)
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    renderer_ = std::make_unique<WindowRenderer>(makeRenderer(window_), true);
}

Window::~Window() {
    // The renderer draws into the window, so it is destroyed first.
    renderer_.reset();
    SDL_DestroyWindow(window_);
}

Renderer& Window::renderer() {
    return *renderer_;
}

void Window::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

Vec2 Window::screenSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

float Window::pixelsPerScreenUnit() const {
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    const Vec2 pixels = renderer_->outputSize();
    // 2560 pixels across 1280 units give 2; a zero width gives 1 instead of a division by zero.
    return windowW > 0 ? pixels.x / static_cast<float>(windowW) : 1.0f;
}

ScreenRect Window::viewport() const {
    const ScreenRect px = renderer_->view();
    const float s = pixelsPerScreenUnit();
    return {px.x / s, px.y / s, px.w / s, px.h / s};
}

Vec2 Window::windowToCanvas(Vec2 p) const {
    const ScreenRect v = viewport();
    if (v.w <= 0.0f || v.h <= 0.0f) return {0, 0};
    const Vec2 canvas = canvasFor(v.w, v.h);
    // The y axis flips: a quarter of the way down the view on a canvas 1080 tall gives 0.75 * 1080
    // = 810.
    return {(p.x - v.x) / v.w * canvas.x, (1.0f - (p.y - v.y) / v.h) * canvas.y};
}

Vec2 Window::canvas() const {
    const ScreenRect v = viewport();
    return canvasFor(v.w, v.h);
}

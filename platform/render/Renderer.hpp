#pragma once
// What the render module needs of a drawing backend. Coordinates are pixels of the render
// target, origin top left, y down. The SDL2 backend (platform/backends) implements it for a
// window and for an offscreen picture with the same drawing code.

#include <filesystem>
#include <span>
#include <string_view>

#include "platform/Types.hpp"
#include "platform/camera/Camera.hpp"

struct Vertex {
    Vec2 position;  // target pixels
    Rgba color;     // multiplies the texture
    Vec2 uv{0, 0};  // 0..1 across the texture
};

/// A loaded picture; 0 is "none" (plain colour).
using TextureId = int;

enum class Blend { Alpha, Additive };

class Renderer {
  public:
    virtual ~Renderer() = default;

    /// Size of the whole target in pixels.
    [[nodiscard]] virtual Vec2 outputSize() const = 0;
    /// Where the picture goes: the whole target for shapes from 4:3 to 21:9, else the largest
    /// rectangle of the nearest of those shapes, centred. Everything is drawn inside it.
    [[nodiscard]] ScreenRect view() const;

    /// Starts a frame: clears the target to black and the view to `background`.
    virtual void beginFrame(Rgba background) = 0;
    /// Shows the frame (a window) or keeps it for savePng (offscreen).
    virtual void endFrame() = 0;

    /// Loads a PNG once per path; 0 (logged once) if it cannot be read.
    virtual TextureId texture(const std::filesystem::path& file) = 0;
    /// Pixel size of a texture; (0, 0) for none.
    [[nodiscard]] virtual Vec2 textureSize(TextureId texture) const = 0;
    /// Draws indexed triangles, textured when `texture` is not 0.
    virtual void drawTriangles(std::span<const Vertex> vertices, std::span<const int> indices,
                               TextureId texture, Blend blend) = 0;
    /// Draws text centred on `centre`, `pixelHeight` tall, its lines ('\n') stacked; with a
    /// `wrapWidth` above 0 (pixels) longer lines break between words to fit it. Lines are cached
    /// by text and size, so changing texts are cheap only when few.
    virtual void drawText(std::string_view text, float pixelHeight, Rgba color, Vec2 centre,
                          float wrapWidth = 0.0f) = 0;
};

#pragma once
// The Renderer on an SDL_Renderer: a window's, or a software renderer drawing into a surface
// (OffscreenRenderer). Shapes and sprites go through SDL_RenderGeometry (but for the upright
// sprites the offscreen picture draws itself), text through SDL2_ttf with the DejaVu Sans font
// from Debian's fonts-dejavu-core.

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/render/Renderer.hpp"

#include <SDL_render.h>

typedef struct _TTF_Font TTF_Font;

class SdlRenderer : public Renderer {
  public:
    /// Draws with `renderer`; `owns`: destroy it with this object, else it must outlive it.
    /// Initialises SDL2_ttf.
    SdlRenderer(SDL_Renderer* renderer, bool owns);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    [[nodiscard]] Vec2 outputSize() const override;
    void beginFrame(Rgba background) override;
    void endFrame() override;
    TextureId texture(const std::filesystem::path& file) override;
    [[nodiscard]] Vec2 textureSize(TextureId texture) const override;
    void drawTriangles(std::span<const Vertex> vertices, std::span<const int> indices,
                       TextureId texture, Blend blend) override;
    void drawText(std::string_view text, float pixelHeight, Rgba color, Vec2 centre,
                  float wrapWidth = 0.0f) override;
    /// The pixel size of the block drawText draws for the same arguments: its widest line by
    /// its stacked rows (0 x 0 for no text).
    [[nodiscard]] Vec2 textSize(std::string_view text, float pixelHeight, float wrapWidth = 0.0f);
    /// One line of text, no breaks in it.
    void drawLine(std::string_view text, int px, Rgba color, Vec2 centre);

    [[nodiscard]] SDL_Renderer* sdl() const { return renderer_; }

  protected:
    /// A window presents; an offscreen picture keeps the frame.
    virtual void present() {}
    /// `picture` as loaded, just made into `texture` `id` (it is freed after the call).
    virtual void pictureLoaded(TextureId /*id*/, SDL_Texture& /*texture*/,
                               SDL_Surface& /*picture*/) {}
    /// Draws alpha-blended triangles of `texture` itself instead of handing them to SDL;
    /// false: SDL draws them.
    virtual bool drawsQuad(TextureId /*texture*/, std::span<const Vertex> /*vertices*/,
                           std::span<const int> /*indices*/) {
        return false;
    }
    /// Hands SDL everything gathered and has it drawn into the target now.
    void flush();
    /// A vertex as SDL draws it: whole-pixel corners for the software renderer.
    [[nodiscard]] SDL_Vertex sdlVertex(const Vertex& vertex) const;

  private:
    struct TextLine {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    TTF_Font* font(int pixelHeight);
    /// `pixelHeight` rounded and kept to the sizes the font is opened at.
    static int textPixels(float pixelHeight);
    /// `text` split at its line breaks, each row wrapped to `wrapWidth` pixels (0: unwrapped).
    std::vector<std::string> textLines(std::string_view text, int px, float wrapWidth);
    /// `row` broken between words into lines no wider than `width` pixels (a word wider than
    /// that keeps a line of its own).
    void wrapRow(std::string_view row, int px, float width, std::vector<std::string>& lines);
    const TextLine* line(std::string_view text, int pixelHeight);
    void dropTextLines();
    /// Draws the triangles gathered since the last change of picture or blend, if any.
    void drawBatch();
    [[nodiscard]] SDL_Texture* sdlTexture(TextureId texture) const;

    SDL_Renderer* renderer_;
    bool ownsRenderer_;
    bool snapToPixels_ = false;
    std::vector<SDL_Texture*> textures_;  // TextureId n is textures_[n - 1]
    std::map<std::string, TextureId, std::less<>> texturesByPath_;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::pair<std::string, int>, TextLine> lines_;
    bool fontMissingLogged_ = false;
    // Triangles wait here while the picture and the blend stay the same, and go to the target
    // in one draw: in a browser every draw is a round of calls into the page's GL. The software
    // renderer still finds each sprite's rectangle among the triangle pairs of one draw.
    struct Batch;
    std::unique_ptr<Batch> batch_;
};

// Built before, and freed after, the renderer that draws into it.
struct SurfaceHolder {
    explicit SurfaceHolder(SDL_Surface* s) : surface(s) {}
    ~SurfaceHolder();
    SurfaceHolder(const SurfaceHolder&) = delete;
    SurfaceHolder& operator=(const SurfaceHolder&) = delete;
    SDL_Surface* surface;
};

/// Draws into a picture in memory instead of a window: the headless runner's screenshots.
class OffscreenRenderer : private SurfaceHolder, public SdlRenderer {
  public:
    /// A `width` x `height` pixel picture.
    OffscreenRenderer(int width, int height);
    ~OffscreenRenderer() override;

    /// Writes the last frame as a PNG; false (logged) when the file cannot be written.
    bool savePng(const std::filesystem::path& file) const;
    /// The last frame's pixel at (x, y) from the top left, as 0..255 channels.
    [[nodiscard]] std::tuple<int, int, int, int> pixel(int x, int y) const;

  protected:
    /// Keeps a copy of the pictures whose sprites it can draw itself.
    void pictureLoaded(TextureId id, SDL_Texture& texture, SDL_Surface& picture) override;
    /// Upright scaled sprites, the bulk of a level's picture, skip SDL's generic blitter (see
    /// SoftwareSprites.hpp): the same pixels, several times sooner.
    bool drawsQuad(TextureId texture, std::span<const Vertex> vertices,
                   std::span<const int> indices) override;

  private:
    std::map<TextureId, SDL_Surface*> pictures_;
};

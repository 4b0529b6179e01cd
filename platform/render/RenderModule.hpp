#pragma once
// Frame stage 9: draws the world through the main camera, then 2D lights, then the interface
// canvas, into a Renderer. In a window it draws every frame; headless only the frames a
// screenshot is due (drawNextFrame), so a long replay costs no drawing. Texts with a wording per
// device show the one for the device the World's Input module last heard (Touch without one).

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/FrameModule.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/TerrainMesh.hpp"

class ContentAssets;
class Camera;
struct SpriteSheet;

/// Sheets live as long as the run's content cache, so their textures are looked up once.
using TextureOfSheet = std::map<const SpriteSheet*, TextureId>;

/// A terrain style's sheet, ready to lay; looked up once per style (none: it cannot be drawn).
struct TerrainLook {
    TextureId texture = 0;
    TerrainTiles tiles{};
};
using TerrainLooks = std::map<std::string, std::optional<TerrainLook>, std::less<>>;

class RenderModule : public FrameModule {
  public:
    /// Both must outlive the module.
    RenderModule(Renderer& renderer, ContentAssets& assets)
        : renderer_(renderer), assets_(assets) {}
    /// Keeps the renderer (an offscreen picture); `assets` must outlive the module.
    RenderModule(std::unique_ptr<Renderer> renderer, ContentAssets& assets)
        : owned_(std::move(renderer)), renderer_(*owned_), assets_(assets) {}

    /// true: every frame is drawn (window). false: only those asked for (headless; default).
    void setDrawEveryFrame(bool every) { drawEveryFrame_ = every; }
    /// Draws in the coming frame's render stage even when not drawing every frame.
    void drawNextFrame() { drawNext_ = true; }
    [[nodiscard]] long framesDrawn() const { return framesDrawn_; }
    [[nodiscard]] ContentAssets& assets() const { return assets_; }
    [[nodiscard]] Renderer& renderer() const { return renderer_; }
    /// Target pixels per screen unit (pointer coordinates): above 1 on high-DPI windows.
    void setPixelsPerScreenUnit(float scale) { pixelsPerScreenUnit_ = scale > 0.0f ? scale : 1.0f; }
    /// true (a window): the on-screen controls (touchControl) are drawn only while fingers are
    /// in use, not while the keyboard or a pad is. false (headless; default): always drawn, so
    /// pictures show them whatever a replay presses.
    void setTouchControlsFollowDevice(bool follow) { controlsFollowDevice_ = follow; }

    /// Puts every Animator's pose on its SpriteRenderer and records trails (scaled time).
    void late(World& world, float scaledDelta) override;
    void render(World& world) override;
    /// Starts the fade out of black that every new scene rises from.
    void sceneLoaded(World& world) override;
    /// Draws the current state of the world now, whatever the frame policy.
    void drawFrame(World& world);

  private:
    std::unique_ptr<Renderer> owned_;
    Renderer& renderer_;
    ContentAssets& assets_;
    bool drawEveryFrame_ = false;
    bool drawNext_ = false;
    long framesDrawn_ = 0;
    float pixelsPerScreenUnit_ = 1.0f;
    bool controlsFollowDevice_ = false;
    /// Real seconds (World time) of the last scene load; far back before the first.
    double sceneLoadedAt_ = -1.0e9;
    TextureOfSheet textureOfSheet_;
    TerrainLooks terrainLooks_;
};

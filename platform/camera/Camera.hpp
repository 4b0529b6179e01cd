#pragma once
// The main camera: an orthographic view centred on its object's position. Screen positions are
// window pixels, origin at the top left, y down (as the window system reports the pointer); the
// camera maps the view inside the window to the world.

#include "platform/Component.hpp"
#include "platform/Types.hpp"

class World;

/// A rectangle of window pixels.
struct ScreenRect {
    float x = 0.0f, y = 0.0f, w = 1920.0f, h = 1080.0f;
};

class Camera : public Part {
  public:
    /// Half the view's height in world units (the width follows from the view's aspect).
    float orthographicSize = 5.0f;
    /// What shows where nothing is drawn.
    Rgba backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    /// Where the view sits in the window, in window pixels. The render module keeps it up to
    /// date with the renderer's view; until the first frame it is a 1920 x 1080 window.
    ScreenRect viewport;

    /// World units per view pixel.
    [[nodiscard]] float unitsPerPixel() const;
    /// Screen (window pixels, y down) to world; the depth is passed through.
    [[nodiscard]] Vec3 screenToWorld(Vec3 screen) const;
    /// World to screen (window pixels, y down); depth 0.
    [[nodiscard]] Vec3 worldToScreen(Vec3 world) const;
    /// Interface canvas units (1080 tall over the whole view, origin bottom left, y up), as the
    /// input module reports the pointer, to world and back.
    [[nodiscard]] Vec2 canvasToWorld(Vec2 canvas) const;
    [[nodiscard]] Vec2 worldToCanvas(Vec2 world) const;
    /// The world rectangle in view: centre and half extents.
    [[nodiscard]] Vec2 halfExtents() const;

    /// The scene's main camera: the first camera on an object tagged "MainCamera", else the
    /// first camera in scene order; null when the scene has none.
    [[nodiscard]] static Camera* main(const World& world);
};

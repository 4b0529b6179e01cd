#pragma once
// The world's drawable parts. All are drawn through the main camera in increasing
// `sortingOrder` (ties in scene order), only while their object is active and they are enabled;
// 2D lights are added on top of the world, and the interface canvas comes last.

#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Types.hpp"

/// A picture from a sprite sheet, placed by the object's transform: a negative horizontal world
/// scale mirrors it, which is how characters face left or right.
class SpriteRenderer : public Part {
  public:
    /// Content-relative sheet: "art/x.json" (Aseprite-style) or "art/x.png" (the whole image).
    std::string sheet;
    /// Index into the sheet's frames; an Animator on the object overwrites it (and `sheet`)
    /// with its pose every frame.
    int frame = 0;
    /// Multiplies the picture (white leaves it as drawn).
    Rgba color{1, 1, 1, 1};
    int sortingOrder = 0;
    bool enabled = true;
};

/// One filled shape in the object's local units.
struct Shape {
    enum class Kind { Polygon, Ellipse, Rect };
    Kind kind = Kind::Rect;
    /// Polygon corners, convex (or star-shaped about the first corner), in order.
    std::vector<Vec2> points;
    /// Ellipse and rectangle: centre and full width and height.
    Vec2 centre{0, 0};
    Vec2 size{1, 1};
    Rgba color{1, 1, 1, 1};
};

/// Vector art: shapes drawn in list order.
class ShapeRenderer : public Part {
  public:
    std::vector<Shape> shapes;
    int sortingOrder = 0;
    bool enabled = true;
};

/// The level looks that terrain comes in, each drawn by the sheet "art/terrain_<style>.json".
inline constexpr std::array<std::string_view, 5> kTerrainStyles{
    "dawnForest", "plainNight", "villageDusk", "ascent", "wolfMoonlit"};

/// A piece of ground or a ledge drawn as terrain: the rectangle `size` centred on the object,
/// which a box collider of the same size fills exactly. The object's scale and rotation move
/// and size the rectangle; the art keeps its own scale (64 pixels a unit) and is repeated
/// across it, never stretched, and lined up with the world's x so touching pieces continue.
///
/// Layers, back to front: the fill, darkening with depth below the top; dark cliff faces down
/// both sides, so a gap between pieces reads as a pit; on a floating piece, rocks (roots,
/// icicles) hanging up to half a unit below the bottom; the top layer (grass, packed earth,
/// snow, frosted moss) with tufts rising about a fifth of a unit above the top and a lip
/// turning down over each end. Only the part inside the view is drawn, as one batch of quads.
class TerrainRenderer : public Part {
  public:
    /// World units before the object's scale; both above 0.
    Vec2 size{1, 1};
    /// One of kTerrainStyles.
    std::string style{kTerrainStyles[0]};
    /// Rocks hang below the bottom: a ledge in the air rather than ground standing on something.
    bool floating = false;
    int sortingOrder = 0;
    bool enabled = true;

    [[nodiscard]] std::string sheet() const { return "art/terrain_" + style + ".json"; }
};

/// A ribbon left behind by the moving object. Points are recorded as the object moves and
/// fade from `startColor` (newest) to `endColor` over `time` seconds of game time.
class TrailRenderer : public Part {
  public:
    /// Alpha outside 0..1 is allowed here (scripts fade it freely) and clamped when drawn.
    Rgba startColor{1, 1, 1, 1};
    Rgba endColor{1, 1, 1, 0};
    /// Lifetime of a point in seconds; 0 or less draws nothing.
    float time = 1.0f;
    /// World units across.
    float width = 0.2f;
    /// Off draws nothing and forgets the recorded points, so switching it on again does not
    /// draw a streak from wherever the object was.
    bool enabled = true;
    int sortingOrder = 0;

    struct Point {
        Vec2 position;
        float age = 0.0f;  // seconds
    };
    /// Recorded points, newest first (the object's current position is drawn before them).
    [[nodiscard]] const std::deque<Point>& points() const { return points_; }
    void clear() { points_.clear(); }
    /// Ages the points by `scaledDelta`, drops those older than `time` and records the
    /// object's position when it has moved far enough. Called by the render module each frame.
    void record(float scaledDelta);

  private:
    std::deque<Point> points_;
};

/// One line of text in the world, centred on the object (never mirrored by its scale).
class TextRenderer : public Part {
  public:
    std::string text;
    Rgba color{1, 1, 1, 1};
    /// Height of a line in world units.
    float size = 0.5f;
    int sortingOrder = 0;
    bool enabled = true;
};

/// A round light added to what the world drew beneath it, brightest at the object and fading
/// to nothing at `radius`.
class Light2D : public Part {
  public:
    bool enabled = true;
    /// World units.
    float radius = 3.0f;
    Rgba color{1.0f, 0.85f, 0.6f, 1.0f};
    /// Multiplies the colour at the centre; 1 adds the colour itself.
    float intensity = 1.0f;
};

// Vector shapes rasterised with supersampling: every shape is filled with hard edges on a grid
// kSuper times finer than the sprite, and the grid is averaged down, which gives anti-aliased
// edges without per-shape coverage maths.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace artgen {

struct Colour {
    float r = 0, g = 0, b = 0, a = 1;
};

/// 0xRRGGBB as an opaque colour.
Colour hex(uint32_t rgb, float alpha = 1.0f);
Colour mix(Colour a, Colour b, float t);
Colour shade(Colour c, float factor);  ///< factor < 1 darkens, > 1 lightens (towards white)

struct Pt {
    float x = 0, y = 0;
};
inline Pt operator+(Pt a, Pt b) {
    return {a.x + b.x, a.y + b.y};
}
inline Pt operator-(Pt a, Pt b) {
    return {a.x - b.x, a.y - b.y};
}
inline Pt operator*(Pt a, float s) {
    return {a.x * s, a.y * s};
}
Pt lerp(Pt a, Pt b, float t);
Pt rotated(Pt p, float radians);
/// Point at `radians` from +x, `length` away from `from` (y up).
Pt polar(Pt from, float length, float radians);

using Path = std::vector<Pt>;
/// Appends a quadratic curve from the path's last point through control `c` to `to`.
void quadTo(Path& path, Pt c, Pt to, int steps = 10);
/// Appends a cubic curve from the path's last point to `to`.
void cubicTo(Path& path, Pt c1, Pt c2, Pt to, int steps = 14);

/// Straight-alpha RGBA image at supersampled resolution; premultiplied internally.
class Canvas {
  public:
    Canvas(int width, int height);
    int width() const { return w_; }
    int height() const { return h_; }
    /// Fills a polygon given in canvas pixels (y down) with nonzero winding.
    void fillPolygon(const Path& pixels, Colour colour);
    /// The same, coloured per pixel by `shader(x, y)` in canvas pixels.
    void fillPolygon(const Path& pixels, const std::function<Colour(float, float)>& shader);
    /// Colours every pixel through `shader(x, y)` in canvas pixels, composited over.
    void fillShader(const std::function<Colour(float, float)>& shader);
    /// Changes the colour of everything drawn so far through `change(colour, x, y)` (straight
    /// colour, canvas pixels); coverage stays as it is.
    void recolour(const std::function<Colour(Colour, float, float)>& change);
    /// Paints `colour` under the drawing wherever it lies within `radius` pixels of it: the
    /// bold outline that keeps silhouettes readable at phone size.
    void outlineUnder(int radius, Colour colour);
    /// Averages factor x factor blocks into 8-bit straight RGBA.
    std::vector<uint8_t> downsample(int factor) const;
    void blendPixel(int x, int y, Colour colour);

  private:
    int w_, h_;
    std::vector<Colour> px_;  // premultiplied
};

/// Supersampling factor of every drawing: 4 x 4 samples give 16 coverage levels per edge.
inline constexpr int kSuper = 4;

/// Draws in sprite pixels with y up and an affine transform stack, onto a supersampled canvas.
/// Origin is the frame's bottom-left unless moved with `translate`.
class Painter {
  public:
    Painter(Canvas& canvas, int frameHeight);
    void push();
    void pop();
    void translate(Pt offset);
    void rotate(float radians);
    void scale(float sx, float sy);

    void polygon(const Path& points, Colour colour);
    /// A polygon coloured per pixel: `shader` takes the point in the same drawing units as
    /// `points` (the current transform undone), so a moved or mirrored shape keeps its texture.
    void polygon(const Path& points, const std::function<Colour(Pt)>& shader);
    void ellipse(Pt centre, float rx, float ry, Colour colour, float rotation = 0);
    void circle(Pt centre, float r, Colour colour) { ellipse(centre, r, r, colour); }
    /// A limb: a capsule from `a` (radius ra) to `b` (radius rb).
    void capsule(Pt a, Pt b, float ra, float rb, Colour colour);
    /// A polyline of capsules with a constant width.
    void stroke(const Path& points, float width, Colour colour);
    void rect(Pt lo, Pt hi, Colour colour);
    void roundRect(Pt lo, Pt hi, float radius, Colour colour);
    /// Applies the current transform: sprite pixels -> canvas pixels.
    Pt map(Pt p) const;
    Canvas& canvas() { return canvas_; }

  private:
    struct Affine {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx
    };
    Canvas& canvas_;
    int frameHeight_;
    Affine current_;
    std::vector<Affine> stack_;
};

}  // namespace artgen

/*
 * Turns drawing calls into pixels in two stages. Painter flattens curves, limbs and boxes into
 * point lists, maps them through its current transform into canvas pixels and hands them to
 * Canvas::fillPolygon. That scan-converts each polygon with hard edges and composites it through
 * blendPixel, so later shapes cover earlier ones. The recolour and outlineUnder passes rework the
 * accumulated premultiplied pixels in place, so they must run after the shapes they should affect.
 * Finally downsample averages the fine grid into 8-bit straight alpha, leaving the canvas
 * unchanged.
 */
#include "Raster.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artgen {

Colour hex(uint32_t rgb, float alpha) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f,
            alpha};
}

Colour mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Lightening mixes by factor - 1: 1.08 moves each channel 8% of the way to white, and 2 or more
// gives pure white. The white carries the colour's own alpha, so transparency is kept.
Colour shade(Colour c, float factor) {
    if (factor <= 1.0f) return {c.r * factor, c.g * factor, c.b * factor, c.a};
    return mix(c, Colour{1, 1, 1, c.a}, std::min(1.0f, factor - 1.0f));
}

Pt lerp(Pt a, Pt b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Pt rotated(Pt p, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

Pt polar(Pt from, float length, float radians) {
    return {from.x + std::cos(radians) * length, from.y + std::sin(radians) * length};
}

// Repeated interpolation between the control points gives the curve point at t. The path must
// already hold a point. Steps count from 1 because that start point is already in the path, and
// the last step lands on `to`.
void quadTo(Path& path, Pt c, Pt to, int steps) {
    const Pt from = path.back();
    for (int i = 1; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        path.push_back(lerp(lerp(from, c, t), lerp(c, to, t), t));
    }
}

void cubicTo(Path& path, Pt c1, Pt c2, Pt to, int steps) {
    const Pt from = path.back();
    for (int i = 1; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        const Pt ab = lerp(from, c1, t), bc = lerp(c1, c2, t), cd = lerp(c2, to, t);
        path.push_back(lerp(lerp(ab, bc, t), lerp(bc, cd, t), t));
    }
}

Canvas::Canvas(int width, int height)
    : w_(width), h_(height), px_(size_t(width) * size_t(height), Colour{0, 0, 0, 0}) {}

// Source-over for a straight-alpha input on premultiplied storage: half-transparent white on a
// clear pixel stores 0.5 in all four channels. Positions outside the canvas are dropped.
void Canvas::blendPixel(int x, int y, Colour c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || c.a <= 0) return;
    Colour& d = px_[size_t(y) * size_t(w_) + size_t(x)];
    const float keep = 1.0f - c.a;
    d = {c.r * c.a + d.r * keep, c.g * c.a + d.g * keep, c.b * c.a + d.b * keep, c.a + d.a * keep};
}

void Canvas::fillPolygon(const Path& poly, Colour colour) {
    fillPolygon(poly, [colour](float, float) { return colour; });
}

// Tests each row at its pixel centres and closes the polygon from the last point back to the
// first. Fewer than three points draw nothing.
void Canvas::fillPolygon(const Path& poly, const std::function<Colour(float, float)>& shader) {
    if (poly.size() < 3) return;
    float minY = poly[0].y, maxY = poly[0].y;
    for (const Pt& p : poly) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    const int y0 = std::max(0, int(std::floor(minY))), y1 = std::min(h_ - 1, int(std::ceil(maxY)));
    struct Crossing {
        float x;
        int winding;
    };
    std::vector<Crossing> crossings;
    for (int y = y0; y <= y1; ++y) {
        const float sy = float(y) + 0.5f;
        crossings.clear();
        for (size_t i = 0; i < poly.size(); ++i) {
            const Pt a = poly[i], b = poly[(i + 1) % poly.size()];
            // The same <= on both ends makes each edge half-open: a vertex exactly on the sample
            // line counts once where the outline passes through it, not twice. Horizontal edges
            // are skipped here too, so the division below never meets zero.
            if ((a.y <= sy) == (b.y <= sy)) continue;
            const float t = (sy - a.y) / (b.y - a.y);
            crossings.push_back({a.x + (b.x - a.x) * t, b.y > a.y ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
        int winding = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].winding;
            // Zero winding means the span lies outside. Overlapping parts of one outline stay
            // filled, and each pixel is blended once per polygon.
            if (winding == 0) continue;
            // Covers pixels whose centres lie from the left crossing up to, but not including, the
            // right one. Crossings at 2.3 and 5.5 fill pixels 2 to 4; pixel 5, centred on 5.5,
            // belongs to the next span, so shapes sharing an edge don't both paint it.
            const int xa = std::max(0, int(std::ceil(crossings[i].x - 0.5f)));
            const int xb = std::min(w_ - 1, int(std::ceil(crossings[i + 1].x - 0.5f)) - 1);
            for (int x = xa; x <= xb; ++x) blendPixel(x, y, shader(float(x) + 0.5f, sy));
        }
    }
}

void Canvas::fillShader(const std::function<Colour(float, float)>& shader) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) blendPixel(x, y, shader(float(x) + 0.5f, float(y) + 0.5f));
}

void Canvas::recolour(const std::function<Colour(Colour, float, float)>& change) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            Colour& d = px_[size_t(y) * size_t(w_) + size_t(x)];
            // Clear pixels have no colour to recover, and dividing by their alpha would fail.
            if (d.a <= 0) continue;
            const Colour c = change({d.r / d.a, d.g / d.a, d.b / d.a, 1}, float(x) + 0.5f,
                                    float(y) + 0.5f);
            // Premultiplies again with the old alpha; the alpha that `change` returns is ignored.
            d = {c.r * d.a, c.g * d.a, c.b * d.a, d.a};
        }
}

void Canvas::outlineUnder(int radius, Colour colour) {
    // Separable square dilation, then the disc test on the row-dilated distance keeps it round.
    std::vector<int> rowDist(px_.size(), radius + 1);
    for (int y = 0; y < h_; ++y) {
        // Far-off start value, so a row with no drawn pixel yet gives the cap radius + 1, which
        // always fails the disc test below.
        int last = -100000;
        for (int x = 0; x < w_; ++x) {
            if (px_[size_t(y) * w_ + x].a > 0.5f) last = x;
            rowDist[size_t(y) * w_ + x] = std::min(radius + 1, x - last);
        }
        last = 100000;
        for (int x = w_ - 1; x >= 0; --x) {
            if (px_[size_t(y) * w_ + x].a > 0.5f) last = x;
            int& d = rowDist[size_t(y) * w_ + x];
            d = std::min(d, last - x);
        }
    }
    const int r2 = radius * radius;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            bool near = false;
            for (int dy = -radius; dy <= radius && !near; ++dy) {
                const int yy = y + dy;
                if (yy < 0 || yy >= h_) continue;
                const int dx = rowDist[size_t(yy) * w_ + x];
                // With radius 6, offsets 4 and 4 pass (32 <= 36) while 5 and 4 fail (41). The
                // distances were all taken before any pixel is written, so the outline can't grow
                // from itself.
                near = dx * dx + dy * dy <= r2;
            }
            if (!near) continue;
            Colour& d = px_[size_t(y) * w_ + x];
            // Only the transparency still left takes the outline colour, so opaque pixels stay
            // untouched and soft ones are backed by it.
            const float under = colour.a * (1.0f - d.a);
            d = {d.r + colour.r * under, d.g + colour.g * under, d.b + colour.b * under,
                 d.a + under};
        }
}

// Sums premultiplied colour, so clear samples lower the alpha without darkening the edge: 4 opaque
// red samples of 16 give red 255 and alpha 64. Rows and columns beyond a whole multiple of the
// factor are dropped.
std::vector<uint8_t> Canvas::downsample(int factor) const {
    const int ow = w_ / factor, oh = h_ / factor;
    std::vector<uint8_t> out(size_t(ow) * oh * 4);
    const float n = float(factor * factor);
    for (int y = 0; y < oh; ++y)
        for (int x = 0; x < ow; ++x) {
            Colour s{0, 0, 0, 0};
            for (int sy = 0; sy < factor; ++sy)
                for (int sx = 0; sx < factor; ++sx) {
                    const Colour& p = px_[size_t(y * factor + sy) * w_ + (x * factor + sx)];
                    s = {s.r + p.r, s.g + p.g, s.b + p.b, s.a + p.a};
                }
            const float a = s.a / n;
            auto channel = [&](float premultipliedSum) {
                const float straight = a > 0 ? premultipliedSum / n / a : 0.0f;
                return uint8_t(std::clamp(straight, 0.0f, 1.0f) * 255.0f + 0.5f);
            };
            uint8_t* o = &out[(size_t(y) * ow + x) * 4];
            o[0] = channel(s.r);
            o[1] = channel(s.g);
            o[2] = channel(s.b);
            o[3] = uint8_t(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    return out;
}

Painter::Painter(Canvas& canvas, int frameHeight) : canvas_(canvas), frameHeight_(frameHeight) {}

void Painter::push() {
    stack_.push_back(current_);
}
// Needs a matching push; the stack must not be empty.
void Painter::pop() {
    current_ = stack_.back();
    stack_.pop_back();
}

// The offset goes through the current rotation and scale, so it moves along the already turned
// axes.
void Painter::translate(Pt o) {
    current_.tx += current_.a * o.x + current_.c * o.y;
    current_.ty += current_.b * o.x + current_.d * o.y;
}

void Painter::rotate(float r) {
    const float c = std::cos(r), s = std::sin(r);
    // The copy is needed because a and b are overwritten before c and d are worked out from them.
    // The new turn acts on points before the transforms set earlier.
    const Affine m = current_;
    current_.a = m.a * c + m.c * s;
    current_.b = m.b * c + m.d * s;
    current_.c = -m.a * s + m.c * c;
    current_.d = -m.b * s + m.d * c;
}

void Painter::scale(float sx, float sy) {
    current_.a *= sx;
    current_.b *= sx;
    current_.c *= sy;
    current_.d *= sy;
}

// Flips y as it scales up: in a frame 256 high, y = 0 maps to canvas row 1024 and y = 256 to row
// 0.
Pt Painter::map(Pt p) const {
    const float x = current_.a * p.x + current_.c * p.y + current_.tx;
    const float y = current_.b * p.x + current_.d * p.y + current_.ty;
    return {x * kSuper, (float(frameHeight_) - y) * kSuper};
}

void Painter::polygon(const Path& points, Colour colour) {
    Path mapped;
    mapped.reserve(points.size());
    for (const Pt& p : points) mapped.push_back(map(p));
    canvas_.fillPolygon(mapped, colour);
}

void Painter::polygon(const Path& points, const std::function<Colour(Pt)>& shader) {
    Path mapped;
    mapped.reserve(points.size());
    for (const Pt& p : points) mapped.push_back(map(p));
    const Affine m = current_;
    const float det = m.a * m.d - m.b * m.c, height = float(frameHeight_);
    canvas_.fillPolygon(mapped, [&](float x, float y) {
        // Undoes map in reverse order: supersampling, flip and translation here, then the inverse
        // 2x2 matrix. The transform must not be flattened by a zero scale, since det divides.
        const float sx = x / kSuper - m.tx, sy = height - y / kSuper - m.ty;
        return shader({(m.d * sx - m.c * sy) / det, (m.a * sy - m.b * sx) / det});
    });
}

// Forty straight segments stray from the true curve by about 0.3% of the radius, 0.15 pixels at
// radius 50.
void Painter::ellipse(Pt centre, float rx, float ry, Colour colour, float rotation) {
    constexpr int kSegments = 40;
    Path pts;
    for (int i = 0; i < kSegments; ++i) {
        const float t = 2.0f * std::numbers::pi_v<float> * float(i) / kSegments;
        pts.push_back(centre + rotated({std::cos(t) * rx, std::sin(t) * ry}, rotation));
    }
    polygon(pts, colour);
}

void Painter::capsule(Pt a, Pt b, float ra, float rb, Colour colour) {
    circle(a, ra, colour);
    circle(b, rb, colour);
    const Pt d = b - a;
    const float len = std::hypot(d.x, d.y);
    // The end points coincide, so there is no direction to build sides from, and the circles
    // already cover the shape.
    if (len < 1e-4f) return;
    const Pt n{-d.y / len, d.x / len};
    polygon({a + n * ra, b + n * rb, b - n * rb, a - n * ra}, colour);
}

void Painter::stroke(const Path& points, float width, Colour colour) {
    for (size_t i = 0; i + 1 < points.size(); ++i)
        capsule(points[i], points[i + 1], width / 2, width / 2, colour);
}

void Painter::rect(Pt lo, Pt hi, Colour colour) {
    polygon({lo, {hi.x, lo.y}, hi, {lo.x, hi.y}}, colour);
}

// Two crossing boxes leave the corners open for four circles. The radius should be at most half
// the shorter side.
void Painter::roundRect(Pt lo, Pt hi, float r, Colour colour) {
    rect({lo.x + r, lo.y}, {hi.x - r, hi.y}, colour);
    rect({lo.x, lo.y + r}, {hi.x, hi.y - r}, colour);
    for (Pt c : {Pt{lo.x + r, lo.y + r}, Pt{hi.x - r, lo.y + r}, Pt{lo.x + r, hi.y - r},
                 Pt{hi.x - r, hi.y - r}})
        circle(c, r, colour);
}

}  // namespace artgen

/*
 * Draws one frame of the world and its interface through the Renderer. late() first copies
 * animation poses into sprites and records trails; render() then decides whether a frame is due,
 * and drawFrame() gathers the active parts, sorts them and hands each to a Painter. The Painter
 * lives for one frame, turns world and canvas coordinates into target pixels and borrows the
 * module's texture and terrain caches, which outlast it. Layers go down in a fixed order: world
 * parts, lights, widgets, then the black veil of a fresh scene.
 */
#include "platform/render/RenderModule.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <variant>
#include <vector>

#include "platform/World.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/animation/ContentAssets.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/RenderParts.hpp"
#include "platform/ui/UiLayout.hpp"
#include "platform/ui/Widgets.hpp"

namespace {
// Segments of a full ellipse or light disc: round at any size the game draws them.
constexpr int kRoundSegments = 40;
// Colour of the bars around the view on screens too wide or narrow to fill.
constexpr Rgba kBarColour{0, 0, 0, 1};
// How much a held button darkens (fraction of its colour kept).
constexpr float kHeldShade = 0.7f;
// A button label's height as a share of the button's.
constexpr float kLabelShare = 0.4f;
// The smallest text, as a share of the view's height: 14 pixels on a phone 360 pixels tall.
constexpr float kMinTextShareOfView = 14.0f / 360.0f;
// The joystick's knob radius as a share of its base radius.
constexpr float kKnobShare = 0.45f;
// A new scene (a level's next section, the reload after a death) rises out of black over this
// many real seconds: long enough to read as a change of place, short enough that the animal,
// running on from where it left, is never hidden when it matters.
constexpr float kSceneFadeSeconds = 0.35f;

// NaN would pass straight through std::clamp, so it is replaced first. Infinity also becomes 0,
// not 1.
float clamp01(float v) {
    return std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f);
}
Rgba clamped(Rgba c) {
    return {clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a)};
}
// Linear blend: t = 0 gives a, t = 1 gives b. t is not limited here, so callers clamp it.
Rgba mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
Rgba times(Rgba a, Rgba b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// A picture reference of the interface: "sheet.json#frame" or a plain "image.png".
struct PictureRef {
    std::string sheet;
    int frame = 0;
};
// "ui.json#3" gives sheet "ui.json" and frame 3; without a '#' the whole string is the sheet and
// the frame is 0.
PictureRef pictureRef(const std::string& picture) {
    const auto hash = picture.find('#');
    if (hash == std::string::npos) return {picture, 0};
    int frame = 0;
    try {
        frame = std::stoi(picture.substr(hash + 1));
    } catch (...) {
        // std::stoi throws on text that is no number or too large. The -1 is then refused by
        // frameOf(), so box() draws a plain rectangle instead of a wrong frame.
        frame = -1;
    }
    return {picture.substr(0, hash), frame};
}

// A frame of a sheet, ready to draw: texture and its corner coordinates.
struct TexturedFrame {
    // 0 means no texture: quad() draws plain colour with it, and frameOf() treats it as a failed
    // load.
    TextureId texture = 0;
    // Points into the sheet's own frame list, so it is valid only as long as that sheet is.
    const SheetFrame* frame = nullptr;
    float pixelsPerUnit = 100.0f;
    std::array<Vec2, 4> uv{};  // top left, top right, bottom right, bottom left
};

// Everything drawn in one frame goes through here: it knows where the view sits and how the
// camera maps the world onto it.
class Painter {
  public:
    // Everything but the view is held by reference and must outlive the painter. The caches belong
    // to the caller, so what one frame loads the next one finds.
    Painter(Renderer& renderer, ContentAssets& assets, TextureOfSheet& textures,
            TerrainLooks& looks, ScreenRect view)
        : renderer_(renderer), assets_(assets), textures_(textures), looks_(looks), view_(view) {}

    /// Texts that carry a wording per device show the one for `device`.
    void setWording(InputDevice device) { wording_ = device; }
    /// Where the widgets sit on this screen (null: where the level data put them).
    void setLayout(const UiLayout* layout) { layout_ = layout; }

    // orthographicSize is half the visible height in world units: a view 720 pixels high with size
    // 5 gives 720 / 10 = 72 pixels per unit. A size of 0 or less gives 0, which avoids the
    // division and collapses the world onto the view's middle.
    void setCamera(Vec2 centre, float orthographicSize) {
        centre_ = centre;
        pixelsPerUnit_ = orthographicSize > 0.0f ? view_.h / (2 * orthographicSize) : 0.0f;
    }
    [[nodiscard]] float pixelsPerUnit() const { return pixelsPerUnit_; }

    // World y points up and pixel y down, hence the minus. In a 1280 by 720 view at the origin,
    // with the camera at (0, 0) and 72 pixels per unit, (1, 1) lands on (712, 288).
    [[nodiscard]] Vec2 worldToPixel(Vec2 p) const {
        return {view_.x + view_.w / 2 + (p.x - centre_.x) * pixelsPerUnit_,
                view_.y + view_.h / 2 - (p.y - centre_.y) * pixelsPerUnit_};
    }
    [[nodiscard]] Vec2 canvas() const { return canvasFor(view_.w, view_.h); }
    /// No text is drawn shorter than a phone's thumb-length reader can take in.
    [[nodiscard]] float readable(float pixelHeight) const {
        // A view 720 pixels high allows nothing below 720 × 14 / 360 = 28 pixels.
        return std::max(pixelHeight, view_.h * kMinTextShareOfView);
    }
    [[nodiscard]] float canvasScale() const { return view_.h / kCanvasHeight; }
    // The canvas has its origin at the bottom left with y up, so y is flipped against its height.
    // One scale serves both axes, so shapes keep their proportions on any screen width.
    [[nodiscard]] Vec2 canvasToPixel(Vec2 c) const {
        return {view_.x + c.x * canvasScale(), view_.y + (kCanvasHeight - c.y) * canvasScale()};
    }

    TextureId textureOf(const SpriteSheet* sheet) {
        // Keyed by the sheet's address, so a sheet must stay where it is while the cache lives. A
        // result of 0 is kept as well, so a picture that failed to load is not asked for again
        // every frame.
        auto known = textures_.find(sheet);
        if (known == textures_.end())
            known =
                textures_.emplace(sheet, renderer_.texture(assets_.resolve(sheet->image))).first;
        return known->second;
    }

    // Gives nothing for an empty path, an unknown sheet, an index out of range or a texture that
    // did not load; callers then skip the picture or fall back to plain colour.
    std::optional<TexturedFrame> frameOf(const std::string& sheetPath, int frameIndex) {
        if (sheetPath.empty()) return std::nullopt;
        const SpriteSheet* sheet = assets_.sheet(sheetPath);
        if (sheet == nullptr || frameIndex < 0 ||
            frameIndex >= static_cast<int>(sheet->frames.size()))
            return std::nullopt;
        TexturedFrame out;
        out.texture = textureOf(sheet);
        const Vec2 size = renderer_.textureSize(out.texture);
        // A size of 0 would make the divisions below produce infinite or NaN coordinates.
        if (out.texture == 0 || size.x <= 0 || size.y <= 0) return std::nullopt;
        out.frame = &sheet->frames[static_cast<std::size_t>(frameIndex)];
        out.pixelsPerUnit = sheet->pixelsPerUnit;
        // Pixel positions become fractions of the texture: a frame at x = 64, 32 wide, in a
        // texture 256 wide runs from 0.25 to 0.375. v0 is the frame's top edge, as the corner
        // order requires.
        const float u0 = out.frame->x / size.x, u1 = (out.frame->x + out.frame->w) / size.x;
        const float v0 = out.frame->y / size.y, v1 = (out.frame->y + out.frame->h) / size.y;
        out.uv = {Vec2{u0, v0}, Vec2{u1, v0}, Vec2{u1, v1}, Vec2{u0, v1}};
        return out;
    }

    /// A quad given by its four target-pixel corners (top left, top right, bottom right, bottom
    /// left).
    void quad(const std::array<Vec2, 4>& corners, Rgba color, TextureId texture = 0,
              const std::array<Vec2, 4>& uv = {}) {
        std::array<Vertex, 4> v;
        for (std::size_t i = 0; i < 4; ++i) v[i] = Vertex{corners[i], clamped(color), uv[i]};
        // Two triangles share the diagonal from top left to bottom right, so the corners must come
        // in the stated order or the quad folds over itself.
        static constexpr std::array<int, 6> kIndices{0, 1, 2, 0, 2, 3};
        renderer_.drawTriangles(v, kIndices, texture, Blend::Alpha);
    }

    /// A filled fan around `centre` (target pixels), colours at the centre and the rim.
    void fan(Vec2 centre, const std::vector<Vec2>& rim, Rgba inner, Rgba outer, Blend blend) {
        // Vertex 0 is the centre and rim point i sits at i + 1. The modulo closes the circle: with
        // 40 rim points the last triangle is {0, 40, 1}.
        std::vector<Vertex> v{Vertex{centre, clamped(inner)}};
        std::vector<int> idx;
        for (std::size_t i = 0; i < rim.size(); ++i) {
            v.push_back(Vertex{rim[i], clamped(outer)});
            idx.insert(idx.end(),
                       {0, static_cast<int>(i + 1), static_cast<int>((i + 1) % rim.size() + 1)});
        }
        renderer_.drawTriangles(v, idx, 0, blend);
    }

    void sprite(const SpriteRenderer& s) {
        const auto tf = frameOf(s.sheet, s.frame);
        if (!tf) return;
        const SheetFrame& f = *tf->frame;
        const float w = f.w / tf->pixelsPerUnit, h = f.h / tf->pixelsPerUnit;
        // The pivot is a fraction of the frame measured from its lower left. A frame of 200 by 100
        // pixels at 100 per unit is 2 by 1 units; with pivot (0.5, 0) it starts at left = -1,
        // bottom = 0, so the object's position is the middle of its lower edge.
        const float left = -f.pivot.x * w, bottom = -f.pivot.y * h;
        const Affine2 m = s.object().worldMatrix();
        const std::array<Vec2, 4> local{Vec2{left, bottom + h}, Vec2{left + w, bottom + h},
                                        Vec2{left + w, bottom}, Vec2{left, bottom}};
        std::array<Vec2, 4> corners;
        // Each corner goes through the full world matrix, so rotation, scale and mirroring by
        // parents carry over.
        for (std::size_t i = 0; i < 4; ++i) corners[i] = worldToPixel(m.apply(local[i]));
        if (onView(corners)) quad(corners, s.color, tf->texture, tf->uv);
    }

    void shapes(const ShapeRenderer& r) {
        const Affine2 m = r.object().worldMatrix();
        // A level's thorns carry a score of shapes each: a bush of them out of the view is
        // passed over at once.
        if (r.shapes.empty() || !boxOnView(m, shapesBox(r.shapes))) return;
        // Shapes are painted in list order, later ones over earlier ones, and each is tested again
        // because the common box can reach into the view when a single shape does not.
        for (const Shape& shape : r.shapes) {
            if (!boxOnView(m, shapeBox(shape))) continue;
            std::vector<Vec2> outline = shapeOutline(shape);
            // Fewer than three points enclose no area; an empty polygon ends here too.
            if (outline.size() < 3) continue;
            for (Vec2& p : outline) p = worldToPixel(m.apply(p));
            // The first point becomes the hub of the triangle fan. This fills an outline properly
            // when all of it can be seen in straight lines from that point, as with any convex
            // one.
            const Vec2 first = outline.front();
            outline.erase(outline.begin());
            fanOpen(first, outline, shape.color);
        }
    }

    void terrain(const TerrainRenderer& t) {
        const TerrainLook* look = terrainLook(t);
        // viewAround() divides by the pixels per unit, so without a usable camera scale the piece
        // is skipped.
        if (look == nullptr || !(pixelsPerUnit_ > 0.0f)) return;
        const SceneObject& o = t.object();
        const Vec3 scale = o.lossyScale();
        const Vec2 centre = o.position().xy();
        const float radians = o.rotation() * std::numbers::pi_v<float> / 180.0f;
        // The piece's own axes: `along` follows its rotation and `up` is that turned a quarter
        // counter-clockwise. Unrotated they are (1, 0) and (0, 1).
        const Vec2 along{std::cos(radians), std::sin(radians)}, up{-along.y, along.x};
        // The sign of the scale is dropped, so a mirrored parent does not produce a negative size.
        const TerrainPiece piece{
            {t.size.x * std::fabs(scale.x), t.size.y * std::fabs(scale.y)}, t.floating, centre.x};
        // The visible area is passed in the piece's own frame, the same frame in which the quads
        // come back.
        const std::vector<TerrainQuad> quads =
            terrainQuads(piece, look->tiles, viewAround(centre, along, up));
        if (quads.empty()) return;
        std::vector<Vertex> v;
        std::vector<int> idx;
        v.reserve(quads.size() * 4);
        idx.reserve(quads.size() * 6);
        // Quad positions are offsets from the piece's centre along its axes; this places them in
        // the world and then on the screen.
        const auto corner = [&](float x, float y) {
            return worldToPixel(centre + along * x + up * y);
        };
        for (const TerrainQuad& q : quads) {
            // Each quad adds four vertices, so the third one starts at index 8. All quads share
            // one texture and go out in a single draw call.
            const int first = static_cast<int>(v.size());
            const Rgba shade{q.shade, q.shade, q.shade, 1};
            // uvMin belongs to the top left corner and uvMax to the bottom right, the other two
            // mix them; the order of the four corners must match the indices below.
            v.push_back({corner(q.at.left, q.at.top), shade, q.uvMin});
            v.push_back({corner(q.at.right, q.at.top), shade, {q.uvMax.x, q.uvMin.y}});
            v.push_back({corner(q.at.right, q.at.bottom), shade, q.uvMax});
            v.push_back({corner(q.at.left, q.at.bottom), shade, {q.uvMin.x, q.uvMax.y}});
            idx.insert(idx.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        }
        renderer_.drawTriangles(v, idx, look->texture, Blend::Alpha);
    }

    void trail(const TrailRenderer& t) {
        const auto& recorded = t.points();
        if (recorded.empty() || !(t.time > 0.0f)) return;
        // The ribbon starts at the object itself, unless the newest point is already there.
        const TrailRenderer::Point head{t.object().position().xy(), 0.0f};
        // When the object stands on its newest point, a separate head would add a segment of
        // almost no length, which has no usable direction.
        const std::size_t lead =
            Vec2::distance(head.position, recorded.front().position) >= 1e-4f ? 1 : 0;
        const std::size_t count = recorded.size() + lead;
        // A ribbon needs two points to have a direction and an area.
        if (count < 2) return;
        // Makes the head and the recorded points read as one list: with a head, index 0 is the
        // object and index 1 is recorded[0]; without one, index 0 is recorded[0].
        auto point = [&](std::size_t i) -> const TrailRenderer::Point& {
            return i < lead ? head : recorded[i - lead];
        };
        std::vector<Vertex> v;
        std::vector<int> idx;
        const float half = t.width / 2;
        for (std::size_t i = 0; i < count; ++i) {
            // The direction at a point is taken across both its neighbours, so the ribbon turns
            // evenly through a bend. At either end the point itself stands in for the missing
            // neighbour.
            const Vec2 ahead = point(i == 0 ? 0 : i - 1).position;
            const Vec2 behind = point(i + 1 < count ? i + 1 : i).position;
            const Vec2 dir = (ahead - behind).normalized();
            // A quarter turn of the direction, half the width long. It is added before the
            // conversion to pixels, so the width is in world units and grows with the zoom.
            const Vec2 normal{-dir.y * half, dir.x * half};
            const TrailRenderer::Point& p = point(i);
            // Colour follows age, not position in the list: with a time of 2 seconds, a point 0.5
            // seconds old is a quarter of the way to endColor.
            const Rgba c = clamped(mix(t.startColor, t.endColor, clamp01(p.age / t.time)));
            v.push_back(Vertex{worldToPixel(p.position + normal), c});
            v.push_back(Vertex{worldToPixel(p.position - normal), c});
            if (i == 0) continue;
            // Each point adds a left and a right vertex, and every point after the first joins its
            // pair to the one before: for i = 1 the triangles are {0, 1, 2} and {1, 3, 2}.
            const int a = static_cast<int>(2 * i - 2);
            idx.insert(idx.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
        }
        renderer_.drawTriangles(v, idx, 0, Blend::Alpha);
    }

    void text(const TextRenderer& t) {
        if (t.text.empty()) return;
        // The size is in world units and follows the object's vertical scale without its sign, so
        // flipped objects still get a positive height. Zooming out shrinks the text only down to
        // the readable minimum.
        const float pixelHeight = t.size * std::fabs(t.object().lossyScale().y) * pixelsPerUnit_;
        renderer_.drawText(t.text, readable(pixelHeight), clamped(t.color),
                           worldToPixel(t.object().position().xy()));
    }

    void light(const Light2D& l) {
        // The negated comparisons also turn away NaN.
        if (!(l.radius > 0.0f) || !(l.intensity > 0.0f)) return;
        const Vec2 centre = l.object().position().xy();
        const Vec2 reach{l.radius, l.radius};
        // Two opposite corners of the square around the disc are enough here, since that square is
        // never rotated.
        if (!onView(std::array{worldToPixel(centre - reach), worldToPixel(centre + reach)})) return;
        std::vector<Vec2> rim;
        for (int i = 0; i < kRoundSegments; ++i) {
            const float a =
                2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kRoundSegments;
            rim.push_back(worldToPixel(centre + Vec2{std::cos(a), std::sin(a)} * l.radius));
        }
        // Intensity scales the colour, and fan() cuts each channel at 1: a channel of 0.4 at
        // intensity 2 gives 0.8, at intensity 3 it gives 1. Alpha is weakened by intensities below
        // 1 but never raised.
        const Rgba inner{l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity,
                         l.color.a * std::min(1.0f, l.intensity)};
        // The rim keeps the centre's colour and loses only its alpha, so the light fades out
        // without changing hue.
        fan(worldToPixel(centre), rim, inner, {inner.r, inner.g, inner.b, 0.0f}, Blend::Additive);
    }

    /// Black over the whole view, `opacity` 0..1.
    void veil(float opacity) {
        quad({Vec2{view_.x, view_.y}, Vec2{view_.x + view_.w, view_.y},
              Vec2{view_.x + view_.w, view_.y + view_.h}, Vec2{view_.x, view_.y + view_.h}},
             {0, 0, 0, clamp01(opacity)});
    }

    // ---- interface canvas ----------------------------------------------------------------
    [[nodiscard]] std::array<Vec2, 4> canvasCorners(Vec2 centre, Vec2 size) const {
        // The corners come in the same order as TexturedFrame::uv. Canvas y points up, so the top
        // ones add half the height.
        const Vec2 h = size / 2;
        return {canvasToPixel(centre + Vec2{-h.x, h.y}), canvasToPixel(centre + h),
                canvasToPixel(centre + Vec2{h.x, -h.y}), canvasToPixel(centre - h)};
    }

    // A picture that cannot be resolved does not hide the box: it falls through to a rectangle in
    // the plain colour.
    void box(const UiRect& rect, const std::string& picture, Rgba color) {
        const auto corners = canvasCorners(rect.centre(canvas()), rect.sizeIn(canvas()));
        if (!picture.empty()) {
            const PictureRef ref = pictureRef(picture);
            if (const auto tf = frameOf(ref.sheet, ref.frame))
                return quad(corners, color, tf->texture, tf->uv);
        }
        quad(corners, color);
    }

    // One radius serves both axes, and since the canvas scale is uniform the result is round on
    // every screen.
    void canvasEllipse(Vec2 centre, float radius, Rgba color) {
        std::vector<Vec2> rim;
        for (int i = 0; i < kRoundSegments; ++i) {
            const float a =
                2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kRoundSegments;
            rim.push_back(canvasToPixel(centre + Vec2{std::cos(a), std::sin(a)} * radius));
        }
        fan(canvasToPixel(centre), rim, color, color, Blend::Alpha);
    }

    // The rectangle is settled once, with the layout taken into account, and handed on, so the
    // helpers below must use it and not the widget's own. A kind of widget not listed here draws
    // nothing.
    void widget(const UiWidget& w) {
        const UiRect rect = placedRect(layout_, w);
        if (const auto* image = dynamic_cast<const UiImage*>(&w))
            return box(rect, image->picture, faded(w, image->color));
        if (const auto* t = dynamic_cast<const UiText*>(&w)) {
            if (const std::string& text = t->shownText(wording_); !text.empty())
                renderer_.drawText(
                    text, readable(t->fontSize * canvasScale()), clamped(faded(w, t->color)),
                    canvasToPixel(rect.centre(canvas())), rect.sizeIn(canvas()).x * canvasScale());
            return;
        }
        if (const auto* s = dynamic_cast<const UiSlider*>(&w)) return slider(*s, rect);
        if (const auto* b = dynamic_cast<const UiButton*>(&w)) return button(*b, rect);
        if (const auto* j = dynamic_cast<const UiJoystick*>(&w)) return joystick(*j, rect);
    }

    void slider(const UiSlider& s, const UiRect& rect) {
        const Vec2 size = rect.sizeIn(canvas());
        quad(canvasCorners(rect.centre(canvas()), size), s.backgroundColor);
        // The fill grows from the left edge. For a slider 200 wide at fraction 0.25 it is 50 wide
        // and centred 75 left of the middle, so it covers -100 to -50.
        const float fill = size.x * s.fraction();
        if (fill <= 0.0f) return;
        const Vec2 c = rect.centre(canvas());
        quad(canvasCorners({c.x - size.x / 2 + fill / 2, c.y}, {fill, size.y}), s.fillColor);
    }

    void button(const UiButton& b, const UiRect& rect) {
        // The shade's alpha is 1 in both cases, so holding a button darkens it without making it
        // more transparent.
        const Rgba shade = b.held ? Rgba{kHeldShade, kHeldShade, kHeldShade, 1} : Rgba{1, 1, 1, 1};
        box(rect, b.picture, faded(b, times(b.color, shade)));
        if (!b.label.empty())
            renderer_.drawText(b.label, readable(rect.size.y * kLabelShare * canvasScale()),
                               faded(b, {1, 1, 1, 1}), canvasToPixel(rect.centre(canvas())));
    }

    void joystick(const UiJoystick& j, const UiRect& rect) {
        // The shorter side decides, so the base fits a rectangle of any proportion: 200 by 160
        // gives a radius of 80 and a knob of 36.
        const float radius = std::min(rect.size.x, rect.size.y) / 2;
        canvasEllipse(rect.centre(canvas()), radius, faded(j, {1, 1, 1, 0.25f}));
        // The knob's offset is added in canvas units, and it is drawn second so that it lies on
        // top of the base.
        canvasEllipse(rect.centre(canvas()) + j.knob, radius * kKnobShare,
                      faded(j, {1, 1, 1, 0.6f}));
    }

    [[nodiscard]] Rgba faded(const UiWidget& w, Rgba color) const {
        return layout_ != nullptr ? layout_->faded(w, color) : color;
    }

  private:
    /// Whether the box around `pixels` (target pixels) reaches into the view: a level's shapes
    /// and sprites far off to the sides cost a frame nothing.
    template <class Points>
    [[nodiscard]] bool onView(const Points& pixels) const {
        // Starting from inverted infinities lets the first point set all four sides; with no
        // points the box stays inverted and counts as off the view.
        float left = std::numeric_limits<float>::infinity(), top = left;
        float right = -left, bottom = -left;
        for (const Vec2 p : pixels) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        // Touching the edge counts as visible. The test uses the surrounding box, so a slanted
        // shape near a corner may be drawn although nothing of it shows, but none that shows is
        // left out.
        return right >= view_.x && left <= view_.x + view_.w && bottom >= view_.y &&
               top <= view_.y + view_.h;
    }

    /// What the camera sees, in the frame of a piece centred at `centre` with axes `along`
    /// and `up`: the box around the view's corners there.
    [[nodiscard]] TerrainRect viewAround(Vec2 centre, Vec2 along, Vec2 up) const {
        // Needs pixelsPerUnit_ above 0, which terrain() checks before calling.
        const float halfW = view_.w / 2 / pixelsPerUnit_, halfH = view_.h / 2 / pixelsPerUnit_;
        constexpr float kFar = std::numeric_limits<float>::infinity();
        TerrainRect out{kFar, kFar, -kFar, -kFar};
        for (const Vec2 d :
             {Vec2{-halfW, -halfH}, Vec2{halfW, -halfH}, Vec2{halfW, halfH}, Vec2{-halfW, halfH}}) {
            // Each view corner is taken relative to the piece and projected onto its axes. For a
            // piece turned by 90 degrees, a view of 16 by 9 units becomes a box 9 wide and 16
            // high.
            const Vec2 p = centre_ + d - centre;
            const float x = Vec2::dot(p, along), y = Vec2::dot(p, up);
            out = {std::min(out.left, x), std::min(out.bottom, y), std::max(out.right, x),
                   std::max(out.top, y)};
        }
        return out;
    }

    /// The style's sheet and tiles, looked up once per style for the run.
    const TerrainLook* terrainLook(const TerrainRenderer& t) {
        // A failed load is stored as an empty entry, so a faulty sheet costs one attempt and not
        // one per frame. Because the style is the key, the first piece of a style decides the
        // sheet for all of them.
        auto known = looks_.find(t.style);
        if (known == looks_.end()) known = looks_.emplace(t.style, loadLook(t.sheet())).first;
        return known->second ? &*known->second : nullptr;
    }

    std::optional<TerrainLook> loadLook(const std::string& sheetPath) {
        const SpriteSheet* sheet = assets_.sheet(sheetPath);
        if (sheet == nullptr) return std::nullopt;
        std::vector<std::string> faults;
        const auto frames = terrainTileFrames(*sheet, faults);
        const TextureId texture = textureOf(sheet);
        const Vec2 size = renderer_.textureSize(texture);
        // The texture size divides the coordinates below, so it has to be positive.
        if (!frames || texture == 0 || size.x <= 0 || size.y <= 0) return std::nullopt;
        TerrainLook look{texture, {}};
        // Slot i of the tiles takes the frame listed at slot i, so the order given by
        // terrainTileFrames() carries over to terrainQuads().
        for (std::size_t i = 0; i < frames->size(); ++i) {
            const SheetFrame& f = sheet->frames[static_cast<std::size_t>((*frames)[i])];
            // Tile sizes are kept in world units and texture corners as fractions of the picture,
            // so no pixel sizes are needed when the quads are built.
            look.tiles[i] = {
                Vec2{static_cast<float>(f.w), static_cast<float>(f.h)} / sheet->pixelsPerUnit,
                f.pivot,
                {f.x / size.x, f.y / size.y},
                {(f.x + f.w) / size.x, (f.y + f.h) / size.y}};
        }
        return look;
    }

    /// A box in an object's frame, from its lowest to its highest corner.
    struct LocalBox {
        Vec2 low, high;
        // The smallest box holding both; merging a box with one inside it changes nothing.
        [[nodiscard]] LocalBox merged(LocalBox o) const {
            return {{std::min(low.x, o.low.x), std::min(low.y, o.low.y)},
                    {std::max(high.x, o.high.x), std::max(high.y, o.high.y)}};
        }
    };

    // All four corners are transformed, because after a rotation the lowest and highest corner
    // alone no longer mark the extent.
    [[nodiscard]] bool boxOnView(const Affine2& m, LocalBox b) const {
        return onView(
            std::array{worldToPixel(m.apply(b.low)), worldToPixel(m.apply({b.high.x, b.low.y})),
                       worldToPixel(m.apply(b.high)), worldToPixel(m.apply({b.low.x, b.high.y}))});
    }

    static LocalBox shapeBox(const Shape& s) {
        // A polygon without points takes this branch as well, which keeps front() below from being
        // called on an empty list.
        if (s.kind != Shape::Kind::Polygon || s.points.empty())
            return {s.centre - s.size / 2, s.centre + s.size / 2};
        // Starts at the first point rather than at zero, which would stretch the box to the
        // object's origin.
        LocalBox box{s.points.front(), s.points.front()};
        for (const Vec2 p : s.points) box = box.merged({p, p});
        return box;
    }

    // Needs at least one shape; shapes() tests for an empty list before it calls this.
    static LocalBox shapesBox(const std::vector<Shape>& shapes) {
        LocalBox box = shapeBox(shapes.front());
        for (const Shape& s : shapes) box = box.merged(shapeBox(s));
        return box;
    }

    // Points are in the object's own frame, and the caller applies the matrix. Rectangles and
    // ellipses run counter-clockwise there.
    static std::vector<Vec2> shapeOutline(const Shape& s) {
        switch (s.kind) {
            case Shape::Kind::Polygon:
                return s.points;
            case Shape::Kind::Rect: {
                const Vec2 h = s.size / 2;
                return {s.centre + Vec2{-h.x, -h.y}, s.centre + Vec2{h.x, -h.y}, s.centre + h,
                        s.centre + Vec2{-h.x, h.y}};
            }
            case Shape::Kind::Ellipse: {
                std::vector<Vec2> out;
                for (int i = 0; i < kRoundSegments; ++i) {
                    const float a =
                        2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kRoundSegments;
                    // size is the full width and height, so each radius is half of it.
                    out.push_back(s.centre +
                                  Vec2{std::cos(a) * s.size.x / 2, std::sin(a) * s.size.y / 2});
                }
                return out;
            }
        }
        // Reached only by a kind outside the cases above; the caller skips an outline this short.
        return {};
    }

    // A fan from a point on the outline across the rest of it (not closed back to the start).
    void fanOpen(Vec2 first, const std::vector<Vec2>& rest, Rgba color) {
        std::vector<Vertex> v{Vertex{first, clamped(color)}};
        std::vector<int> idx;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            v.push_back(Vertex{rest[i], clamped(color)});
            // The first remaining point has no predecessor to form a triangle with. An outline of
            // five points leaves four here and gives {0, 1, 2}, {0, 2, 3} and {0, 3, 4}.
            if (i > 0) idx.insert(idx.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
        }
        renderer_.drawTriangles(v, idx, 0, Blend::Alpha);
    }

    Renderer& renderer_;
    ContentAssets& assets_;
    TextureOfSheet& textures_;
    TerrainLooks& looks_;
    ScreenRect view_;
    Vec2 centre_{0, 0};
    // Stays 0 until setCamera() is called, so the camera has to be set before any world part is
    // drawn. The interface does not depend on it.
    float pixelsPerUnit_ = 0.0f;
    InputDevice wording_ = InputDevice::Touch;
    const UiLayout* layout_ = nullptr;
};

using WorldPart = std::variant<const SpriteRenderer*, const ShapeRenderer*, const TerrainRenderer*,
                               const TrailRenderer*, const TextRenderer*>;

// Holds a borrowed pointer, gathered anew for each frame. The position of its type in WorldPart
// also decides who is drawn first when parts of one object tie.
struct Drawable {
    int order;
    WorldPart part;
};

// Must name the same types as WorldPart and the chain in drawables(); a kind left out here never
// reaches that chain.
bool isDrawable(const Part& p) {
    return dynamic_cast<const SpriteRenderer*>(&p) != nullptr ||
           dynamic_cast<const ShapeRenderer*>(&p) != nullptr ||
           dynamic_cast<const TerrainRenderer*>(&p) != nullptr ||
           dynamic_cast<const TrailRenderer*>(&p) != nullptr ||
           dynamic_cast<const TextRenderer*>(&p) != nullptr;
}

// Returns whether the kind matched, not whether the part was added: a disabled part is recognised
// and dropped, and the search through the other kinds ends there.
template <class T>
bool addIfOfKind(const Part* p, std::vector<Drawable>& out) {
    const auto* t = dynamic_cast<const T*>(p);
    if (t != nullptr && t->enabled) out.push_back({t->sortingOrder, t});
    return t != nullptr;
}

const SceneObject& objectOf(const Drawable& d) {
    return std::visit([](const auto* p) -> const SceneObject& { return p->object(); }, d.part);
}

std::vector<Drawable> drawables(const World& world) {
    std::vector<Drawable> out;
    for (const Part* p : world.partsWhere(&isDrawable)) {
        if (!p->object().activeInScene()) continue;
        // The || chain stops at the first matching kind, so a part is listed at most once.
        addIfOfKind<SpriteRenderer>(p, out) || addIfOfKind<ShapeRenderer>(p, out) ||
            addIfOfKind<TerrainRenderer>(p, out) || addIfOfKind<TrailRenderer>(p, out) ||
            addIfOfKind<TextRenderer>(p, out);
    }
    // On one object, sprites come before shapes, terrain, trails and text whatever order they
    // were attached in, so that ties in sorting order draw as they always have.
    for (auto begin = out.begin(); begin != out.end();) {
        // Finds the end of the run of neighbouring entries that share an object. Only such a run
        // is reordered, so the order between objects stays as the world gave it.
        const auto end = std::find_if(
            begin, out.end(), [&](const Drawable& d) { return &objectOf(d) != &objectOf(*begin); });
        std::stable_sort(begin, end, [](const Drawable& a, const Drawable& b) {
            return a.part.index() < b.part.index();
        });
        begin = end;
    }
    return out;
}

struct SceneParts {
    std::vector<Drawable> world;
    std::vector<const Light2D*> lights;
    std::vector<const UiWidget*> widgets;
};

SceneParts gather(const World& world) {
    SceneParts parts;
    parts.world = drawables(world);
    for (const Light2D* l : world.partsOf<Light2D>())
        if (l->enabled && l->object().activeInScene()) parts.lights.push_back(l);
    for (const UiWidget* w : world.partsOf<UiWidget>())
        if (w->object().activeInScene()) parts.widgets.push_back(w);
    // Stable sorting keeps the gathered order among equal values, so ties do not flicker from
    // frame to frame and the per-object order from drawables() survives.
    std::stable_sort(parts.world.begin(), parts.world.end(),
                     [](const Drawable& a, const Drawable& b) { return a.order < b.order; });
    std::stable_sort(
        parts.widgets.begin(), parts.widgets.end(),
        [](const UiWidget* a, const UiWidget* b) { return a->sortingOrder < b->sortingOrder; });
    return parts;
}

// Widgets that are neither buttons nor joysticks are never touch controls, so they stay visible
// whichever device is in use.
bool isTouchControl(const UiWidget& w) {
    if (const auto* b = dynamic_cast<const UiButton*>(&w)) return b->touchControl;
    if (const auto* j = dynamic_cast<const UiJoystick*>(&w)) return j->touchControl;
    return false;
}

// Joins several lambdas into one callable, so that std::visit picks the one fitting the part's
// type. A kind added to WorldPart without its own lambda then fails to compile.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Spelled out for compilers that predate aggregate deduction (the browser build's clang 14).
template <class... F>
Overloaded(F...) -> Overloaded<F...>;
}  // namespace

// Sprites receive their pose only here, so a frame shows the poses as of the latest call. Trails
// are given scaled time, so they slow down and stop together with the game.
void RenderModule::late(World& world, float scaledDelta) {
    for (Animator* animator : world.partsOf<Animator>()) {
        const SceneObject& o = animator->object();
        SpriteRenderer* sprite = o.getPart<SpriteRenderer>();
        // An empty pose sheet leaves the sprite with the picture it already has.
        if (!o.activeInScene() || sprite == nullptr || animator->poseSheet().empty()) continue;
        sprite->sheet = animator->poseSheet();
        sprite->frame = animator->poseFrame();
    }
    for (TrailRenderer* t : world.partsOf<TrailRenderer>())
        if (t->object().activeInScene()) t->record(scaledDelta);
}

// Notes the moment in unscaled time, the same clock drawFrame() measures the fade against; mixing
// in game time would break the subtraction there.
void RenderModule::sceneLoaded(World& world) {
    sceneLoadedAt_ = world.time().unscaledTime;
}

void RenderModule::render(World& world) {
    // With continuous drawing off, one request in drawNext_ buys exactly one frame. The flag is
    // cleared before drawing, so a request made during the frame counts for the next call.
    if (!drawEveryFrame_ && !drawNext_) return;
    drawNext_ = false;
    drawFrame(world);
}

void RenderModule::drawFrame(World& world) {
    const ScreenRect view = renderer_.view();
    Camera* camera = Camera::main(world);
    // Without a camera the frame is still begun, cleared to the bar colour, and the widgets are
    // drawn on it.
    renderer_.beginFrame(camera != nullptr ? camera->backgroundColor : kBarColour);
    Painter painter(renderer_, assets_, textureOfSheet_, terrainLooks_, view);
    const Input* input = world.module<Input>();
    // Touch is assumed when there is no Input module, which keeps the on-screen controls visible.
    const InputDevice device = input != nullptr ? input->lastDevice() : InputDevice::Touch;
    painter.setWording(device);
    painter.setLayout(world.module<UiLayout>());
    const bool hideControls = controlsFollowDevice_ && device != InputDevice::Touch;
    const SceneParts parts = gather(world);
    if (camera != nullptr) {
        const float s = pixelsPerScreenUnit_;
        // The view is in target pixels and the camera wants screen units: with 2 pixels per unit,
        // a view 2560 wide is stored as 1280. It is rewritten each frame, so it follows a resized
        // screen.
        camera->viewport = {view.x / s, view.y / s, view.w / s, view.h / s};
        painter.setCamera(camera->object().position().xy(), camera->orthographicSize);
        for (const Drawable& d : parts.world)
            std::visit(Overloaded{[&](const SpriteRenderer* p) { painter.sprite(*p); },
                                  [&](const ShapeRenderer* p) { painter.shapes(*p); },
                                  [&](const TerrainRenderer* p) { painter.terrain(*p); },
                                  [&](const TrailRenderer* p) { painter.trail(*p); },
                                  [&](const TextRenderer* p) { painter.text(*p); }},
                       d.part);
        // Lights are additive and come after every world part, so they brighten all of them
        // whatever their sorting order; the interface, drawn later, is not lit.
        for (const Light2D* l : parts.lights) painter.light(*l);
    }
    for (const UiWidget* w : parts.widgets)
        if (!hideControls || !isTouchControl(*w)) painter.widget(*w);
    // Real time, not game time: a scene loaded slowed or paused still comes out of the dark.
    const auto sinceLoad = static_cast<float>(world.time().unscaledTime - sceneLoadedAt_);
    // Drawn last so that it covers the widgets too. At 0.07 seconds after loading the opacity is 1
    // - 0.07 / 0.35 = 0.8, and from 0.35 seconds on no veil is drawn.
    if (sinceLoad < kSceneFadeSeconds) painter.veil(1.0f - sinceLoad / kSceneFadeSeconds);
    renderer_.endFrame();
    // Calls to render() that return early are not counted.
    ++framesDrawn_;
}

#include "platform/render/TerrainMesh.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/animation/SpriteSheet.hpp"

namespace {
// Ground three units down is as dark as it gets: deep enough that a pit's walls fall into
// shadow below the animal's feet, shallow enough that ledges keep their colour.
constexpr float kShadeDepth = 3.0f;
constexpr float kDeepShade = 0.5f;
// The fill and the cliff faces are cut into rows this tall (world units) down to kShadeDepth,
// each of one shade: steps of a few percent, too small to see on a textured fill. One colour a
// quad lets the software renderer copy it as a rectangle, several times faster than a quad
// whose colour changes across it.
constexpr float kShadeRow = 0.2f;
// Of an end tile of the underside, the share that the repeated strip stops short of.
constexpr float kUnderEndCover = 2.0f / 3.0f;
// "No limit" for the sides of a cut: beyond any piece, any view.
constexpr float kUnbounded = 1e30f;

using Shade = std::function<float(float y)>;

/// How one tile is laid: where its first copy lies and which ways it repeats.
struct Lay {
    const TerrainFrame& frame;
    float originX;  // a copy's left edge
    float originY;  // a copy's top edge
    bool repeatX = false, repeatY = false;
    TerrainRect within;  // cut to this (the piece's frame)
    float rowStep = 0;   // > 0: rows of this height from originY down to kShadeDepth below it
    Shade shade;         // of a quad, by the height of its middle
};

class MeshBuilder {
  public:
    MeshBuilder(const TerrainRect& view, std::vector<TerrainQuad>& out) : view_(view), out_(out) {}

    void lay(const Lay& l) {
        const TerrainRect area = intersect(l.within, view_);
        const float w = l.frame.size.x, h = l.frame.size.y;
        if (area.right <= area.left || area.top <= area.bottom) return;
        const auto [k0, k1] = copies(l.repeatX, area.left - l.originX, area.right - l.originX, w);
        // Copies count downwards from the origin's top edge.
        const auto [j0, j1] = copies(l.repeatY, l.originY - area.top, l.originY - area.bottom, h);
        const double rows = l.rowStep > 0 ? std::ceil(std::min(h, kShadeDepth) / l.rowStep) + 1 : 1;
        if ((k1 - k0) * (j1 - j0) * rows > static_cast<double>(kMaxTerrainQuads))
            return stretched(l, area);
        for (double j = j0; j < j1; ++j)
            for (double k = k0; k < k1; ++k) {
                const float left = l.originX + static_cast<float>(k) * w;
                const float top = l.originY - static_cast<float>(j) * h;
                copy(l, {left, top - h, left + w, top}, area);
            }
    }

  private:
    static TerrainRect intersect(const TerrainRect& a, const TerrainRect& b) {
        return {std::max(a.left, b.left), std::max(a.bottom, b.bottom), std::min(a.right, b.right),
                std::min(a.top, b.top)};
    }

    /// The copies [first, last) of a tile `size` long that meet [from, to] measured from the
    /// first copy's start; a tile that does not repeat has the one copy 0. Counted in doubles:
    /// a far zoomed-out view may span more copies than an int holds.
    static std::pair<double, double> copies(bool repeat, float from, float to, float size) {
        if (!repeat) return {0, from < size && to > 0 ? 1 : 0};
        return {std::floor(from / size), std::ceil(to / size)};
    }

    /// One copy of the tile, cut to `area` and split into shading rows.
    void copy(const Lay& l, const TerrainRect& tile, const TerrainRect& area) {
        const TerrainRect cut = intersect(tile, area);
        if (cut.right <= cut.left || cut.top <= cut.bottom) return;
        for (float top = cut.top; top > cut.bottom;) {
            // Row edges sit on multiples of the step below the origin, whatever the cut; below
            // kShadeDepth the shade no longer changes and the rest is one quad.
            const float depth = l.originY - top;
            float bottom = cut.bottom;
            if (l.rowStep > 0 && depth < kShadeDepth - 1e-4f) {
                const float rows = std::floor(depth / l.rowStep + 1e-4f) + 1;
                bottom = std::max(cut.bottom, l.originY - std::min(kShadeDepth, rows * l.rowStep));
            }
            if (!(bottom < top)) break;  // past float precision: nothing thinner to draw
            quad(l, tile, {cut.left, bottom, cut.right, top});
            top = bottom;
        }
    }

    /// The part `cut` of the copy `tile`: its texture cropped to match, so nothing stretches.
    void quad(const Lay& l, const TerrainRect& tile, const TerrainRect& cut) {
        const Vec2 span = l.frame.uvMax - l.frame.uvMin;
        const auto u = [&](float x) {
            return l.frame.uvMin.x + span.x * (x - tile.left) / (tile.right - tile.left);
        };
        const auto v = [&](float y) {
            return l.frame.uvMin.y + span.y * (tile.top - y) / (tile.top - tile.bottom);
        };
        out_.push_back({cut,
                        {u(cut.left), v(cut.top)},
                        {u(cut.right), v(cut.bottom)},
                        l.shade((cut.top + cut.bottom) / 2)});
    }

    void stretched(const Lay& l, const TerrainRect& area) {
        out_.push_back({area, l.frame.uvMin, l.frame.uvMax, l.shade((area.top + area.bottom) / 2)});
    }

    TerrainRect view_;
    std::vector<TerrainQuad>& out_;
};

/// Where a tile lands when its pivot sits on `point`: its left and top edges.
Vec2 placed(const TerrainFrame& f, Vec2 point) {
    return {point.x - f.pivot.x * f.size.x, point.y + (1 - f.pivot.y) * f.size.y};
}

/// The layers of one piece, back to front, in the piece's frame (origin at its centre).
class PieceLayout {
  public:
    PieceLayout(const TerrainPiece& piece, const TerrainTiles& tiles, MeshBuilder& mesh)
        : piece_(piece),
          tiles_(tiles),
          mesh_(mesh),
          r_{-piece.size.x / 2, -piece.size.y / 2, piece.size.x / 2, piece.size.y / 2},
          // The top and corners stop at the bottom of ground that stands on something; a
          // floating top may drape over its rocks.
          floor_(piece.floating ? -kUnbounded : r_.bottom) {}

    /// Everything the piece may draw on, overhangs included.
    [[nodiscard]] TerrainRect reach() const {
        float margin = 0;
        for (const TerrainFrame& f : tiles_) margin = std::max({margin, f.size.x, f.size.y});
        return {r_.left - margin, r_.bottom - margin, r_.right + margin, r_.top + margin};
    }

    void fill() {
        const TerrainFrame& body = tile(TerrainTile::Body);
        mesh_.lay({body, gridX(body), r_.top, true, true, r_, kShadeRow, byDepth()});
    }

    /// Each face keeps to its own half of a narrow piece.
    void cliffs() {
        const TerrainFrame& left = tile(TerrainTile::SideLeft);
        const TerrainFrame& right = tile(TerrainTile::SideRight);
        mesh_.lay({left,
                   placed(left, {r_.left, 0}).x,
                   r_.top,
                   false,
                   true,
                   {r_.left, r_.bottom, 0, r_.top},
                   kShadeRow,
                   byDepth()});
        mesh_.lay({right,
                   placed(right, {r_.right, 0}).x,
                   r_.top,
                   false,
                   true,
                   {0, r_.bottom, r_.right, r_.top},
                   kShadeRow,
                   byDepth()});
    }

    void underside() {
        const float shade = terrainShade(r_.top - r_.bottom);
        const Shade under = [shade](float) { return shade; };
        const TerrainFrame& left = tile(TerrainTile::UnderLeft);
        const TerrainFrame& right = tile(TerrainTile::UnderRight);
        alongX(TerrainTile::Under, r_.bottom,
               {r_.left + left.size.x * kUnderEndCover, -kUnbounded,
                r_.right - right.size.x * kUnderEndCover, r_.top},
               under);
        single(TerrainTile::UnderLeft, {r_.left, r_.bottom}, {r_.left, -kUnbounded, 0, kUnbounded},
               under);
        single(TerrainTile::UnderRight, {r_.right, r_.bottom},
               {0, -kUnbounded, r_.right, kUnbounded}, under);
    }

    void top() {
        const Shade lit = [](float) { return 1.0f; };
        alongX(TerrainTile::Top, r_.top, {r_.left, floor_, r_.right, kUnbounded}, lit);
        single(TerrainTile::CapLeft, {r_.left, r_.top}, {-kUnbounded, floor_, 0, kUnbounded}, lit);
        single(TerrainTile::CapRight, {r_.right, r_.top}, {0, floor_, kUnbounded, kUnbounded}, lit);
    }

  private:
    [[nodiscard]] const TerrainFrame& tile(TerrainTile which) const {
        return tiles_[static_cast<std::size_t>(which)];
    }
    [[nodiscard]] Shade byDepth() const {
        return [top = r_.top](float y) { return terrainShade(top - y); };
    }
    /// Repeated tiles start on the world's grid of their width, so touching pieces continue.
    [[nodiscard]] float gridX(const TerrainFrame& f) const {
        return std::floor((r_.left + piece_.anchorX) / f.size.x) * f.size.x - piece_.anchorX;
    }
    /// A tile repeated along x, its pivot's height on `y`.
    void alongX(TerrainTile which, float y, const TerrainRect& within, const Shade& shade) {
        const TerrainFrame& f = tile(which);
        mesh_.lay({f, gridX(f), placed(f, {0, y}).y, true, false, within, 0, shade});
    }
    /// One tile with its pivot on `point`.
    void single(TerrainTile which, Vec2 point, const TerrainRect& within, const Shade& shade) {
        const TerrainFrame& f = tile(which);
        const Vec2 at = placed(f, point);
        mesh_.lay({f, at.x, at.y, false, false, within, 0, shade});
    }

    const TerrainPiece& piece_;
    const TerrainTiles& tiles_;
    MeshBuilder& mesh_;
    TerrainRect r_;
    float floor_;
};
}  // namespace

float terrainShade(float depth) {
    const float t = std::clamp(depth / kShadeDepth, 0.0f, 1.0f);
    return 1.0f - (1.0f - kDeepShade) * t * t * (3.0f - 2.0f * t);
}

std::optional<std::array<int, kTerrainTileTags.size()>> terrainTileFrames(
    const SpriteSheet& sheet, std::vector<std::string>& faults) {
    std::array<int, kTerrainTileTags.size()> frames{};
    bool complete = true;
    for (std::size_t i = 0; i < kTerrainTileTags.size(); ++i) {
        const SheetTag* tag = sheet.tag(kTerrainTileTags[i]);
        if (tag == nullptr || tag->from < 0 || tag->from >= static_cast<int>(sheet.frames.size())) {
            faults.push_back("the sheet has no tile \"" + std::string(kTerrainTileTags[i]) +
                             "\" (expected a tag of that name)");
            complete = false;
            continue;
        }
        frames[i] = tag->from;
    }
    if (!complete) return std::nullopt;
    return frames;
}

std::vector<TerrainQuad> terrainQuads(const TerrainPiece& piece, const TerrainTiles& tiles,
                                      const TerrainRect& view) {
    std::vector<TerrainQuad> out;
    if (!std::isfinite(view.left) || !std::isfinite(view.bottom) || !std::isfinite(view.right) ||
        !std::isfinite(view.top))
        return out;
    for (const TerrainFrame& f : tiles)
        if (!(f.size.x > 0) || !(f.size.y > 0)) return out;
    MeshBuilder mesh(view, out);
    PieceLayout layout(piece, tiles, mesh);
    const TerrainRect near = layout.reach();
    if (view.right <= near.left || view.left >= near.right || view.top <= near.bottom ||
        view.bottom >= near.top)
        return out;
    layout.fill();
    layout.cliffs();
    if (piece.floating) layout.underside();
    layout.top();
    return out;
}

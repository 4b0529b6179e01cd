#pragma once
// The quads of one terrain piece (TerrainRenderer): its rectangle covered with the tiles of a
// terrain sheet at their own size, repeated and cropped but never stretched, and only where the
// view sees them. Pure geometry, so the rules can be checked without drawing.
//
// A terrain sheet names its tiles by tag; each tag's first frame is the tile, and its pivot is
// the point that lands on the piece's outline:
//   "top"        repeats along x; pivot y on the top edge (tufts rise above it)
//   "capLeft"    pivot on the top-left corner; drawn over the end of "top"; "capRight" likewise
//   "body"       repeats both ways from the top-left corner; the fill
//   "sideLeft"   repeats down from the top; pivot x on the left edge; "sideRight" likewise
//   "under"      repeats along x; pivot y on the bottom edge (rocks hang below); floating only
//   "underLeft"  pivot on the bottom-left corner; "under" stops two thirds of its width in, so
//                its own rock covers that end; "underRight" likewise

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Types.hpp"

struct SpriteSheet;

enum class TerrainTile {
    Top,
    CapLeft,
    CapRight,
    Body,
    SideLeft,
    SideRight,
    Under,
    UnderLeft,
    UnderRight
};

/// The tags of a terrain sheet, in TerrainTile order.
inline constexpr std::array<std::string_view, 9> kTerrainTileTags{
    "top",       "capLeft", "capRight",  "body",      "sideLeft",
    "sideRight", "under",   "underLeft", "underRight"};

/// One tile as the mesh lays it.
struct TerrainFrame {
    Vec2 size;   // world units
    Vec2 pivot;  // 0..1 from the frame's bottom-left
    Vec2 uvMin;  // texture coordinates of the frame's top-left corner
    Vec2 uvMax;  // and of its bottom-right corner
};
using TerrainTiles = std::array<TerrainFrame, kTerrainTileTags.size()>;

/// The frame index of every tile of a terrain sheet, or nothing with one fault per tag missing.
std::optional<std::array<int, kTerrainTileTags.size()>> terrainTileFrames(
    const SpriteSheet& sheet, std::vector<std::string>& faults);

/// An axis-aligned rectangle in the piece's own frame: origin at its centre, world units.
struct TerrainRect {
    float left = 0, bottom = 0, right = 0, top = 0;
};

struct TerrainPiece {
    Vec2 size;  // world units
    bool floating = false;
    float anchorX = 0;  // world x of the piece's centre: tiles line up on world x
};

struct TerrainQuad {
    TerrainRect at;     // the piece's frame
    Vec2 uvMin, uvMax;  // texture coordinates at (left, top) and (right, bottom)
    float shade = 1;    // multiplies the colour
};

/// The piece's quads in drawing order, cut to `view` (in the piece's frame): none when it lies
/// wholly outside. A layer that would take more than kMaxTerrainQuads is drawn as one quad
/// instead, the piece then being too small on screen for its texture to show.
std::vector<TerrainQuad> terrainQuads(const TerrainPiece& piece, const TerrainTiles& tiles,
                                      const TerrainRect& view);

inline constexpr std::size_t kMaxTerrainQuads = 16384;

/// How much the fill and the cliff faces keep of their colour `depth` world units below the
/// top: 1 at the top, falling smoothly to kDeepShade at kShadeDepth and below.
float terrainShade(float depth);

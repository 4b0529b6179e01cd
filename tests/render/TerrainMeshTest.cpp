// How a terrain piece is laid out in quads: the tiles keep their own size, repeat on the
// world's grid, darken with depth and stay inside what the camera sees.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/render/TerrainMesh.hpp"

namespace {
// The shapes of the shipped sheets' tiles (64 pixels a unit), each given its own column of the
// texture so a quad tells which tile it was cut from.
TerrainTiles tiles() {
    // Indexed by the tile's enum value, as `frame` does, so sizes, pivots and the columns below
    // must stay in the same order. Sizes are in world units, pivots in fractions of the tile.
    const Vec2 sizes[] = {{8, 0.875f}, {1, 1.125f}, {1, 1.125f},   {4, 4},       {0.625f, 4},
                          {0.625f, 4}, {4, 0.75f},  {1.5f, 0.75f}, {1.5f, 0.75f}};
    const Vec2 pivots[] = {{0, 0.75f}, {0.1875f, 0.8f}, {0.8125f, 0.8f}, {0, 1},     {0, 1},
                           {1, 1},     {0, 0.625f},     {0, 0.625f},     {1, 0.625f}};
    TerrainTiles out;
    // Columns start every 0.1 but are only 0.08 wide, so the u range of one tile never touches the
    // next one's.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = {sizes[i],
                  pivots[i],
                  {0.1f * static_cast<float>(i), 0.2f},
                  {0.1f * static_cast<float>(i) + 0.08f, 0.7f}};
    return out;
}

TerrainTile tileOf(const TerrainQuad& q) {
    // A quad cut partway into its tile still lands in the right column: u = 0.34 gives 3.4, hence
    // tile 3. The small addition keeps a column's exact start, such as 0.3, from rounding down
    // into tile 2.
    return static_cast<TerrainTile>(static_cast<int>(std::floor(q.uvMin.x / 0.1f + 1e-3f)));
}

const TerrainFrame& frame(TerrainTile t) {
    // Built once and kept for the whole run, so the returned reference stays valid after the call.
    static const TerrainTiles all = tiles();
    return all[static_cast<std::size_t>(t)];
}

float width(const TerrainRect& r) {
    return r.right - r.left;
}
float height(const TerrainRect& r) {
    return r.top - r.bottom;
}

// Everything the camera might see of a piece centred at the origin.
constexpr TerrainRect kWideView{-100, -100, 100, 100};

// The view is in the piece's own coordinates, with the piece centred at the origin; the last
// number in `piece` is the world x of that centre, which sets where the tiles' grid falls.
struct PieceCase {
    const char* name;
    TerrainPiece piece;
    TerrainRect view;
};

class EveryPiece : public ::testing::TestWithParam<PieceCase> {};
}  // namespace

TEST_P(EveryPiece, KeepsEveryTileAtItsOwnScale) {
    const PieceCase& c = GetParam();
    const std::vector<TerrainQuad> quads = terrainQuads(c.piece, tiles(), c.view);
    ASSERT_FALSE(quads.empty());
    for (const TerrainQuad& q : quads) {
        const TerrainFrame& f = frame(tileOf(q));
        // Texture per world unit, across and down, is the tile's own.
        EXPECT_NEAR((q.uvMax.x - q.uvMin.x) / width(q.at), (f.uvMax.x - f.uvMin.x) / f.size.x,
                    1e-3f);
        // Comparing ratios lets cut quads pass too: a tile 4 high spanning 0.5 of the texture has
        // 0.125 a unit, so a strip 0.2 high must span 0.025.
        EXPECT_NEAR((q.uvMax.y - q.uvMin.y) / height(q.at), (f.uvMax.y - f.uvMin.y) / f.size.y,
                    1e-3f);
        // And the quad never leaves what the camera sees.
        EXPECT_GE(q.at.left, c.view.left - 1e-4f);
        EXPECT_LE(q.at.right, c.view.right + 1e-4f);
        EXPECT_GE(q.at.bottom, c.view.bottom - 1e-4f);
        EXPECT_LE(q.at.top, c.view.top + 1e-4f);
    }
}

TEST_P(EveryPiece, FillsItsRectangleExactlyOnceWithTheFill) {
    const PieceCase& c = GetParam();
    const TerrainRect r{-c.piece.size.x / 2, -c.piece.size.y / 2, c.piece.size.x / 2,
                        c.piece.size.y / 2};
    // The part of the piece in view. For groundSeenInPart that is x -3.3..9.7 and y -1.2..2, so
    // the fill must add up to 13 x 3.2 = 41.6. Each case's view has to overlap its piece for this
    // to hold.
    const TerrainRect seen{std::max(r.left, c.view.left), std::max(r.bottom, c.view.bottom),
                           std::min(r.right, c.view.right), std::min(r.top, c.view.top)};
    float area = 0;
    for (const TerrainQuad& q : terrainQuads(c.piece, tiles(), c.view))
        if (tileOf(q) == TerrainTile::Body) {
            // A gap makes the sum too small and an overlap makes it too large.
            area += width(q.at) * height(q.at);
            EXPECT_GE(q.at.left, r.left - 1e-4f);
            EXPECT_LE(q.at.right, r.right + 1e-4f);
        }
    EXPECT_NEAR(area, width(seen) * height(seen), 1e-2f);
}

// The name ends up in the test's name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Terrain, EveryPiece,
    ::testing::Values(PieceCase{"longGround", {{50, 4}, false, 5}, kWideView},
                      PieceCase{"groundSeenInPart", {{50, 4}, false, 5}, {-3.3f, -1.2f, 9.7f, 6}},
                      PieceCase{"narrowStep", {{1, 1.5f}, false, 34}, kWideView},
                      PieceCase{"thinStone", {{3.5f, 0.3f}, true, 8.25f}, kWideView},
                      PieceCase{"ledge", {{4, 0.5f}, true, 42}, kWideView},
                      PieceCase{"tallSummit", {{17.5f, 9}, false, 49.75f}, {-12, -2, 3, 8}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TerrainMesh, GroundHasATopCliffFacesAndCornersButHangsNothing) {
    const std::vector<TerrainQuad> quads = terrainQuads({{12, 4}, false, 0}, tiles(), kWideView);
    float topLength = 0;
    // Index 0 counts the left side, 1 the right.
    int sides[2] = {0, 0}, caps[2] = {0, 0}, under = 0;
    for (const TerrainQuad& q : quads) {
        switch (tileOf(q)) {
            case TerrainTile::Top:
                topLength += width(q.at);
                EXPECT_GE(q.at.bottom, -2.0f) << "ground ends at its bottom";
                break;
            case TerrainTile::SideLeft:
                ++sides[0];
                EXPECT_FLOAT_EQ(q.at.left, -6.0f);
                break;
            case TerrainTile::SideRight:
                ++sides[1];
                EXPECT_FLOAT_EQ(q.at.right, 6.0f);
                break;
            case TerrainTile::CapLeft:
                ++caps[0];
                // Strictly beyond the edge at -6: a cap flush with the cliff face would fail.
                EXPECT_LT(q.at.left, -6.0f) << "the lip turns over the edge";
                break;
            case TerrainTile::CapRight:
                ++caps[1];
                EXPECT_GT(q.at.right, 6.0f);
                break;
            case TerrainTile::Under:
            case TerrainTile::UnderLeft:
            case TerrainTile::UnderRight:
                ++under;
                break;
            case TerrainTile::Body:
                break;
        }
    }
    EXPECT_FLOAT_EQ(topLength, 12.0f);
    // Only presence is asked of the faces, as each is split into several quads for shading; a cap
    // comes exactly once a side.
    EXPECT_GT(sides[0], 0);
    EXPECT_GT(sides[1], 0);
    EXPECT_EQ(caps[0], 1);
    EXPECT_EQ(caps[1], 1);
    EXPECT_EQ(under, 0);
}

TEST(TerrainMesh, AFloatingLedgeHangsRocksBelowItsBottom) {
    float lowest = 0;
    int ends = 0;
    for (const TerrainQuad& q : terrainQuads({{4, 0.5f}, true, 0}, tiles(), kWideView)) {
        const TerrainTile t = tileOf(q);
        if (t == TerrainTile::Under || t == TerrainTile::UnderLeft || t == TerrainTile::UnderRight)
            lowest = std::min(lowest, q.at.bottom);
        if (t == TerrainTile::UnderLeft || t == TerrainTile::UnderRight) ++ends;
    }
    // The bottom is at -0.25, and a hanging tile 0.75 high has its pivot 0.625 of the way up, so
    // 0.46875 of it reaches below: -0.71875.
    EXPECT_NEAR(lowest, -0.25f - 0.75f * 0.625f, 1e-4f);
    EXPECT_EQ(ends, 2);
}

TEST(TerrainMesh, TouchingPiecesContinueTheirTexture) {
    // Two pieces meeting at world x = 1, which is no tile boundary (tiles start on multiples
    // of their width): the fill and the top carry on across the join.
    const TerrainPiece west{{10, 4}, false, -4}, east{{10, 4}, false, 6};
    for (const TerrainTile t : {TerrainTile::Body, TerrainTile::Top}) {
        // No texture coordinate here is negative, so -1 left in place means no quad touched the
        // join.
        float westU = -1, eastU = -1;
        // Quads are placed relative to their piece: the join at world x = 1 is x = 5 for the west
        // piece and x = -5 for the east one.
        for (const TerrainQuad& q : terrainQuads(west, tiles(), kWideView))
            if (tileOf(q) == t && std::fabs(q.at.right - 5) < 1e-4f) westU = q.uvMax.x;
        for (const TerrainQuad& q : terrainQuads(east, tiles(), kWideView))
            if (tileOf(q) == t && std::fabs(q.at.left + 5) < 1e-4f) eastU = q.uvMin.x;
        const TerrainFrame& f = frame(t);
        // World x = 1 lies one unit into a tile that starts at 0. For a tile 4 wide whose column
        // starts at 0.3, that is 0.3 + 0.08 * 1 / 4 = 0.32. At a tile boundary the two sides would
        // differ, one reading the column's end and the other its start.
        const float expected =
            f.uvMin.x + (f.uvMax.x - f.uvMin.x) * std::fmod(1.0f, f.size.x) / f.size.x;
        EXPECT_NEAR(westU, expected, 1e-4f);
        EXPECT_NEAR(eastU, expected, 1e-4f);
    }
}

TEST(TerrainMesh, TheFillAndCliffsDarkenWithDepthAndTheTopStaysLit) {
    for (const TerrainQuad& q : terrainQuads({{12, 6}, false, 0}, tiles(), kWideView)) {
        const TerrainTile t = tileOf(q);
        if (t == TerrainTile::Body || t == TerrainTile::SideLeft || t == TerrainTile::SideRight) {
            // One shade a quad, of its middle; quads thin enough for the steps not to show
            // while the shade still changes.
            EXPECT_FLOAT_EQ(q.shade, terrainShade(3 - (q.at.top + q.at.bottom) / 2));
            // The piece's top is at y = 3, so y > 0 means a depth under 3, where the shade still
            // changes. Further down it is constant and quads may be taller.
            if (q.at.top > 0) {
                EXPECT_LE(height(q.at), 0.2f + 1e-4f);
            }
        } else {
            EXPECT_FLOAT_EQ(q.shade, 1.0f);
        }
    }
    EXPECT_FLOAT_EQ(terrainShade(0), 1.0f);
    EXPECT_LT(terrainShade(3), 0.6f);
    // The shade has levelled off by depth 3.
    EXPECT_FLOAT_EQ(terrainShade(3), terrainShade(30));
}

TEST(TerrainMesh, APieceOutOfSightDrawsNothing) {
    const TerrainPiece ground{{12, 4}, false, 0};
    // Both views lie well clear of the piece, which spans x -6..6 and y -2..2, so tiles
    // overhanging its edges stay out of sight too.
    const TerrainRect farRight{40, -5, 60, 5}, farBelow{-10, -60, 10, -40};
    EXPECT_TRUE(terrainQuads(ground, tiles(), farRight).empty());
    EXPECT_TRUE(terrainQuads(ground, tiles(), farBelow).empty());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Comparisons with NaN are false, so a view with such an edge must end up as an empty list by
    // another route than an ordinary overlap test failing.
    EXPECT_TRUE(terrainQuads(ground, tiles(), {nan, -5, 5, 5}).empty());
}

TEST(TerrainMesh, AViewOfEverythingCostsABoundedNumberOfQuads) {
    const TerrainPiece huge{{10000, 10000}, true, 0};
    // The view is larger than the piece, so clipping cannot lower the count; with tiles 4 by 4,
    // the fill alone would take 2500 x 2500 quads.
    const std::vector<TerrainQuad> quads = terrainQuads(huge, tiles(), {-1e7f, -1e7f, 1e7f, 1e7f});
    EXPECT_FALSE(quads.empty());
    // The limit applies to each kind of tile, hence the product.
    EXPECT_LE(quads.size(), kTerrainTileTags.size() * kMaxTerrainQuads);
}

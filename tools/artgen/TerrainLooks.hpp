// The five level looks of the terrain: what lies on top, the colours of the ground beneath
// and how much of each detail. Colours follow each level's sky and backdrops (Scenery.cpp).
#pragma once

#include <cstdint>

#include "Raster.hpp"

namespace artgen {

enum class TopKind { Grass, NightGrass, PackedEarth, Snow, FrostMoss };

struct TerrainLook {
    const char* name;
    TopKind top;
    uint32_t seed;
    Colour topLight, topMid, topDark;  // the top layer: lit rim, body, shaded underside
    Colour soilLight, soil, soilDark;  // the fill
    Colour stone, stoneDark;           // stones in the fill, rocks under ledges
    Colour cliff, cliffDark;           // cliff faces
    Colour accent, accent2;            // flowers, pebbles' grass, icicles, frost
    float topThickness;                // pixels of top layer under the surface
    float drips;                       // pixels the top layer's lower edge hangs down in places
    float mound;                       // pixels drifts, cushions and bumps rise above the surface
    float lipDepth;                    // pixels the top layer hangs down a cliff face
    float detailDensity;               // blades, pebbles ... per pixel of length
    float flowerDensity;
    float strata;       // 0..1: how strongly rock layers show in the fill
    int stones, roots;  // per fill tile
    bool icicles;       // under floating ledges
};

// clang-format off
inline const TerrainLook kTerrainLooks[] = {
    {.name = "dawnForest", .top = TopKind::Grass, .seed = 200,
     .topLight = hex(0x9ad45e), .topMid = hex(0x5f9a38), .topDark = hex(0x3c6a28),
     .soilLight = hex(0x6a4a30), .soil = hex(0x4a3324), .soilDark = hex(0x36251a),
     .stone = hex(0x8c7a64), .stoneDark = hex(0x5e4e3e), .cliff = hex(0x3a281c), .cliffDark = hex(0x1e140d),
     .accent = hex(0xffd860), .accent2 = hex(0xff9aa8),
     .topThickness = 16, .drips = 7, .mound = 1.5f, .lipDepth = 30, .detailDensity = 0.55f,
     .flowerDensity = 0.04f, .strata = 0, .stones = 16, .roots = 5, .icicles = false},
    {.name = "plainNight", .top = TopKind::NightGrass, .seed = 210,
     .topLight = hex(0x8aa48c), .topMid = hex(0x3d5a3a), .topDark = hex(0x263a28),
     .soilLight = hex(0x3a3046), .soil = hex(0x2a2233), .soilDark = hex(0x1d1724),
     .stone = hex(0x5e566c), .stoneDark = hex(0x3e374a), .cliff = hex(0x211a29), .cliffDark = hex(0x0f0b14),
     .accent = hex(0xc8d4ff), .accent2 = hex(0xe8e0c0),
     .topThickness = 13, .drips = 5, .mound = 1, .lipDepth = 26, .detailDensity = 0.4f,
     .flowerDensity = 0.015f, .strata = 0, .stones = 12, .roots = 2, .icicles = false},
    {.name = "villageDusk", .top = TopKind::PackedEarth, .seed = 220,
     .topLight = hex(0xc89a62), .topMid = hex(0x8a5a32), .topDark = hex(0x66401f),
     .soilLight = hex(0x5e3c2a), .soil = hex(0x4b3022), .soilDark = hex(0x342016),
     .stone = hex(0x9e8066), .stoneDark = hex(0x6a4e3a), .cliff = hex(0x3a2418), .cliffDark = hex(0x1f120b),
     .accent = hex(0x7a8a3a), .accent2 = hex(0xffb04a),
     .topThickness = 11, .drips = 3, .mound = 2, .lipDepth = 18, .detailDensity = 0.3f,
     .flowerDensity = 0, .strata = 0.25f, .stones = 18, .roots = 0, .icicles = false},
    {.name = "ascent", .top = TopKind::Snow, .seed = 230,
     .topLight = hex(0xffffff), .topMid = hex(0xe6eefa), .topDark = hex(0xa8b8d8),
     .soilLight = hex(0x4c4560), .soil = hex(0x3b3447), .soilDark = hex(0x2a2434),
     .stone = hex(0x6e6688), .stoneDark = hex(0x4a4360), .cliff = hex(0x2e2838), .cliffDark = hex(0x17131e),
     .accent = hex(0xd4ecff), .accent2 = hex(0xffffff),
     .topThickness = 15, .drips = 3, .mound = 5, .lipDepth = 14, .detailDensity = 0.08f,
     .flowerDensity = 0, .strata = 0.6f, .stones = 10, .roots = 0, .icicles = true},
    {.name = "wolfMoonlit", .top = TopKind::FrostMoss, .seed = 240,
     .topLight = hex(0xd0e4f2), .topMid = hex(0x4f6b7a), .topDark = hex(0x32485a),
     .soilLight = hex(0x26304a), .soil = hex(0x1b2230), .soilDark = hex(0x111722),
     .stone = hex(0x46566e), .stoneDark = hex(0x2e3a4e), .cliff = hex(0x151b28), .cliffDark = hex(0x090d15),
     .accent = hex(0xeef8ff), .accent2 = hex(0xbfd8ff),
     .topThickness = 13, .drips = 4, .mound = 4, .lipDepth = 24, .detailDensity = 0.5f,
     .flowerDensity = 0, .strata = 0.15f, .stones = 12, .roots = 3, .icicles = true},
};
// clang-format on

}  // namespace artgen

// Skies, three parallax layers per level, standalone trees and the ground tiles. Parallax
// strips tile horizontally: every shape is periodic over the strip's width.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "Noise.hpp"
#include "PoseMath.hpp"
#include "Sheets.hpp"

namespace artgen {
namespace {

// The width is also the repeat period of ridge() and features(). It must stay a multiple of 4, the
// ridge's sampling step, so that the last sample lands exactly on the right edge: 512 / 4 = 128
// steps.
constexpr int kStripWidth = 512, kStripHeight = 256;
// A chapter's picture: 16:9 like the screen, and small, since a phone downloads all five.
constexpr int kChapterWidth = 256, kChapterHeight = 144;

// Mountain is a property of the far ridge rather than a planted shape: the sheet builders test for
// it, draw a higher jagged ridge and skip features() for that layer.
enum class Feature { Broadleaf, Acacia, Hut, Pine, Mountain };

// The name becomes the tag in the sky and chapter sheets and the suffix of the backdrop's file
// name. skyBottom is also the haze colour the silhouettes fade towards.
struct LevelLook {
    const char* name;
    Colour skyTop, skyMiddle, skyBottom;
    Colour far, mid, near;
    Feature farShape, midShape, nearShape;
};

// Row order matters: seeds advance by 10 per row, so inserting or moving a level gives different
// hills and trees to the rows after it.
const LevelLook kLevels[] = {
    {"dawnForest", hex(0x35558a), hex(0xe89a6a), hex(0xffdca2), hex(0x9a84a8), hex(0x4f5a7a),
     hex(0x1c2830), Feature::Broadleaf, Feature::Broadleaf, Feature::Broadleaf},
    {"plainNight", hex(0x05081a), hex(0x161e40), hex(0x3a3052), hex(0x252c4c), hex(0x161b32),
     hex(0x090b16), Feature::Acacia, Feature::Acacia, Feature::Acacia},
    {"villageDusk", hex(0x281c48), hex(0xc44e4a), hex(0xffa45e), hex(0x74405e), hex(0x432646),
     hex(0x1c1020), Feature::Broadleaf, Feature::Hut, Feature::Hut},
    {"ascent", hex(0x3f7fc4), hex(0xa6cde8), hex(0xfff0d0), hex(0x8c9cc0), hex(0x6c82a4),
     hex(0x283248), Feature::Mountain, Feature::Pine, Feature::Pine},
    {"wolfMoonlit", hex(0x08122c), hex(0x223e68), hex(0x5a78a0), hex(0x34507a), hex(0x1a2a46),
     hex(0x0b1222), Feature::Mountain, Feature::Pine, Feature::Pine},
};

// The crown comes from the caller's generator, so an equal seed gives an equal tree. Crown circles
// reach at most (0.22 + 0.2) h = 0.42 h to either side of the trunk.
void broadleaf(Painter& p, Pt base, float h, Colour trunk, Colour crown, Random& rng) {
    p.capsule(base, base + Pt{0, h * 0.6f}, h * 0.05f, h * 0.035f, trunk);
    p.stroke({base + Pt{0, h * 0.45f}, base + Pt{h * 0.16f, h * 0.62f}}, h * 0.03f, trunk);
    for (int i = 0; i < 6; ++i)
        p.circle(base + Pt{rng.range(-0.22f, 0.22f) * h, h * rng.range(0.62f, 0.85f)},
                 h * rng.range(0.14f, 0.2f), i % 2 ? crown : shade(crown, 1.08f));
}

void pine(Painter& p, Pt base, float h, Colour c) {
    p.rect(base + Pt{-h * 0.03f, 0}, base + Pt{h * 0.03f, h * 0.2f}, c);
    // Tiers start 0.2 h apart but are 0.36 h tall, so each overlaps the one below and no gap
    // shows. The last starts at 0.72 h, which puts the tip at 1.08 h.
    for (int tier = 0; tier < 4; ++tier) {
        const float y = h * (0.12f + 0.2f * float(tier)), w = h * (0.3f - 0.06f * float(tier));
        p.polygon({base + Pt{-w, y}, base + Pt{w, y}, base + Pt{0, y + h * 0.36f}}, c);
    }
}

// Both strokes pass through or start at the fork (0.05 h, 0.5 h), and their upper ends lie inside
// the main crown ellipse, so the crown has to be drawn after them.
void acacia(Painter& p, Pt base, float h, Colour c, Colour crown) {
    p.stroke({base, base + Pt{h * 0.05f, h * 0.5f}, base + Pt{-h * 0.2f, h * 0.78f}}, h * 0.04f, c);
    p.stroke({base + Pt{h * 0.05f, h * 0.5f}, base + Pt{h * 0.25f, h * 0.8f}}, h * 0.035f, c);
    p.ellipse(base + Pt{0, h * 0.84f}, h * 0.4f, h * 0.08f, crown);
    p.ellipse(base + Pt{-h * 0.12f, h * 0.89f}, h * 0.22f, h * 0.07f, crown);
}

void hut(Painter& p, Pt base, float h, Colour c, Colour window) {
    p.rect(base + Pt{-h * 0.45f, 0}, base + Pt{h * 0.45f, h * 0.5f}, c);
    p.polygon({base + Pt{-h * 0.65f, h * 0.45f}, base + Pt{h * 0.65f, h * 0.45f},
               base + Pt{0, h * 1.05f}},
              c);
    p.stroke({base + Pt{-h * 0.1f, h}, base + Pt{-h * 0.2f, h * 1.2f}}, h * 0.03f, c);
    // Drawn last, since the wall has the same base and would cover it.
    p.roundRect(base + Pt{-h * 0.1f, 0}, base + Pt{h * 0.1f, h * 0.3f}, h * 0.05f, window);
}

/// A tiling height profile: integer frequencies over the strip keep both ends equal.
void ridge(Painter& p, float base, float amplitude, Colour c, uint32_t seed, bool jagged) {
    Random rng(seed);
    float phase[5], amp[5];
    // Phase and amplitude are drawn alternately from one generator; changing the order or number
    // of draws reshapes every ridge for the same seed.
    for (int k = 0; k < 5; ++k) phase[k] = rng.range(0, kTau), amp[k] = rng.range(0.4f, 1.0f);
    Path poly{{0, 0}};
    // The end is inclusive: at x = 512 each wave has run k + 1 whole turns, so the height equals
    // the one at x = 0.
    for (int x = 0; x <= kStripWidth; x += 4) {
        float h = 0;
        for (int k = 0; k < 5; ++k) {
            const float s = std::sin(kTau * float(k + 1) * float(x) / kStripWidth + phase[k]);
            // The jagged form 1 - 2|s| also spans -1..1 but has a sharp peak wherever the sine
            // crosses zero. Dividing by k + 1 bounds the sum by 1 + 1/2 + 1/3 + 1/4 + 1/5, about
            // 2.28, so a ridge with base 30 and amplitude 8 never dips below about 11.7.
            h += amp[k] * (jagged ? 1.0f - std::abs(s) * 2.0f : s) / float(k + 1);
        }
        poly.push_back({float(x), base + amplitude * h});
    }
    poly.push_back({kStripWidth, 0});
    p.polygon(poly, c);
}

// Splits the strip into `count` equal slots and plants one shape in each, which avoids both clumps
// and wide gaps. `light` is used by huts alone.
void features(Painter& p, Feature f, int count, float height, float ground, Colour c, Colour light,
              uint32_t seed) {
    Random rng(seed);
    for (int i = 0; i < count; ++i) {
        // The jitter stays within 10 to 90 % of the slot, so neighbours keep at least a fifth of a
        // slot between them: with 7 shapes a slot is about 73 pixels and the least distance about
        // 14.6.
        const float x = (float(i) + rng.range(0.1f, 0.9f)) * kStripWidth / float(count);
        const float h = height * rng.range(0.75f, 1.15f);
        const uint32_t treeSeed = seed * 31 + uint32_t(i);
        // Each shape is drawn three times, one strip width apart, so whatever hangs over one edge
        // comes in at the other.
        for (float wrap : {-float(kStripWidth), 0.0f, float(kStripWidth)}) {
            const Pt base{x + wrap, ground};
            // Restarted for every copy: a generator shared by the three would give them different
            // crowns, and a tree cut by the edge would not match its other half.
            Random shape(treeSeed);
            switch (f) {
                case Feature::Broadleaf:
                    broadleaf(p, base, h, c, c, shape);
                    break;
                case Feature::Acacia:
                    acacia(p, base, h, c, c);
                    break;
                case Feature::Hut:
                    hut(p, base, h * 0.55f, c, light);
                    break;
                case Feature::Pine:
                case Feature::Mountain:
                    pine(p, base, h, c);
                    break;
            }
        }
    }
}

Sheet skySheet() {
    Sheet sheet("sky", 64);
    FrameStyle frame;
    // The colour depends on height alone, so a narrow frame is enough.
    frame.width = 32, frame.height = 256;
    frame.pivot = {0.5f, 0.5f};
    frame.tilesX = true;
    for (const LevelLook& l : kLevels)
        sheet.animation(l.name, 1, frame, [&l](Painter& p, int, int, float) {
            // In canvas pixels, 256 * 4 = 1024; it has to follow frame.height.
            const float h = 256 * kSuper;
            p.canvas().fillShader([&l, h](float, float y) {
                const float t = 1 - y / h;  // 0 at the horizon, 1 overhead
                // Both branches give skyMiddle at t = 0.4, and the ease is flat there, so no band
                // shows at the join. At t = 0.2 the ease of 0.5 is 0.5, halfway from bottom to
                // middle colour.
                return t < 0.4f ? mix(l.skyBottom, l.skyMiddle, ease(t / 0.4f))
                                : mix(l.skyMiddle, l.skyTop, ease((t - 0.4f) / 0.6f));
            });
        });
    return sheet;
}

/// Air between the layers: above its foot (`ground` frame pixels up, where the levels put the
/// ground line) a silhouette fades towards the horizon's colour, more so the farther it is;
/// below, it falls into shadow within `drop` pixels, so a pit in the ground shows depth rather
/// than a bright gap. A faint dapple, periodic like the strip, keeps the flat colour alive.
void mist(Painter& p, const LevelLook& l, float strength, float ground, float drop, uint32_t seed) {
    // These are the strip's own canvas dimensions, so this suits only a canvas of one full strip.
    const float h = float(kStripHeight * kSuper), w = float(kStripWidth * kSuper);
    p.canvas().recolour([&](Colour c, float x, float y) {
        const float height = (h - y) / kSuper;  // frame pixels above the bottom
        // Full strength at the foot, gone 110 pixels above it. For the far layer (0.35, foot at
        // 84) haze is 0.175 at height 139 and zero from 194 up.
        const float haze = strength * std::clamp(1.0f - (height - ground) / 110.0f, 0.0f, 1.0f);
        const float below = ease(std::clamp((ground - height) / drop, 0.0f, 1.0f));
        const float dapple = tileNoise(x, y, w, h, 16, 8, 2, seed);
        // Going below the foot, haze gives way to darkness: at full depth none is left and
        // brightness is scaled by a further 0.4.
        return shade(mix(c, l.skyBottom, haze * (1 - below)),
                     (0.96f + 0.08f * dapple) * (1 - 0.6f * below));
    });
}

// Uses seed to seed + 8, which is why callers step by 10 per level. In each layer mist() comes
// last, because it recolours only what is already drawn.
Sheet backdropSheet(const LevelLook& l, uint32_t seed) {
    Sheet sheet(std::string("backdrop_") + l.name);
    FrameStyle frame;
    frame.width = kStripWidth, frame.height = kStripHeight;
    frame.tilesX = true;
    const Colour warmWindow = hex(0xffb04a);
    sheet.animation("far", 1, frame, [&](Painter& p, int, int, float) {
        const bool mountains = l.farShape == Feature::Mountain;
        ridge(p, mountains ? 150 : 90, mountains ? 55 : 30, l.far, seed, mountains);
        if (!mountains) features(p, l.farShape, 14, 90, 80, l.far, l.far, seed + 1);
        mist(p, l, 0.35f, 84, 44, seed + 6);
    });
    sheet.animation("mid", 1, frame, [&](Painter& p, int, int, float) {
        ridge(p, 60, 14, l.mid, seed + 2, false);
        // The feet stand at a fixed height while the ridge rolls; sharing the ridge's colour lets
        // trunks merge into it.
        features(p, l.midShape, 7, 120, 50, l.mid, shade(warmWindow, 0.8f), seed + 3);
        mist(p, l, 0.18f, 48, 30, seed + 7);
    });
    sheet.animation("near", 1, frame, [&](Painter& p, int, int, float) {
        ridge(p, 30, 8, l.near, seed + 4, false);
        features(p, l.nearShape, 3, 210, 20, l.near, warmWindow, seed + 5);
        mist(p, l, 0.06f, 24, 20, seed + 8);
    });
    return sheet;
}

/// The level in one small picture for the menu's chapters: its sky with its three silhouette
/// layers at half size, each farther one lost a little more in the horizon's haze, as the
/// parallax shows them.
Sheet chapterSheet(uint32_t seed) {
    Sheet sheet("chapters");
    FrameStyle frame;
    frame.width = kChapterWidth, frame.height = kChapterHeight;
    frame.pivot = {0.5f, 0.5f};
    for (const LevelLook& l : kLevels) {
        // Stepped before use, so the first level gets start + 10, as in writeScenerySheets().
        seed += 10;
        sheet.animation(l.name, 1, frame, [&l, seed](Painter& p, int, int, float) {
            const float h = kChapterHeight * kSuper;
            p.canvas().fillShader([&l, h](float, float y) {
                const float t = 1 - y / h;
                return t < 0.35f ? mix(l.skyBottom, l.skyMiddle, ease(t / 0.35f))
                                 : mix(l.skyMiddle, l.skyTop, ease((t - 0.35f) / 0.65f));
            });
            // Halves the 512 x 256 strip to 256 x 128, exactly the picture's width. The sky is
            // filled in canvas pixels and is not affected.
            p.scale(0.5f, 0.5f);
            const bool mountains = l.farShape == Feature::Mountain;
            // Haze is mixed into the flat colours here, since mist() would recolour the sky
            // already on this canvas as well.
            const Colour far = mix(l.far, l.skyBottom, 0.35f), mid = mix(l.mid, l.skyBottom, 0.15f);
            // The shape arguments and seed offsets from here on repeat those of backdropSheet();
            // change both together or the picture stops matching its level.
            ridge(p, mountains ? 150 : 90, mountains ? 55 : 30, far, seed, mountains);
            if (!mountains) features(p, l.farShape, 14, 90, 80, far, far, seed + 1);
            ridge(p, 60, 14, mid, seed + 2, false);
            const Colour window = hex(0xffb04a);
            features(p, l.midShape, 7, 120, 50, mid, shade(window, 0.8f), seed + 3);
            ridge(p, 30, 8, l.near, seed + 4, false);
            features(p, l.nearShape, 3, 210, 20, l.near, window, seed + 5);
        });
    }
    return sheet;
}

Sheet treeSheet() {
    Sheet sheet("tree");
    FrameStyle frame;
    frame.width = 192, frame.height = 256;
    frame.outline = 1.5f;
    frame.outlineColour = hex(0x10140e);
    const Colour trunk = hex(0x3a2a20), leaves = hex(0x2c4a2c);
    sheet.animation("broadleaf", 1, frame, [&](Painter& p, int, int, float) {
        Random rng(21);
        broadleaf(p, {96, 2}, 250, trunk, leaves, rng);
    });
    sheet.animation("pine", 1, frame, [&](Painter& p, int, int, float) {
        pine(p, {96, 2}, 250, leaves);
    });
    sheet.animation("acacia", 1, frame, [&](Painter& p, int, int, float) {
        // Lower than the others because the crown is broad: 0.4 * 180 = 72 pixels each side fits
        // the 96 available, while a height of 250 would need 100.
        acacia(p, {96, 2}, 180, trunk, hex(0x4a5a2a));
    });
    return sheet;
}

Sheet tileSheet() {
    Sheet sheet("tiles");
    FrameStyle frame;
    frame.width = 64, frame.height = 64;
    frame.pivot = {0, 0};
    const Colour soil = hex(0x5e3c26), soilDark = hex(0x452a1a), grass = hex(0x4a8a3a),
                 grassLight = hex(0x78b44e), stone = hex(0x8a7a6a);
    // Centres keep 6 pixels from the edges and radii stay at 5 or less, so no pebble is cut at a
    // tile join. In groundTop, `top` = 48 keeps them below 45, under the grass that starts at 46.
    auto pebbles = [&](Painter& p, float top, uint32_t seed) {
        Random rng(seed);
        for (int i = 0; i < 7; ++i)
            p.ellipse({rng.range(6, 58), rng.range(6, top - 6)}, rng.range(2, 5),
                      rng.range(1.5f, 3), i % 2 ? soilDark : stone);
    };
    auto grassTop = [&](Painter& p, float top, float left, float right) {
        p.rect({left, top - 10}, {right, top}, grass);
        p.rect({left, top - 4}, {right, top}, grassLight);
        // Blades are 4 wide and 6 apart; from 0 to 64 they start at 3, 9 up to 57, so the last
        // ends at 61. Their tips rise 5 above `top`, which at 56 still fits the tile.
        for (float x = left + 3; x < right - 2; x += 6)
            p.polygon({{x, top - 1}, {x + 4, top - 1}, {x + 1.5f, top + 5}}, grassLight);
    };
    sheet.animation("groundTop", 1, frame, [&](Painter& p, int, int, float) {
        p.rect({0, 0}, {64, 56}, soil);
        pebbles(p, 48, 1);
        grassTop(p, 56, 0, 64);
    });
    sheet.animation("groundFill", 1, frame, [&](Painter& p, int, int, float) {
        p.rect({0, 0}, {64, 64}, soil);
        pebbles(p, 64, 2);
    });
    // Platforms: a ledge in the top half of the tile, rounded at its ends.
    auto ledge = [&](Painter& p, float left, float right) {
        // The darker slab shows as a 4 pixel rim beneath the soil, which begins at 32.
        p.roundRect({left, 28}, {right, 56}, 8, soilDark);
        p.rect({std::max(left, 0.0f) + (left > 0 ? 0 : 0), 32}, {right, 52}, soil);
        // The grass is drawn in 2 pixels at a rounded end and runs to the tile's edge where the
        // platform continues.
        grassTop(p, 56, left > 0 ? left + 2 : 0, right < 64 ? right - 2 : 64);
    };
    sheet.animation("platformLeft", 1, frame,
                    [&](Painter& p, int, int, float) { ledge(p, 6, 70); });
    // Running 8 pixels, the corner radius, past both edges leaves the rounding outside the frame,
    // so the middle piece has straight ends.
    sheet.animation("platformMid", 1, frame,
                    [&](Painter& p, int, int, float) { ledge(p, -8, 72); });
    sheet.animation("platformRight", 1, frame,
                    [&](Painter& p, int, int, float) { ledge(p, -6, 58); });
    return sheet;
}

}  // namespace

// The directory must already exist: writing a PNG throws if the file cannot be opened, and the
// sheets after it are then not written.
void writeScenerySheets(const std::filesystem::path& directory) {
    skySheet().write(directory);
    uint32_t seed = 100;
    for (const LevelLook& l : kLevels) backdropSheet(l, seed += 10).write(directory);
    // The same seeds: each picture shows its level's own hills and trees.
    chapterSheet(100).write(directory);
    treeSheet().write(directory);
    tileSheet().write(directory);
}

}  // namespace artgen

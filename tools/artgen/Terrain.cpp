// Terrain pieces, one sheet per level look: the strips and tiles the game repeats along a piece
// of ground or a ledge (art/terrain_<look>). Every strip is periodic along its length, so the
// game lays copies side by side; the corner pieces are drawn over the strips' ends.
//
// Frames and their pivots (the point of the frame that lands on the piece's outline):
//   top        512 x 56, tiles in x   pivot y on the walking surface; the top layer and its
//                                     overhang (grass, snow ...) above it
//   capLeft    64 x 72                pivot on the top-left corner; capRight mirrors it
//   body       256 x 256, tiles both  the fill; the game darkens it with depth
//   sideLeft   40 x 256, tiles in y   pivot x on the cliff line; sideRight mirrors it
//   under      256 x 48, tiles in x   pivot y on the bottom line of a floating ledge; rocks and
//                                     roots hang below it
//   underLeft  96 x 48                pivot on the bottom-left corner; underRight mirrors it
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "Noise.hpp"
#include "PoseMath.hpp"
#include "Sheets.hpp"
#include "TerrainLooks.hpp"

namespace artgen {
namespace {

constexpr int kTopWidth = 512, kTopAbove = 14, kTopBelow = 42;
constexpr int kCapWidth = 64, kCapOutside = 12, kCapAbove = 14, kCapBelow = 58;
constexpr int kBodySize = 256;
constexpr int kSideWidth = 40, kSideHeight = 256;
constexpr int kUnderWidth = 256, kUnderAbove = 18, kUnderBelow = 30;
constexpr int kUnderEndWidth = 96;

/// A height that repeats every `period` pixels along x, `cells` smooth bumps per period; 0..1.
float wave(float x, float period, int cells, uint32_t seed) {
    return periodicNoise(x / period * float(cells), 0.5f, cells, 1, seed);
}

/// Calls `draw(offset)` for the copies one period left and right too, so a shape that crosses
/// an edge of a tiling frame comes back in at the other.
void wrapped(float period, const std::function<void(float)>& draw) {
    for (const float offset : {-period, 0.0f, period}) draw(offset);
}

/// The region between two profiles over [x0, x1], sampled every `step` pixels.
Path between(float x0, float x1, float step, const std::function<float(float)>& upper,
             const std::function<float(float)>& lower) {
    Path out;
    for (float x = x0; x <= x1 + 0.01f; x += step) out.push_back({x, upper(x)});
    for (float x = x1; x >= x0 - 0.01f; x -= step) out.push_back({x, lower(x)});
    return out;
}

/// Draws the left-hand piece mirrored into a frame `width` pixels wide: the right-hand one.
template <class Draw>
void mirrored(Painter& p, int width, Draw draw) {
    p.translate({float(width), 0});
    p.scale(-1, 1);
    draw();
}

Colour withAlpha(Colour c, float a) {
    c.a *= std::clamp(a, 0.0f, 1.0f);
    return c;
}

/// Three tones picked by noise with soft steps: the flat, painted shading of the rest of the art.
Colour posterised(float n, Colour dark, Colour mid, Colour light) {
    const float toDark = std::clamp((0.40f - n) / 0.03f, 0.0f, 1.0f);
    const float toLight = std::clamp((n - 0.62f) / 0.03f, 0.0f, 1.0f);
    return mix(mix(mid, dark, toDark), light, toLight);
}

// ---- the top layer --------------------------------------------------------------------------

/// Where the top layer lies along a strip: its upper outline near the walking surface and its
/// ragged lower edge, as heights in frame pixels.
struct TopOutline {
    float surface;  // the walking surface's height in the frame
    const TerrainLook& look;
    float period;

    [[nodiscard]] float upper(float x) const {
        return surface + 1.6f * (wave(x, period, 16, look.seed) - 0.5f) + look.mound * mound(x);
    }
    [[nodiscard]] float lower(float x) const {
        const float drip = std::pow(wave(x, period, 48, look.seed + 3), 3.0f);
        return surface - look.topThickness * (0.75f + 0.5f * wave(x, period, 12, look.seed + 2)) -
               look.drips * drip;
    }
    /// Snow drifts and moss cushions bulge above the surface; 0..1.
    [[nodiscard]] float mound(float x) const {
        return std::pow(wave(x, period, 20, look.seed + 5), 2.0f);
    }
};

Colour topShade(const TerrainLook& look, const TopOutline& o, Pt q) {
    const float depth = (o.upper(q.x) - q.y) / std::max(1.0f, o.upper(q.x) - o.lower(q.x));
    const float n = tileNoise(q.x, q.y, o.period, 64, 32, 4, 2, look.seed + 7);
    Colour c = mix(look.topMid, look.topDark, std::clamp(depth * 1.1f - 0.15f, 0.0f, 1.0f));
    c = mix(c, look.topLight, std::clamp(1.0f - (o.upper(q.x) - q.y) / 3.5f, 0.0f, 1.0f));
    return shade(c, 0.92f + 0.16f * n);
}

/// Blades, tufts, stones or icicles along the top layer between x0 and x1; `keep(x)` says how
/// much of a detail at x to draw (corner pieces fade theirs out towards the strip they cover).
void topDetails(Painter& p, const TerrainLook& look, const TopOutline& o, float x0, float x1,
                uint32_t seed, const std::function<float(float)>& keep) {
    Random rng(seed);
    const int count = int((x1 - x0) * look.detailDensity);
    for (int i = 0; i < count; ++i) {
        const float x = rng.range(x0, x1), lean = rng.range(-0.45f, 0.45f);
        const float tall = rng.range(0.35f, 1.0f), pick = rng.range(0, 1);
        const float amount = keep(x);
        if (amount <= 0.05f) continue;
        const float base = o.upper(x) - 1.5f;
        switch (look.top) {
            case TopKind::Grass:
            case TopKind::NightGrass: {
                const float h = tall * float(kTopAbove - 1) * amount, w = rng.range(1.6f, 2.8f);
                const Colour c =
                    pick < 0.5f ? look.topMid : (pick < 0.85f ? look.topLight : look.topDark);
                p.polygon({{x - w, base}, {x + w, base}, {x + lean * h, base + h}}, c);
                break;
            }
            case TopKind::PackedEarth: {
                if (pick < 0.55f) {
                    // Pebbles trodden into the path, some standing proud of it.
                    const float r = rng.range(1.5f, 3.4f);
                    const float y =
                        o.upper(x) - (pick < 0.3f ? rng.range(0, 1.5f) : rng.range(3, 9));
                    p.ellipse({x, y}, r * 1.3f, r, look.stoneDark);
                    p.ellipse({x - 0.4f, y + 0.5f}, r, r * 0.7f, look.stone);
                } else if (pick < 0.8f) {
                    for (int b = 0; b < 4; ++b) {
                        const float bx = x + float(b) * 1.8f - 2.7f, h = rng.range(3, 7) * amount;
                        p.polygon({{bx - 1.2f, base}, {bx + 1.2f, base}, {bx + lean * h, base + h}},
                                  look.accent);
                    }
                }
                break;
            }
            case TopKind::Snow: {
                const float len = rng.range(3, 11) * amount, w = rng.range(1.2f, 2.4f);
                const float y = o.lower(x) + 1.5f;
                if (pick < 0.6f) p.polygon({{x - w, y}, {x + w, y}, {x, y - len}}, look.accent);
                break;
            }
            case TopKind::FrostMoss: {
                if (pick < 0.35f) {
                    const float h = tall * 9 * amount;
                    p.polygon({{x - 1.5f, base}, {x + 1.5f, base}, {x + lean * h, base + h}},
                              look.topLight);
                } else if (pick < 0.5f) {
                    p.circle({x, o.upper(x) - rng.range(1, 6)}, rng.range(0.6f, 1.2f), look.accent);
                }
                break;
            }
        }
    }
}

/// Flowers on the forest's grass; moonlit seed heads on the night plain.
void topFlowers(Painter& p, const TerrainLook& look, const TopOutline& o, float x0, float x1,
                uint32_t seed) {
    if (look.flowerDensity <= 0) return;
    Random rng(seed);
    const int count = int((x1 - x0) * look.flowerDensity);
    for (int i = 0; i < count; ++i) {
        const float x = rng.range(x0, x1), h = rng.range(5, 11);
        const Colour petal = rng.range(0, 1) < 0.5f ? look.accent : look.accent2;
        const Pt head{x + rng.range(-2, 2), o.upper(x) + h};
        p.stroke({{x, o.upper(x) - 1}, head}, 1.0f, look.topDark);
        p.circle(head, 2.1f, shade(petal, 0.8f));
        p.circle(head + Pt{-0.4f, 0.4f}, 1.5f, petal);
    }
}

/// A soft shadow the top layer casts on the ground under it.
void topShadow(Painter& p, const TerrainLook& look, const TopOutline& o, float x0, float x1) {
    p.polygon(
        between(
            x0, x1, 2, [&](float x) { return o.lower(x) + 1; },
            [&](float x) { return o.lower(x) - 6; }),
        [&](Pt q) { return withAlpha(look.cliffDark, 0.35f * (q.y - o.lower(q.x) + 6) / 7); });
}

void drawTopStrip(Painter& p, const TerrainLook& look) {
    const TopOutline o{float(kTopBelow), look, float(kTopWidth)};
    wrapped(kTopWidth, [&](float dx) {
        p.push();
        p.translate({dx, 0});
        topShadow(p, look, o, 0, kTopWidth);
        p.pop();
    });
    p.polygon(between(
                  0, kTopWidth, 2, [&](float x) { return o.upper(x); },
                  [&](float x) { return o.lower(x); }),
              [&](Pt q) { return topShade(look, o, q); });
    wrapped(kTopWidth, [&](float dx) {
        p.push();
        p.translate({dx, 0});
        topDetails(p, look, o, 0, kTopWidth, look.seed + 11, [](float) { return 1.0f; });
        topFlowers(p, look, o, 0, kTopWidth, look.seed + 13);
        p.pop();
    });
}

/// The top layer turning down over a cliff edge at x = `edge` (the piece lies to the right).
/// Opaque over the first 40 pixels so it hides the end of the strip beneath; further in it
/// thins out into that strip.
void drawTopCap(Painter& p, const TerrainLook& look) {
    const float edge = kCapOutside, surface = kCapBelow;
    const TopOutline strip{surface, look, float(kTopWidth)};
    const float lip = look.lipDepth, round = 7;
    const auto fadeIn = [&](float x) { return std::clamp((kCapWidth - x) / 22.0f, 0.0f, 1.0f); };
    // Outline: along the surface from the inside, round the corner, down the face as a lip.
    Path shape;
    for (float x = kCapWidth; x >= edge + round; x -= 2) shape.push_back({x, strip.upper(x)});
    const float shoulder = strip.upper(edge + round) - round;
    for (int i = 0; i <= 8; ++i) {
        const float a = kTau / 4 * float(i) / 8;
        shape.push_back({edge + round - std::sin(a) * (round + 2), shoulder + std::cos(a) * round});
    }
    for (float y = shoulder; y >= surface - lip; y -= 3) {
        const float bulge = 2.5f * wave(y, 64, 4, look.seed + 21);
        shape.push_back({edge - 2 - bulge, y});
    }
    shape.push_back({edge + 4, surface - lip - 4});
    for (float x = edge + 6; x <= kCapWidth; x += 2) {
        const float t = std::clamp((x - edge) / 30.0f, 0.0f, 1.0f);
        shape.push_back({x, lerpf(surface - lip + 2, strip.lower(x), ease(t))});
    }
    p.polygon(shape, [&](Pt q) {
        const float depth = std::clamp((surface - q.y) / lip, 0.0f, 1.0f);
        Colour c = mix(topShade(look, strip, q), look.topDark, depth * 0.6f);
        return withAlpha(c, fadeIn(q.x));
    });
    // Drips of the lip down the cliff face.
    Random rng(look.seed + 23);
    for (int i = 0; i < 4; ++i) {
        const float y = surface - lip + rng.range(-2, 6), x = edge + rng.range(-1, 8);
        const float len = rng.range(4, 9);
        const Colour c = look.top == TopKind::Snow ? look.accent : look.topDark;
        p.polygon({{x - 2, y + 2}, {x + 2, y + 2}, {x + rng.range(-1, 1), y - len}}, c);
    }
    topDetails(p, look, strip, edge - 2, kCapWidth, look.seed + 25, fadeIn);
}

// ---- the body, the cliff faces and the underside --------------------------------------------

Colour bodyShade(const TerrainLook& look, Pt q) {
    // Soft layers, wider than tall, in three close tones; thin strata across them.
    const float n = tileNoise(q.x, q.y, kBodySize, kBodySize, 2, 8, 3, look.seed + 31);
    Colour c = posterised(n, mix(look.soil, look.soilDark, 0.7f), look.soil,
                          mix(look.soil, look.soilLight, 0.6f));
    const float bend = 10 * tileNoise(q.x, 0, kBodySize, 1, 3, 1, 2, look.seed + 33);
    const float band = std::fmod(q.y + bend + float(kBodySize), 64.0f);
    if (band < 1.6f) c = mix(c, look.soilDark, 0.3f + 0.6f * look.strata);
    if (band > 1.6f && band < 3.0f) c = mix(c, look.soilLight, 0.4f * look.strata);
    const float speck = tileNoise(q.x, q.y, kBodySize, kBodySize, 64, 64, 1, look.seed + 35);
    return speck > 0.8f ? shade(c, 0.86f) : (speck < 0.12f ? shade(c, 1.06f) : c);
}

void stone(Painter& p, const TerrainLook& look, Pt at, float rx, float ry, float tilt) {
    p.ellipse(at + Pt{0.5f, -0.9f}, rx + 1.2f, ry + 1.2f, withAlpha(look.cliffDark, 0.8f), tilt);
    p.ellipse(at, rx, ry, look.stoneDark, tilt);
    p.ellipse(at + Pt{-rx * 0.12f, ry * 0.15f}, rx * 0.85f, ry * 0.78f, look.stone, tilt);
    p.ellipse(at + Pt{-rx * 0.35f, ry * 0.4f}, rx * 0.35f, ry * 0.25f, shade(look.stone, 1.15f),
              tilt);
}

void root(Painter& p, const TerrainLook& look, Pt from, Random& rng, float length) {
    Path line{from};
    float angle = rng.range(-2.0f, -1.1f);
    Pt at = from;
    for (int i = 0; i < 8; ++i) {
        angle += rng.range(-0.35f, 0.35f);
        at = polar(at, length / 8, angle);
        line.push_back(at);
    }
    const Colour bark = mix(look.soilDark, look.stoneDark, 0.5f);
    p.stroke(line, 2.6f, look.soilDark);
    p.stroke(line, 1.5f, bark);
    p.stroke({line[3], polar(line[3], length * 0.3f, angle - 0.9f)}, 1.2f, bark);
}

void drawBody(Painter& p, const TerrainLook& look) {
    p.canvas().fillShader([&](float x, float y) {
        return bodyShade(look, {x / kSuper, kBodySize - y / kSuper});
    });
    Random rng(look.seed + 37);
    for (int i = 0; i < look.stones; ++i) {
        const Pt at{rng.range(0, kBodySize), rng.range(0, kBodySize)};
        const float rx = rng.range(3, 9), ry = rx * rng.range(0.5f, 0.8f),
                    tilt = rng.range(-0.4f, 0.4f);
        for (const float dy : {-float(kBodySize), 0.0f, float(kBodySize)})
            wrapped(kBodySize, [&](float dx) { stone(p, look, at + Pt{dx, dy}, rx, ry, tilt); });
    }
    for (int i = 0; i < look.roots; ++i) {
        const Pt from{rng.range(0, kBodySize), rng.range(40, kBodySize)};
        const uint32_t shapeSeed = look.seed + 41 + uint32_t(i);
        for (const float dy : {-float(kBodySize), 0.0f, float(kBodySize)})
            wrapped(kBodySize, [&](float dx) {
                Random shapeRng(shapeSeed);
                root(p, look, from + Pt{dx, dy}, shapeRng, 60);
            });
    }
}

/// A cliff face with its line at x = 0 and the piece to the right: dark rock in tall streaks
/// with an inked outer edge and a ragged inner one, shadowed where it meets the fill.
void drawSide(Painter& p, const TerrainLook& look) {
    const auto face = [&](float y) {
        return 18 + 7 * wave(y, kSideHeight, 10, look.seed + 51) +
               3 * wave(y, kSideHeight, 48, look.seed + 52);
    };
    Path shape{{0, -2}};
    for (float y = -2; y <= kSideHeight + 2; y += 2) shape.push_back({face(y), y});
    shape.push_back({0, kSideHeight + 2});
    p.polygon(shape, [&](Pt q) {
        const float n = tileNoise(q.x, q.y, kSideWidth, kSideHeight, 8, 4, 2, look.seed + 53);
        Colour c = posterised(n, look.cliffDark, mix(look.cliff, look.cliffDark, 0.55f),
                              mix(look.cliff, look.cliffDark, 0.2f));
        if (q.x < 2.5f || face(q.y) - q.x < 1.8f) c = look.cliffDark;
        return c;
    });
    // Cracks running down the face.
    Random rng(look.seed + 55);
    for (int i = 0; i < 6; ++i) {
        const float x = rng.range(5, 16), y = rng.range(0, kSideHeight), len = rng.range(14, 34);
        wrapped(kSideHeight, [&](float dy) {
            p.stroke({{x, y + dy}, {x + 2, y + dy - len * 0.5f}, {x - 1, y + dy - len}}, 1.3f,
                     look.cliffDark);
        });
    }
}

/// The bottom outline of a floating ledge's hanging rock at x: lumps of stone; 0 = the line.
float hang(const TerrainLook& look, float x, float period) {
    const float lumps = wave(x, period, 9, look.seed + 61),
                fine = wave(x, period, 40, look.seed + 62);
    return 5 + (kUnderBelow - 8) * std::pow(lumps, 1.5f) + 3 * fine;
}

/// The rock's upper edge above the bottom line: it covers the last few pixels of the fill,
/// so the fill's straight end never shows.
float overlap(const TerrainLook& look, float x) {
    return 3 + 6 * wave(x, kUnderWidth, 10, look.seed + 64);
}

Colour underShade(const TerrainLook& look, Pt q, float line) {
    const float n = tileNoise(q.x, q.y, kUnderWidth, 48, 8, 3, 2, look.seed + 63);
    const float below = std::clamp((line - q.y) / float(kUnderBelow), 0.0f, 1.0f);
    Colour c = posterised(n, mix(look.stoneDark, look.cliffDark, 0.5f), look.stoneDark,
                          mix(look.stoneDark, look.stone, 0.5f));
    c = mix(c, look.cliffDark, below * 0.6f);
    // A dark seam where the rock meets the soil above it.
    return line + overlap(look, q.x) - q.y < 2.2f ? look.cliffDark : c;
}

/// Stones set in the hanging rock, and the icicles or roots hanging from it, over [x0, x1].
void underDetails(Painter& p, const TerrainLook& look, float x0, float x1, float line,
                  const std::function<float(float)>& bottom, uint32_t seed) {
    Random rng(seed);
    for (int i = 0; i < int((x1 - x0) / 40); ++i) {
        const float x = rng.range(x0 + 6, x1 - 6), r = rng.range(3, 6);
        const float y = rng.range(bottom(x) + r + 2, line + 2);
        if (y > bottom(x) + r) stone(p, look, {x, y}, r * 1.3f, r, rng.range(-0.3f, 0.3f));
    }
    for (int i = 0; i < int((x1 - x0) / 26); ++i) {
        const float x = rng.range(x0, x1), len = rng.range(8, 20), pick = rng.range(0, 1);
        const Pt from{x, bottom(x) + 3};
        if (look.icicles) {
            const float w = rng.range(1.3f, 2.6f);
            p.polygon({{x - w, from.y}, {x + w, from.y}, {x, from.y - len * 0.8f}}, look.accent);
            p.polygon({{x - w * 0.3f, from.y},
                       {x + w * 0.6f, from.y},
                       {x + w * 0.2f, from.y - len * 0.6f}},
                      look.topLight);
        } else if (look.roots > 0 && pick < 0.7f) {
            const float curl = rng.range(-5, 5);
            Path root{from};
            quadTo(root, from + Pt{curl, -len * 0.5f}, from + Pt{-curl * 0.6f, -len}, 6);
            p.stroke(root, 1.8f, mix(look.soilDark, look.stoneDark, 0.4f));
        }
    }
}

void drawUnderStrip(Painter& p, const TerrainLook& look) {
    const float line = kUnderBelow;
    const auto bottom = [&](float x) { return line - hang(look, x, kUnderWidth); };
    p.polygon(between(
                  0, kUnderWidth, 2, [&](float x) { return line + overlap(look, x); }, bottom),
              [&](Pt q) { return underShade(look, q, line); });
    wrapped(kUnderWidth, [&](float dx) {
        p.push();
        p.translate({dx, 0});
        underDetails(p, look, 0, kUnderWidth, line, bottom, look.seed + 65);
        p.pop();
    });
}

/// A floating ledge's underside tapering up to its end at x = 0 (the ledge to the right). The
/// boulder about two thirds in covers the end of the strip beneath, which stops there; further
/// in it thins out into that strip.
void drawUnderEnd(Painter& p, const TerrainLook& look) {
    const float line = kUnderBelow;
    const auto bottom = [&](float x) {
        const float taper = ease(std::clamp(x / 46.0f, 0.0f, 1.0f));
        const float boulder = std::max(0.0f, 1 - std::pow((x - 64) / 26, 2.0f));
        return line - std::max(2 + (hang(look, x, kUnderWidth) - 2) * taper,
                               (kUnderBelow - 3) * std::sqrt(boulder));
    };
    const auto fade = [](float x) { return std::clamp((kUnderEndWidth - x) / 16.0f, 0.0f, 1.0f); };
    p.polygon(between(
                  0, kUnderEndWidth, 2, [&](float x) { return line + overlap(look, x); }, bottom),
              [&](Pt q) { return withAlpha(underShade(look, q, line), fade(q.x)); });
    underDetails(p, look, 10, 76, line, bottom, look.seed + 67);
}

Sheet terrainSheet(const TerrainLook& look) {
    Sheet sheet(std::string("terrain_") + look.name);
    FrameStyle top;
    top.width = kTopWidth, top.height = kTopAbove + kTopBelow, top.tilesX = true;
    top.pivot = {0, float(kTopBelow) / float(top.height)};
    sheet.animation("top", 1, top, [&](Painter& p, int, int, float) { drawTopStrip(p, look); });

    FrameStyle cap;
    cap.width = kCapWidth, cap.height = kCapAbove + kCapBelow;
    cap.pivot = {float(kCapOutside) / kCapWidth, float(kCapBelow) / float(cap.height)};
    sheet.animation("capLeft", 1, cap, [&](Painter& p, int, int, float) { drawTopCap(p, look); });
    cap.pivot.x = 1 - cap.pivot.x;
    sheet.animation("capRight", 1, cap, [&](Painter& p, int, int, float) {
        mirrored(p, kCapWidth, [&] { drawTopCap(p, look); });
    });

    FrameStyle body;
    body.width = body.height = kBodySize, body.tilesX = body.tilesY = true;
    body.pivot = {0, 1};
    sheet.animation("body", 1, body, [&](Painter& p, int, int, float) { drawBody(p, look); });

    FrameStyle side;
    side.width = kSideWidth, side.height = kSideHeight, side.tilesY = true;
    side.pivot = {0, 1};
    sheet.animation("sideLeft", 1, side, [&](Painter& p, int, int, float) { drawSide(p, look); });
    side.pivot.x = 1;
    sheet.animation("sideRight", 1, side, [&](Painter& p, int, int, float) {
        mirrored(p, kSideWidth, [&] { drawSide(p, look); });
    });

    FrameStyle under;
    under.width = kUnderWidth, under.height = kUnderAbove + kUnderBelow, under.tilesX = true;
    under.pivot = {0, float(kUnderBelow) / float(under.height)};
    sheet.animation("under", 1, under,
                    [&](Painter& p, int, int, float) { drawUnderStrip(p, look); });
    FrameStyle end = under;
    end.width = kUnderEndWidth, end.tilesX = false;
    sheet.animation("underLeft", 1, end,
                    [&](Painter& p, int, int, float) { drawUnderEnd(p, look); });
    end.pivot.x = 1;
    sheet.animation("underRight", 1, end, [&](Painter& p, int, int, float) {
        mirrored(p, kUnderEndWidth, [&] { drawUnderEnd(p, look); });
    });
    return sheet;
}

}  // namespace

void writeTerrainSheets(const std::filesystem::path& directory) {
    for (const TerrainLook& look : kTerrainLooks) terrainSheet(look).write(directory);
}

}  // namespace artgen

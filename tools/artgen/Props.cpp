// Level props and effects: bush, berry, drum, note card, gate, dust, blood and light.
#include <cmath>
#include <numbers>

#include "Noise.hpp"
#include "PoseMath.hpp"
#include "Sheets.hpp"

namespace artgen {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
const Colour kInk = hex(0x1a120c);

// Leaves the pivot at FrameStyle's default, so the sheets that are centred on their own middle
// (note, blood, glow) set it after this call. An outline of 0 is passed for dust, blood and glow.
FrameStyle propStyle(int w, int h, int ms, float outline = 1.25f) {
    FrameStyle s;
    s.width = w, s.height = h, s.durationMs = ms;
    s.outline = outline;
    s.outlineColour = kInk;
    return s;
}

/// Soft radial light, brightest at the centre: alpha stays under the outline threshold so lights
/// never get a dark rim.
void glow(Painter& p, Pt centre, float radius, Colour colour, float strength) {
    // The shader is given canvas coordinates, so the centre goes through the painter's transform
    // while the radius is only multiplied by kSuper. A p.scale() in force would therefore move the
    // light but not resize it.
    const Pt c = p.map(centre);
    const float r = radius * kSuper;
    p.canvas().fillShader([=](float x, float y) {
        const float d = std::hypot(x - c.x, y - c.y) / r;
        // The falloff is a square, so without this cut it would climb again outside the radius: d
        // = 1.5 would give a quarter of the strength, the same as d = 0.5.
        if (d >= 1) return Colour{0, 0, 0, 0};
        Colour out = colour;
        out.a = strength * (1 - d) * (1 - d);
        return out;
    });
}

Sheet bushSheet() {
    Sheet sheet("bush");
    const FrameStyle frame = propStyle(128, 96, 160);
    // Every frame goes through this one routine, and both generators are reseeded on each call.
    // The leaves and berries thus keep their places from frame to frame and only sway and squash
    // move them.
    auto draw = [](Painter& p, float sway, float squash) {
        // Puts the origin at the middle of the foot before scaling, so squash presses the bush
        // down onto its base instead of shifting it.
        p.translate({64, 2});
        p.scale(1, squash);
        Random rng(7);
        const Colour tones[] = {hex(0x1f4a2a), hex(0x2f6b36), hex(0x4a8c3e), hex(0x7ab04e)};
        // Four layers of 9, 8, 7 and 6 circles, painted dark to light. Each is narrower, higher
        // and made of smaller circles than the one before: x spans up to 44 either way in the
        // first and about 24 in the last.
        for (int layer = 0; layer < 4; ++layer)
            for (int i = 0; i < 9 - layer; ++i) {
                const float x = rng.range(-44, 44) * (1 - 0.15f * float(layer));
                const float y = rng.range(18, 46) + float(layer) * 6 - std::abs(x) * 0.3f;
                const float r = rng.range(13, 19) - float(layer) * 2;
                // Sway grows with height, so the bush bends from its foot: at sway 2 a leaf at y =
                // 50 shifts by 8, one at y = 10 by only 1.6.
                p.circle({x + sway * y * 0.08f, y}, r, tones[layer]);
            }
        // A generator of its own keeps the berries where they are when the number of leaf draws
        // above changes.
        Random berries(11);
        for (int i = 0; i < 5; ++i)
            p.circle({berries.range(-36, 36) + sway * 3, berries.range(20, 50)}, 2.5f,
                     hex(0xc8283a));
    };
    sheet.animation("idle", 2, frame, [&](Painter& p, int i, int, float) { draw(p, i * 0.3f, 1); });
    FrameStyle quick = frame;
    quick.durationMs = 70;
    // Sine and cosine both return to their start after one turn of ph, so the loop closes. The
    // height is at an extreme when the sway passes through zero.
    sheet.animation("rustle", 4, quick, [&](Painter& p, int, int, float ph) {
        draw(p, 2.0f * std::sin(ph * kTau), 1 + 0.04f * std::cos(ph * kTau));
    });
    sheet.animation("flattened", 1, frame, [&](Painter& p, int, int, float) { draw(p, 6, 0.32f); });
    return sheet;
}

Sheet berrySheet() {
    Sheet sheet("berry");
    const FrameStyle frame = propStyle(32, 32, 200, 1.0f);
    sheet.animation("idle", 2, frame, [](Painter& p, int i, int, float) {
        p.polygon({{16, 22}, {27, 29}, {21, 20}}, hex(0x3f8a3a));
        p.stroke({{16, 16}, {16, 24}}, 1.5f, hex(0x5a3a22));
        const Pt berries[] = {{11, 11}, {20, 12}, {15.5f, 18}};
        for (Pt b : berries) {
            p.circle(b, 6, hex(0xa8182c));
            p.circle(b + Pt{0.6f, 0.6f}, 5, hex(0xd83246));
            // The highlight's radius is the one thing that differs between the two idle frames,
            // which makes the berries glint.
            p.circle(b + Pt{-1.8f, 1.8f}, i == 0 ? 1.6f : 2.2f, hex(0xffd6da));
        }
    });
    return sheet;
}

// Leaves its translation in force on return. The "open" frames rely on this: their glow and sparks
// are placed relative to the drum's bottom centre.
void drawDrum(Painter& p) {
    const Colour wood = hex(0x8a4e2a), woodDark = hex(0x5e321a), skin = hex(0xf0dcb0);
    p.translate({32, 2});
    p.polygon({{-20, 38}, {20, 38}, {14, 4}, {-14, 4}}, wood);
    p.polygon({{2, 38}, {20, 38}, {14, 4}, {4, 4}}, woodDark);
    p.rect({-16, 2}, {16, 7}, woodDark);
    // Each pass draws a V from (x, 36) down to (x + 4, 8) and up to (x + 8, 36). Neighbours share
    // their upper ends, and the rim painted afterwards covers those ends.
    for (int i = 0; i < 4; ++i) {  // zigzag cords
        const float x = -16 + float(i) * 8;
        p.stroke({{x, 36}, {x + 4, 8}}, 1.4f, skin);
        p.stroke({{x + 8, 36}, {x + 4, 8}}, 1.4f, skin);
    }
    p.ellipse({0, 38}, 21, 6, woodDark);
    p.ellipse({0, 39}, 19, 5, skin);
    p.stroke({{-6, 22}, {0, 28}, {6, 22}}, 2.5f, hex(0xd83a2a));
}

Sheet drumSheet() {
    Sheet sheet("drum");
    const FrameStyle frame = propStyle(64, 80, 150);
    sheet.animation("closed", 1, frame, [](Painter& p, int, int, float) { drawDrum(p); });
    sheet.animation("open", 4, frame, [](Painter& p, int, int, float ph) {
        drawDrum(p);
        glow(p, {0, 42}, 30 + 3 * std::sin(ph * kTau), hex(0xffc85a), 0.45f);
        Random sparks(3);
        for (int i = 0; i < 6; ++i) {
            // Each spark has a fixed starting offset, and the wrap sends it back to the skin once
            // it reaches the top. An offset of 0.7 at ph = 0.5 gives a rise of 0.2, so y = 50.
            const float rise = std::fmod(sparks.range(0, 1) + ph, 1.0f);
            p.circle({sparks.range(-16, 16), 44 + rise * 30}, 1.5f * (1 - rise) + 0.5f,
                     hex(0xfff0b0));
        }
    });
    return sheet;
}

Sheet noteSheet() {
    Sheet sheet("note");
    FrameStyle frame = propStyle(256, 160, 100, 1.5f);
    frame.pivot = {0.5f, 0.5f};
    sheet.animation("card", 1, frame, [](Painter& p, int, int, float) {
        // A leaf-shaped parchment: a ragged oval with a darker rim and a central vein.
        Random rng(5);
        // Built once and filled twice, so the inner sheet repeats the ragged contour of the rim
        // exactly.
        Path edge;
        for (int i = 0; i < 64; ++i) {
            const float a = kTau * float(i) / 64;
            const float r = 1 + rng.range(-0.02f, 0.02f);
            edge.push_back({128 + std::cos(a) * 120 * r, 80 + std::sin(a) * 70 * r});
        }
        p.polygon(edge, hex(0xa8844a));
        p.push();
        // Scales about the card's centre. Scaling alone would pull the shape towards the origin
        // and leave an uneven rim; this way it is about 6 wide at the sides and 7 at top and
        // bottom.
        p.translate({128, 80});
        p.scale(0.95f, 0.9f);
        p.translate({-128, -80});
        p.polygon(edge, hex(0xf1e2bc));
        p.pop();
        p.ellipse({128, 80}, 100, 50, hex(0xf7ecd0));
        for (int side : {-1, 1})
            for (int i = 0; i < 4; ++i) {
                const float x = 60 + float(i) * 40;
                p.stroke({{x, 80 + side * 52.0f}, {x + 14, 80 + side * 62.0f}}, 1.5f,
                         hex(0xc8a86a));
            }
    });
    return sheet;
}

Sheet gateSheet() {
    Sheet sheet("gate");
    const FrameStyle frame = propStyle(128, 192, 120);
    auto draw = [](Painter& p, float lift, bool posts) {
        const Colour log = hex(0x7a5232), dark = hex(0x4e321e), rope = hex(0xd8c08a);
        p.translate({64, 0});
        for (int i = -2; i <= 2; ++i) {
            const float x = float(i) * 19;
            // The + 5 keeps the remainder's operand positive, since % of a negative number can be
            // negative in C++. The logs come out 150, 160, 170, 150 and 160 high.
            const float top = 150 + float((i + 5) % 3) * 10 + lift;
            // From a lift of 150 on, neither logs nor crossbars are drawn and just the posts
            // remain.
            if (lift < 150) {
                p.polygon({{x - 8, lift}, {x + 8, lift}, {x + 8, top}, {x, top + 14}, {x - 8, top}},
                          log);
                p.rect({x + 3, lift}, {x + 8, top}, dark);
            }
        }
        if (lift < 150)
            for (float y : {40.0f, 120.0f}) p.rect({-50, y + lift}, {50, y + 10 + lift}, dark);
        if (posts)
            for (float x : {-58.0f, 58.0f}) {
                p.rect({x - 6, 0}, {x + 6, 186}, dark);
                p.rect({x - 7, 150}, {x + 7, 156}, rope);
            }
    };
    sheet.animation("closed", 1, frame, [&](Painter& p, int, int, float) { draw(p, 0, true); });
    // Dividing by n + 1 leaves out both end positions, which have animations of their own. With
    // four frames the lifts are about 18, 60, 110 and 152, so the last already shows bare posts.
    sheet.animation("opening", 4, frame, [&](Painter& p, int i, int n, float) {
        draw(p, 170 * ease(float(i + 1) / float(n + 1)), true);
    });
    sheet.animation("open", 1, frame, [&](Painter& p, int, int, float) { draw(p, 200, true); });
    return sheet;
}

Sheet dustSheet() {
    Sheet sheet("dust");
    const FrameStyle frame = propStyle(64, 48, 70, 0);
    sheet.animation("puff", 5, frame, [](Painter& p, int i, int n, float) {
        // Runs from 0.2 to 1 over the five frames, so the first puff is already spread a little.
        // Opacity falls from about 0.71 to 0.17 while the radius factor grows from 0.7 to 1.5.
        const float t = float(i + 1) / float(n);
        Random rng(9);
        for (int k = 0; k < 7; ++k) {
            const float dir = rng.range(-1, 1);
            const Pt at{32 + dir * 22 * t, 8 + rng.range(0, 10) * t + 4};
            Colour c = mix(hex(0xd8c4a0), hex(0xb09070), rng.range(0, 1));
            c.a = 0.85f * (1 - t * 0.8f);
            p.circle(at, (4 + rng.range(0, 5)) * (0.5f + t), c);
        }
    });
    return sheet;
}

Sheet bloodSheet() {
    Sheet sheet("blood");
    FrameStyle frame = propStyle(64, 64, 60, 0);
    frame.pivot = {0.5f, 0.5f};
    sheet.animation("splash", 5, frame, [](Painter& p, int i, int n, float) {
        const float t = float(i + 1) / float(n);
        // Same seed in each frame, and three draws per drop, so a drop keeps its direction, speed
        // and base size throughout the splash. An extra draw in the loop would rearrange the drops
        // that follow.
        Random rng(13);
        for (int k = 0; k < 12; ++k) {
            const float a = rng.range(0, kTau), speed = rng.range(10, 28);
            // Outward travel is linear in t and the fall is quadratic, so drops fly almost
            // straight at first and then sag, by 8 at the end.
            const Pt at =
                Pt{32, 32} + Pt{std::cos(a), std::sin(a)} * (speed * t) + Pt{0, -8 * t * t};
            Colour c = k % 3 ? hex(0xb3141e) : hex(0x7a0a12);
            c.a = 1 - t * 0.6f;
            p.circle(at, rng.range(1.5f, 4) * (1.2f - t * 0.6f), c);
        }
        if (i < 2) p.circle({32, 32}, 8 - float(i) * 3, hex(0xd0202a));
    });
    return sheet;
}

Sheet glowSheet() {
    Sheet sheet("glow");
    FrameStyle frame = propStyle(128, 128, 100, 0);
    frame.pivot = {0.5f, 0.5f};
    sheet.animation("warm", 1, frame, [](Painter& p, int, int, float) {
        glow(p, {64, 64}, 64, hex(0xffd27a), 0.9f);
        glow(p, {64, 64}, 24, hex(0xfff4d8), 0.8f);
    });
    // The disc goes on after the light to keep a crisp edge. At that edge, 26 of 64 out, the halo
    // has faded to an alpha of about 0.19.
    sheet.animation("sun", 1, frame, [](Painter& p, int, int, float) {
        glow(p, {64, 64}, 64, hex(0xffb45a), 0.55f);
        p.circle({64, 64}, 26, hex(0xffe6a0));
    });
    sheet.animation("moon", 1, frame, [](Painter& p, int, int, float) {
        glow(p, {64, 64}, 64, hex(0xc8d8ff), 0.4f);
        p.circle({64, 64}, 26, hex(0xeef2ff));
        p.circle({56, 70}, 6, hex(0xd4dcf0));
        p.circle({72, 56}, 4, hex(0xd4dcf0));
        p.circle({70, 74}, 3, hex(0xd4dcf0));
    });
    return sheet;
}

}  // namespace

// Each sheet is built, written and released before the next one is made. A new sheet function has
// no effect until it is added to this list.
void writePropSheets(const std::filesystem::path& directory) {
    for (auto make :
         {bushSheet, berrySheet, drumSheet, noteSheet, gateSheet, dustSheet, bloodSheet, glowSheet})
        make().write(directory);
}

}  // namespace artgen

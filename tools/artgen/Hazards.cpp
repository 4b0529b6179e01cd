// Thorns: a strip of things that hurt, one world unit wide per frame (64 x 32 pixels, pivot at
// the bottom centre), two variants per level look. Every frame of a look carries the same main
// stem across its edges, so any of them join side by side in any order.
#include <cmath>
#include <string>

#include "Noise.hpp"
#include "PoseMath.hpp"
#include "Sheets.hpp"

namespace artgen {
namespace {

constexpr int kWidth = 64, kHeight = 32;
const Colour kInk = hex(0x120c0a);

enum class ThornKind { Bramble, ThornBush, Stones, Ice, FrostBramble };

struct ThornLook {
    const char* name;  // the terrain look it goes with
    ThornKind kind;
    Colour dark, mid, light;  // canes or stones, shaded to lit
    Colour thorn;             // the points
    Colour fruit;             // berries; frost on the frosted canes
    Colour leaf;
};

const ThornLook kThornLooks[] = {
    {"dawnForest", ThornKind::Bramble, hex(0x2a1a1e), hex(0x5a2e36), hex(0x8a4a4a), hex(0xf0e2bc),
     hex(0xb8203a), hex(0x2f5a2a)},
    {"plainNight", ThornKind::ThornBush, hex(0x1e1a24), hex(0x4a4456), hex(0x77708a), hex(0xe4e0f2),
     hex(0xe4e0f2), hex(0x2a3a2e)},
    {"villageDusk", ThornKind::Stones, hex(0x3a2a26), hex(0x6a5448), hex(0x9a8270), hex(0xe0c8a8),
     hex(0xe0c8a8), hex(0x5a6a2a)},
    {"ascent", ThornKind::Ice, hex(0x4a5a80), hex(0x8aa4d0), hex(0xdceaff), hex(0xffffff),
     hex(0xffffff), hex(0x8aa4d0)},
    {"wolfMoonlit", ThornKind::FrostBramble, hex(0x0e1420), hex(0x2a3650), hex(0x4a5c7a),
     hex(0xeef8ff), hex(0xdceeff), hex(0x1e2e3e)},
};

/// The stem every frame of a look shares: it crosses both edges at the same height.
float stemHeight(float x) {
    return 5 + 2 * std::sin(kTau * x / kWidth);
}

/// A sharp point from `base` along `angle`, `length` long and `width` wide at the base.
void spike(Painter& p, Pt base, float angle, float length, float width, Colour c) {
    const Pt side = polar({0, 0}, width / 2, angle + kTau / 4);
    p.polygon({base + side, polar(base, length, angle), base - side}, c);
}

/// A cane along `line`, thorns on alternate sides every other point.
void thornyLine(Painter& p, const ThornLook& look, const Path& line, float width, Random& rng) {
    p.stroke(line, width, look.mid);
    p.stroke(line, width * 0.4f, look.light);
    for (size_t i = 1; i + 1 < line.size(); i += 2) {
        const Pt d = line[i + 1] - line[i - 1];
        const float along = std::atan2(d.y, d.x);
        const float side = (i / 2) % 2 ? 1.0f : -1.0f;
        spike(p, line[i], along + side * rng.range(1.0f, 1.4f), rng.range(3, 4.5f), 2.0f,
              look.thorn);
    }
}

/// A bramble arch: up from the ground at `root`, over, and down again, `height` pixels tall.
void arch(Painter& p, const ThornLook& look, float root, float reach, float height, Random& rng) {
    Path line{{root, stemHeight(root)}};
    cubicTo(line, {root + reach * 0.1f, height + 6}, {root + reach * 0.8f, height + 4},
            {root + reach, height * 0.45f}, 12);
    thornyLine(p, look, line, 2.8f, rng);
    const Pt leafAt = line[line.size() / 2];
    p.ellipse(leafAt + Pt{0, 3}, 3.6f, 1.8f, look.leaf, rng.range(-0.8f, 0.8f));
}

void mainStem(Painter& p, const ThornLook& look) {
    for (const float offset : {-float(kWidth), 0.0f, float(kWidth)}) {
        Path stem;
        for (float x = -4; x <= kWidth + 4; x += 4) stem.push_back({x + offset, stemHeight(x)});
        p.stroke(stem, 3.4f, look.dark);
        p.stroke(stem, 1.4f, look.mid);
        for (const float x : {0.0f, 21.0f, 43.0f})
            spike(p, {x + offset, stemHeight(x) + 1}, kTau / 4 + 0.4f, 4, 2.2f, look.thorn);
    }
}

void bramble(Painter& p, const ThornLook& look, int variant, bool frost) {
    Random rng(uint32_t(71 + variant * 13 + (frost ? 5 : 0)));
    mainStem(p, look);
    for (int i = 0; i < 5; ++i) {
        const float root = 4 + 12 * float(i) + rng.range(-3, 3);
        const float reach = (i % 2 ? -1.0f : 1.0f) * rng.range(10, 18);
        arch(p, look, root, reach, rng.range(17, 27), rng);
    }
    if (frost) {
        for (int i = 0; i < 18; ++i)
            p.circle({rng.range(5, 59), rng.range(6, 27)}, rng.range(0.5f, 1.1f), look.fruit);
        return;
    }
    for (int i = 0; i < 2 + variant; ++i) {
        const Pt at{rng.range(10, 54), rng.range(12, 22)};
        for (const Pt d : {Pt{0, 0}, Pt{2.2f, 0.6f}, Pt{1, 2.2f}})
            p.circle(at + d, 1.6f, look.fruit);
        p.circle(at + Pt{0.6f, 1.4f}, 0.6f, shade(look.fruit, 1.4f));
    }
}

void thornBush(Painter& p, const ThornLook& look, int variant) {
    Random rng(uint32_t(83 + variant * 17));
    mainStem(p, look);
    for (int i = 0; i < 5; ++i) {
        const float x = 6 + 13 * float(i) + rng.range(-3, 3);
        const Pt top{x + rng.range(-9, 9), rng.range(18, 28)};
        Path line{{x, stemHeight(x)}};
        quadTo(line, {x, top.y * 0.7f}, top, 8);
        p.stroke(line, 2.4f, look.mid);
        for (size_t k = 2; k < line.size(); k += 2) {
            spike(p, line[k], kTau / 8 + rng.range(-0.3f, 0.3f), rng.range(4, 7), 1.5f, look.thorn);
            spike(p, line[k], kTau * 3 / 8 + rng.range(-0.3f, 0.3f), rng.range(4, 7), 1.5f,
                  look.thorn);
        }
    }
}

void shards(Painter& p, const ThornLook& look, int variant, bool ice) {
    Random rng(uint32_t(97 + variant * 19 + (ice ? 7 : 0)));
    p.polygon({{-2, 0}, {66, 0}, {66, 5}, {-2, 5}}, look.dark);
    for (int i = 0; i < 6; ++i) {
        const float x = 5 + 10.5f * float(i) + rng.range(-2, 2), w = rng.range(5, 8);
        const float h = rng.range(14, 27), lean = rng.range(-4, 4);
        const Pt tip{x + lean, h};
        p.polygon({{x - w, 2}, {x + w, 2}, tip}, look.mid);
        p.polygon({{x - w * 0.2f, 2}, {x + w, 2}, tip}, ice ? look.light : look.dark);
        p.polygon({{x - w * 0.6f, 2}, {x - w * 0.1f, 2}, lerp(tip, {x - w * 0.4f, 2}, 0.2f)},
                  look.light);
        spike(p, tip + Pt{0, -3}, kTau / 4 + lean * 0.03f, 3.5f, 1.6f, look.thorn);
    }
}

void drawThorns(Painter& p, const ThornLook& look, int variant) {
    switch (look.kind) {
        case ThornKind::Bramble:
            return bramble(p, look, variant, false);
        case ThornKind::FrostBramble:
            return bramble(p, look, variant, true);
        case ThornKind::ThornBush:
            return thornBush(p, look, variant);
        case ThornKind::Stones:
            return shards(p, look, variant, false);
        case ThornKind::Ice:
            return shards(p, look, variant, true);
    }
}

}  // namespace

void writeThornSheet(const std::filesystem::path& directory) {
    Sheet sheet("thorns");
    FrameStyle frame;
    frame.width = kWidth, frame.height = kHeight;
    frame.outline = 1.25f;
    frame.outlineColour = kInk;
    for (const ThornLook& look : kThornLooks)
        sheet.animation(look.name, 2, frame,
                        [&](Painter& p, int i, int, float) { drawThorns(p, look, i); });
    sheet.write(directory);
}

}  // namespace artgen

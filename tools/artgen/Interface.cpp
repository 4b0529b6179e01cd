// On-screen controls and interface pictures. Every frame is centred (pivot 0.5, 0.5); button
// labels are left to the game's text renderer so they can follow the language of the menus.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "PoseMath.hpp"
#include "Sheets.hpp"

namespace artgen {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
const Colour kPanel = hex(0x2a1c14, 0.72f), kRim = hex(0xf4e2b8), kIcon = hex(0xfff4dc),
             kAccent = hex(0xf08a3a);

FrameStyle iconStyle(int w, int h) {
    FrameStyle s;
    s.width = w, s.height = h;
    s.pivot = {0.5f, 0.5f};
    return s;
}

/// A round translucent button with a light rim, the shape all touch controls share.
void roundButton(Painter& p, float size) {
    const Pt c{size / 2, size / 2};
    p.circle(c, size / 2 - 2, kRim);
    p.circle(c, size / 2 - 6, kPanel);
}

void heart(Painter& p, Pt c, float r, Colour colour) {
    p.circle(c + Pt{-r * 0.5f, r * 0.2f}, r * 0.55f, colour);
    p.circle(c + Pt{r * 0.5f, r * 0.2f}, r * 0.55f, colour);
    p.polygon({c + Pt{-r * 1.02f, r * 0.05f}, c + Pt{r * 1.02f, r * 0.05f}, c + Pt{0, -r * 1.0f}},
              colour);
}

void speaker(Painter& p, Pt c, float r) {
    p.rect(c + Pt{-r * 0.9f, -r * 0.3f}, c + Pt{-r * 0.4f, r * 0.3f}, kIcon);
    p.polygon({c + Pt{-r * 0.5f, -r * 0.3f}, c + Pt{0, -r * 0.75f}, c + Pt{0, r * 0.75f},
               c + Pt{-r * 0.5f, r * 0.3f}},
              kIcon);
}

void arc(Painter& p, Pt c, float radius, float from, float to, float width) {
    Path pts;
    for (int i = 0; i <= 12; ++i) pts.push_back(polar(c, radius, lerpf(from, to, float(i) / 12)));
    p.stroke(pts, width, kIcon);
}

void wideButton(Painter& p, int w, int h, Colour face) {
    p.roundRect({2, 2}, {float(w) - 2, float(h) - 2}, float(h) / 2 - 2, kRim);
    p.roundRect({6, 6}, {float(w) - 6, float(h) - 6}, float(h) / 2 - 6, face);
    p.roundRect({18, float(h) * 0.58f}, {float(w) - 18, float(h) - 12}, float(h) * 0.15f,
                shade(face, 1.15f));
}

}  // namespace

void writeInterfaceSheets(const std::filesystem::path& directory) {
    Sheet ui("ui");
    ui.animation("joystickBase", 1, iconStyle(192, 192), [](Painter& p, int, int, float) {
        roundButton(p, 192);
        for (int i = 0; i < 4; ++i) {  // direction notches
            const float a = float(i) * kPi / 2;
            const Pt c{96, 96};
            p.polygon({polar(c, 84, a), polar(c, 72, a + 0.12f), polar(c, 72, a - 0.12f)}, kRim);
        }
    });
    ui.animation("joystickKnob", 1, iconStyle(96, 96), [](Painter& p, int, int, float) {
        p.circle({48, 48}, 46, kRim);
        p.circle({48, 48}, 40, kAccent);
        p.circle({44, 54}, 22, shade(kAccent, 1.25f));
    });
    ui.animation("bite", 1, iconStyle(128, 128), [](Painter& p, int, int, float) {
        roundButton(p, 128);
        for (int side : {-1, 1})  // upper and lower row of fangs
            for (int i = 0; i < 4; ++i) {
                const float x = 34 + float(i) * 20, y = 64 + float(side) * 24;
                const float len = (i == 0 || i == 3) ? 26.0f : 16.0f;
                p.polygon({{x - 8, y}, {x + 8, y}, {x, y - float(side) * len}}, kIcon);
            }
    });
    ui.animation("hide", 1, iconStyle(128, 128), [](Painter& p, int, int, float) {
        roundButton(p, 128);
        const Colour leaf = hex(0x7ab04e);
        for (Pt c : {Pt{44, 56}, Pt{84, 56}, Pt{64, 74}, Pt{64, 50}}) p.circle(c, 20, leaf);
        p.ellipse({64, 58}, 14, 7, kIcon);
        p.circle({64, 58}, 5, hex(0x1a120c));
    });
    ui.animation("pause", 1, iconStyle(96, 96), [](Painter& p, int, int, float) {
        roundButton(p, 96);
        p.roundRect({32, 28}, {44, 68}, 3, kIcon);
        p.roundRect({52, 28}, {64, 68}, 3, kIcon);
    });
    ui.animation("soundOn", 1, iconStyle(96, 96), [](Painter& p, int, int, float) {
        roundButton(p, 96);
        speaker(p, {50, 48}, 26);
        arc(p, {50, 48}, 12, -0.8f, 0.8f, 4);
        arc(p, {50, 48}, 22, -0.8f, 0.8f, 4);
    });
    ui.animation("soundOff", 1, iconStyle(96, 96), [](Painter& p, int, int, float) {
        roundButton(p, 96);
        speaker(p, {46, 48}, 26);
        p.stroke({{56, 38}, {74, 58}}, 5, kAccent);
        p.stroke({{56, 58}, {74, 38}}, 5, kAccent);
    });
    ui.animation("heart", 1, iconStyle(64, 64), [](Painter& p, int, int, float) {
        heart(p, {32, 34}, 28, kRim);
        heart(p, {32, 34}, 23, hex(0xd8283a));
        p.circle({22, 42}, 5, hex(0xff9aa4));
    });
    ui.animation("healthBarFrame", 1, iconStyle(256, 40), [](Painter& p, int, int, float) {
        p.roundRect({2, 2}, {254, 38}, 16, kRim);
        p.roundRect({6, 6}, {250, 34}, 12, hex(0x2a1c14));
    });
    ui.animation("healthBarFill", 1, iconStyle(244, 28), [](Painter& p, int, int, float) {
        p.roundRect({0, 0}, {244, 28}, 12, hex(0xc8283a));
        p.roundRect({4, 14}, {240, 24}, 5, hex(0xe8566a));
    });
    ui.animation("playButton", 1, iconStyle(256, 96), [](Painter& p, int, int, float) {
        wideButton(p, 256, 96, hex(0xd8742e));
        p.polygon({{40, 28}, {40, 68}, {74, 48}}, kIcon);
    });
    ui.animation("quitButton", 1, iconStyle(256, 96), [](Painter& p, int, int, float) {
        wideButton(p, 256, 96, hex(0x6a4a3a));
        p.stroke({{40, 32}, {70, 64}}, 8, kIcon);
        p.stroke({{40, 64}, {70, 32}}, 8, kIcon);
    });
    // Eat a berry or open a drum: the two things the animal takes up with its mouth.
    ui.animation("action", 1, iconStyle(128, 128), [](Painter& p, int, int, float) {
        roundButton(p, 128);
        p.rect({28, 34}, {70, 72}, hex(0x8a5a32));  // the drum's body
        for (float x : {35.0f, 49.0f, 63.0f}) p.stroke({{x, 38}, {x, 68}}, 3, hex(0x5a3a20));
        p.ellipse({49, 72}, 21, 7, hex(0xe8d2a4));  // and its skin
        p.circle({88, 82}, 13, hex(0xc0304a));      // a berry
        p.circle({84, 86}, 4, hex(0xff9aa4));
        p.stroke({{88, 95}, {93, 103}}, 3, hex(0x5f8a3a));
    });
    // Behind the sound button: white, so the game tints it (red with the sound off) into a ring
    // around the button's own face.
    ui.animation("soundBacking", 1, iconStyle(96, 96), [](Painter& p, int, int, float) {
        p.circle({48, 48}, 46, hex(0xffffff));
    });
    ui.write(directory);

    // Laid over the whole screen as the animal dies: light in the middle, dense at the edges.
    // White, so the game tints it and fades it in.
    Sheet vignette("vignette");
    vignette.animation("vignette", 1, iconStyle(320, 180), [](Painter& p, int, int, float) {
        const Pt centre = p.map({160, 90});
        const Pt half{160.0f * kSuper, 90.0f * kSuper};
        p.canvas().fillShader([=](float x, float y) {
            // 1 at the middle of each edge, about 1.4 in the corners.
            const float d = std::hypot((x - centre.x) / half.x, (y - centre.y) / half.y);
            const float edge = std::clamp((d - 0.25f) / 0.65f, 0.0f, 1.0f);
            return Colour{1, 1, 1, 0.3f + 0.7f * edge * edge * (3 - 2 * edge)};
        });
    });
    vignette.write(directory);
}

}  // namespace artgen

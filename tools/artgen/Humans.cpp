// Hunters, the chief and the thrown spear.
#include <cmath>
#include <numbers>

#include "Biped.hpp"
#include "PoseMath.hpp"
#include "Sheets.hpp"

namespace artgen {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Forest hunters of our own world: earthy leathers under a rust-red hooded cloak, warm enough to
// stand out against the cool blue and violet backdrops. The spear keeps the colours of the
// thrown spear sheet.
BipedLook hunterLook() {
    BipedLook l;
    l.skin = hex(0xd29a72);
    l.tunic = hex(0x6f7a3e);
    l.trousers = hex(0x4f4538);
    l.boots = hex(0x35241a);
    l.leather = hex(0xa9763f);
    l.cloak = hex(0x9a4a2c);
    l.cloakShadow = hex(0x6e3320);
    l.trim = hex(0xc9a24a);
    l.hair = hex(0x3a2618);
    l.horn = hex(0xe9dcc0);
    l.weapon = hex(0x8a6440);
    l.weaponTip = hex(0xd8d4cc);
    return l;
}

// Their leader: a head taller and much broader, wrapped in a grey wolf-fur mantle under an iron
// horned helm, a dark beard and a heavy spiked club.
BipedLook chiefLook() {
    BipedLook l = hunterLook();
    l.size = 1.12f;
    l.bulk = 1.3f;
    l.outfit = Outfit::FurMantle;
    l.tunic = hex(0x7a2f26);
    l.trousers = hex(0x3e3a36);
    l.cloak = hex(0x9a8c78);
    l.cloakShadow = hex(0x645a4c);
    l.trim = hex(0x7d858c);
    l.hair = hex(0x4a2e1c);
    l.weapon = hex(0x5a3722);
    l.weaponTip = hex(0xb8bcc0);
    return l;
}

BipedPose idlePose(float phase) {
    BipedPose q;
    q.lean = 0.015f * std::sin(phase * kTau);  // breathing
    q.legs = {LimbPose{0.12f, 0.1f}, {-0.1f, 0.1f}};
    q.arms = {LimbPose{0.35f, 1.1f + 0.05f * std::sin(phase * kTau)}, {-0.1f, 0.3f}};
    q.weaponAngle = 1.45f;
    q.weaponGrip = 0.35f;
    return q;
}

/// Walking and running differ in stride, lean and how the spear is carried.
BipedPose stridePose(float phase, float stride, float lean) {
    const float a = phase * kTau;
    BipedPose q;
    q.lean = lean;
    auto leg = [&](float offset) {
        const float s = std::sin(a + offset);
        return LimbPose{stride * s, 0.15f + 1.4f * stride * std::max(0.0f, std::cos(a + offset))};
    };
    q.legs = {leg(0), leg(kPi)};
    q.arms = {LimbPose{0.5f + 0.2f * stride * std::sin(a + kPi), 1.0f},
              {0.6f * stride * std::sin(a), 0.4f + 0.6f * stride}};
    q.weaponAngle = 1.45f - lean * 1.2f;
    q.weaponGrip = 0.4f;
    return q;
}

BipedPose strikePose(int i) {
    BipedPose q = idlePose(0);
    const float swing[] = {0.2f, -0.2f, 1.5f, 1.45f, 0.6f};
    const float bend[] = {1.2f, 1.6f, 0.05f, 0.1f, 0.9f};
    const float lean[] = {0.0f, -0.1f, 0.3f, 0.28f, 0.1f};
    q.arms[0] = {swing[i], bend[i]};
    q.lean = lean[i];
    q.legs = {LimbPose{0.2f + lean[i], 0.3f}, {-0.25f - lean[i], 0.1f}};
    q.weaponAngle = i >= 2 && i <= 3 ? 0.02f : 0.25f;
    q.weaponGrip = i >= 2 && i <= 3 ? 0.5f : 0.55f;
    return q;
}

BipedPose throwPose(int i) {
    BipedPose q = idlePose(0);
    const float swing[] = {2.4f, 2.9f, 2.2f, 1.2f, 0.6f};
    const float bend[] = {0.6f, 0.4f, 0.2f, 0.2f, 0.6f};
    const float lean[] = {-0.05f, -0.15f, 0.15f, 0.3f, 0.15f};
    q.arms[0] = {swing[i], bend[i]};
    q.arms[1] = {0.9f - lean[i], 0.3f};
    q.lean = lean[i];
    q.legs = {LimbPose{0.3f, 0.3f}, {-0.3f, 0.1f}};
    q.weaponAngle = 0.2f + 0.15f * float(i);
    q.weaponGrip = 0.45f;
    q.weapon = i >= 3 ? Weapon::None : Weapon::Spear;  // the spear sheet takes over in flight
    return q;
}

BipedPose crouchPose(float depth) {
    BipedPose q = idlePose(0);
    q.lean = 0.45f * depth;
    q.legs = {LimbPose{0.85f * depth, 1.6f * depth}, {0.4f * depth, 1.75f * depth}};
    q.arms[0] = {0.6f + 0.3f * depth, 1.0f};
    q.weaponAngle = 1.45f - 1.2f * depth;
    return q;
}

FrameStyle humanStyle(int w, int h, int ms) {
    FrameStyle s;
    s.width = w, s.height = h, s.durationMs = ms;
    s.outline = 1.25f;
    s.outlineColour = hex(0x1a0e0a);
    return s;
}

/// Stands the rig at the frame's bottom centre, mirrored to face left.
FrameDrawer facingLeft(const FrameStyle& frame, const BipedLook& look,
                       std::function<BipedPose(int, int, float)> poseFor) {
    return [frame, look, poseFor](Painter& p, int i, int n, float phase) {
        p.translate({frame.width / 2.0f, 2});
        p.scale(-1, 1);
        drawBiped(p, look, grounded(look, poseFor(i, n, phase)));
    };
}

/// Falls backwards about the feet and comes to rest on the ground, `shift` sprite pixels towards
/// the feet so the fallen body, head and helm included, stays inside the frame.
FrameDrawer fallingBack(const FrameStyle& frame, const BipedLook& look, BipedPose pose,
                        float shift) {
    return [frame, look, pose, shift](Painter& p, int i, int n, float) {
        const float t = ease(float(i + 1) / float(n));
        p.translate({frame.width / 2.0f, 2 + 10 * t * look.size});
        p.scale(-1, 1);
        p.translate({shift * t, 0});
        p.rotate(1.45f * t);
        BipedPose q = pose;
        q.eyesClosed = true;
        q.arms = {LimbPose{0.6f + 1.4f * t, 0.2f}, {1.2f * t, 0.4f}};
        drawBiped(p, look, q);
    };
}

}  // namespace

Sheet hunterSheet() {
    Sheet sheet("hunter");
    const BipedLook look = hunterLook();
    const FrameStyle frame = humanStyle(160, 128, 160);
    sheet.animation("idle", 4, frame,
                    facingLeft(frame, look, [](int, int, float ph) { return idlePose(ph); }));
    FrameStyle walk = frame;
    walk.durationMs = 120;
    sheet.animation("walk", 6, walk, facingLeft(frame, look, [](int, int, float ph) {
                        return stridePose(ph, 0.45f, 0.04f);
                    }));
    walk.durationMs = 80;
    sheet.animation("run", 6, walk, facingLeft(frame, look, [](int, int, float ph) {
                        return stridePose(ph, 0.85f, 0.22f);
                    }));
    FrameStyle quick = frame;
    quick.durationMs = 90;
    sheet.animation("strike", 5, quick,
                    facingLeft(frame, look, [](int i, int, float) { return strikePose(i); }));
    sheet.animation("throw", 5, quick,
                    facingLeft(frame, look, [](int i, int, float) { return throwPose(i); }));
    sheet.animation("crouch", 3, quick, facingLeft(frame, look, [](int i, int n, float) {
                        return crouchPose(ease(float(i + 1) / float(n)));
                    }));
    FrameStyle slow = frame;
    slow.durationMs = 130;
    BipedPose fallen = idlePose(0);
    fallen.weapon = Weapon::None;
    sheet.animation("dead", 4, slow, fallingBack(frame, look, fallen, 50));
    return sheet;
}

Sheet chiefSheet() {
    Sheet sheet("chief");
    BipedLook look = chiefLook();
    const FrameStyle frame = humanStyle(176, 160, 170);
    auto club = [](BipedPose q) {
        q.weapon = Weapon::Club;
        return q;
    };
    sheet.animation("idle", 4, frame, facingLeft(frame, look, [&](int, int, float ph) {
                        BipedPose q = club(idlePose(ph));
                        q.weaponAngle = -1.2f;
                        return q;
                    }));
    FrameStyle walk = frame;
    walk.durationMs = 130;
    sheet.animation("walk", 6, walk, facingLeft(frame, look, [&](int, int, float ph) {
                        BipedPose q = club(stridePose(ph, 0.4f, 0.05f));
                        q.weaponAngle = -1.2f;
                        return q;
                    }));
    FrameStyle quick = frame;
    quick.durationMs = 90;
    sheet.animation("frontAttack", 5, quick, facingLeft(frame, look, [&](int i, int, float) {
                        // Overhead smash: club raised behind, brought down in front.
                        const float swing[] = {2.6f, 3.0f, 1.7f, 0.9f, 0.6f};
                        const float clubAngle[] = {2.9f, 3.3f, 1.2f, -0.6f, -0.3f};
                        BipedPose q = club(idlePose(0));
                        q.arms[0] = {swing[i], 0.25f};
                        q.weaponAngle = clubAngle[i];
                        q.lean = i >= 3 ? 0.3f : -0.1f;
                        q.legs = {LimbPose{0.35f, 0.4f}, {-0.3f, 0.1f}};
                        return q;
                    }));
    quick.durationMs = 60;
    sheet.animation("spin", 6, quick, [frame, look](Painter& p, int, int, float phase) {
        // A whirl: the body turns away on half the frames while the club sweeps round.
        const float a = phase * kTau;
        p.translate({frame.width / 2.0f, 2});
        p.scale(-std::cos(a) >= 0 ? 1.0f : -1.0f, 1);
        BipedPose q = idlePose(0);
        q.weapon = Weapon::Club;
        q.arms[0] = {kPi / 2, 0.05f};
        q.arms[1] = {kPi / 2 - 0.1f, 0.1f};
        q.weaponAngle = 0.9f + 0.2f * std::sin(a);
        q.legs = {LimbPose{0.25f, 0.5f}, {-0.25f, 0.5f}};
        // A pale sweep behind the body: under the outline threshold, so it stays a blur.
        Path sweep;
        for (int i = 0; i <= 16; ++i)
            sweep.push_back(polar({0, 105}, 66, 0.4f + 2.4f * float(i) / 16));
        p.stroke(sweep, 10, hex(0xf2e6c8, 0.3f));
        drawBiped(p, look, grounded(look, q));
    });
    sheet.animation("hurt", 2, frame, facingLeft(frame, look, [&](int i, int, float) {
                        BipedPose q = club(idlePose(0));
                        q.lean = i == 0 ? -0.3f : -0.15f;
                        q.headTilt = -0.3f;
                        q.eyesClosed = true;
                        q.arms[1] = {1.0f, 0.8f};
                        q.weaponAngle = -2.0f;
                        return q;
                    }));
    FrameStyle slow = frame;
    slow.durationMs = 140;
    BipedPose fallen = idlePose(0);
    fallen.weapon = Weapon::None;
    sheet.animation("dead", 4, slow, fallingBack(frame, look, fallen, 62));
    return sheet;
}

Sheet spearSheet() {
    Sheet sheet("spear");
    FrameStyle frame;
    frame.width = 96, frame.height = 12;
    frame.pivot = {0.5f, 0.5f};
    frame.outline = 0.75f;
    frame.outlineColour = hex(0x1a0e0a);
    const BipedLook look = hunterLook();
    // Points left like the hunters that throw it; a positive scale flies left.
    sheet.animation("fly", 1, frame, [&](Painter& p, int, int, float) {
        drawSpear(p, {94, 6}, kPi, 92, look.weapon, look.weaponTip);
    });
    return sheet;
}

}  // namespace artgen

#include "Biped.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artgen {
namespace {

constexpr float kDown = -std::numbers::pi_v<float> / 2;
// Unscaled rig lengths in sprite pixels: about 1.7 units tall at 64 pixels a unit.
constexpr float kThigh = 26, kShin = 25, kTorso = 34, kUpperArm = 18, kForearm = 17;
constexpr float kHeadRadius = 9;

struct Joints {
    Pt hip, neck, head, shoulder;
};

Joints joints(const BipedLook& l, const BipedPose& q) {
    const float s = l.size;
    Joints j;
    j.hip = {0, q.hipHeight * s};
    j.neck = polar(j.hip, kTorso * s, std::numbers::pi_v<float> / 2 - q.lean);
    j.shoulder = lerp(j.hip, j.neck, 0.9f);
    j.head = polar(j.neck, (kHeadRadius + 3) * s, std::numbers::pi_v<float> / 2 - q.lean * 0.6f);
    return j;
}

Pt drawLeg(Painter& p, const BipedLook& l, Pt hip, LimbPose leg, bool far) {
    const float s = l.size;
    const float thighAngle = kDown + leg.swing;
    const Pt knee = polar(hip, kThigh * s, thighAngle);
    const Pt ankle = polar(knee, kShin * s, thighAngle - leg.bend);
    const Colour skin = far ? shade(l.skinShadow, 0.8f) : l.skin;
    p.capsule(hip, knee, 6.0f * s, 4.5f * s, skin);
    p.capsule(knee, ankle, 4.5f * s, 3.5f * s, skin);
    p.ellipse(ankle + Pt{3.5f * s, -1.0f * s}, 6.0f * s, 3.0f * s,
              far ? shade(l.clothShadow, 0.7f) : l.clothShadow);
    return ankle;
}

Pt drawArm(Painter& p, const BipedLook& l, Pt shoulder, LimbPose arm, bool far) {
    const float s = l.size;
    const float upperAngle = kDown + arm.swing;
    const Pt elbow = polar(shoulder, kUpperArm * s, upperAngle);
    const Pt hand = polar(elbow, kForearm * s, upperAngle + arm.bend);
    const Colour skin = far ? shade(l.skinShadow, 0.8f) : l.skin;
    p.capsule(shoulder, elbow, 4.5f * s, 3.8f * s, skin);
    p.capsule(elbow, hand, 3.8f * s, 3.2f * s, skin);
    p.circle(hand, 4.0f * s, skin);
    return hand;
}

void drawWeapon(Painter& p, const BipedLook& l, const BipedPose& q, Pt hand) {
    const float s = l.size;
    if (q.weapon == Weapon::Spear) {
        const float length = 92 * s;
        drawSpear(p, polar(hand, -length * q.weaponGrip, q.weaponAngle), q.weaponAngle, length,
                  l.weapon, l.weaponTip);
    } else if (q.weapon == Weapon::Club) {
        const Pt end = polar(hand, 40 * s, q.weaponAngle);
        p.capsule(polar(hand, -6 * s, q.weaponAngle), end, 3 * s, 5 * s, l.weapon);
        p.circle(end, 9 * s, l.weapon);
        for (int i = 0; i < 5; ++i)  // studs: the club must look dangerous as a silhouette
            p.circle(polar(end, 9 * s, q.weaponAngle + float(i - 2) * 0.7f), 2.5f * s, l.weaponTip);
    }
}

void drawHead(Painter& p, const BipedLook& l, const BipedPose& q, Pt head) {
    const float s = l.size, r = kHeadRadius * s;
    p.push();
    p.translate(head);
    p.rotate(-q.headTilt);
    if (l.chief) {
        // A fan of feathers behind the head, then a carved mask.
        for (int i = 0; i < 7; ++i) {
            const float a = std::numbers::pi_v<float> / 2 + float(i - 3) * 0.28f + 0.15f;
            const Pt tip = polar({0, r * 0.3f}, r * 3.0f, a);
            p.capsule({0, r * 0.3f}, tip, r * 0.2f, r * 0.45f, i % 2 ? l.accent : l.band);
            p.circle(tip, r * 0.25f, hex(0x1c1412));
        }
        p.ellipse({0, 0}, r * 1.1f, r * 1.25f, l.skin);
        p.roundRect({-r * 0.2f, -r * 1.0f}, {r * 1.25f, r * 0.95f}, r * 0.35f, l.cloth);
        p.rect({r * 0.1f, r * 0.15f}, {r * 1.2f, r * 0.4f}, l.band);
        p.ellipse({r * 0.75f, r * 0.28f}, r * 0.2f, r * 0.12f, hex(0x140c0a));
        p.rect({r * 0.3f, -r * 0.55f}, {r * 1.2f, -r * 0.35f}, l.accent);
    } else {
        p.circle({0, 0}, r, l.skin);
        p.ellipse({-r * 0.3f, r * 0.35f}, r * 0.85f, r * 0.7f, hex(0x1c1412));  // hair
        p.polygon({{r * 0.7f, r * 0.1f}, {r * 1.35f, -r * 0.2f}, {r * 0.75f, -r * 0.35f}}, l.skin);
        p.rect({-r * 1.0f, r * 0.2f}, {r * 0.95f, r * 0.5f}, l.band);
        p.capsule({-r * 0.8f, r * 0.5f}, {-r * 1.5f, r * 1.9f}, r * 0.12f, r * 0.3f, l.accent);
        if (q.eyesClosed)
            p.stroke({{r * 0.35f, -r * 0.05f}, {r * 0.75f, -r * 0.05f}}, 1.2f, hex(0x140c0a));
        else
            p.circle({r * 0.55f, 0}, r * 0.14f, hex(0x140c0a));
        p.rect({r * 0.2f, -r * 0.45f}, {r * 0.95f, -r * 0.32f}, l.accent);  // face paint
    }
    p.pop();
}

}  // namespace

BipedPose grounded(const BipedLook& l, BipedPose q) {
    float lowest = 0;
    for (const LimbPose& leg : q.legs) {
        const float thighAngle = kDown + leg.swing;
        const Pt knee = polar({0, 0}, kThigh * l.size, thighAngle);
        const Pt ankle = polar(knee, kShin * l.size, thighAngle - leg.bend);
        lowest = std::min({lowest, ankle.y, knee.y});
    }
    // Half the foot's height below the ankle.
    q.hipHeight = (-lowest + 4.0f * l.size) / l.size;
    return q;
}

void drawSpear(Painter& p, Pt butt, float angle, float length, Colour shaft, Colour tip) {
    const Pt headBase = polar(butt, length * 0.86f, angle);
    p.capsule(butt, headBase, 1.6f, 1.6f, shaft);
    const Pt point = polar(butt, length, angle);
    const Pt side = rotated({0, length * 0.045f}, angle);
    p.polygon({headBase + side, point, headBase - side, polar(headBase, -length * 0.03f, angle)},
              tip);
    p.capsule(polar(headBase, -length * 0.05f, angle), headBase, 2.2f, 2.2f, shade(shaft, 0.6f));
}

void drawBiped(Painter& p, const BipedLook& l, const BipedPose& q) {
    const float s = l.size;
    const Joints j = joints(l, q);
    const Pt farShoulder = j.shoulder + Pt{-3 * s, 0};
    drawArm(p, l, farShoulder, q.arms[1], true);
    drawLeg(p, l, j.hip + Pt{-2 * s, 0}, q.legs[1], true);
    drawLeg(p, l, j.hip + Pt{2 * s, 0}, q.legs[0], false);

    p.capsule(j.hip, j.neck, 9 * s, 10.5f * s, l.skin);
    p.capsule(lerp(j.hip, j.neck, 0.4f) + Pt{-2 * s, 0}, j.neck + Pt{-3 * s, -2 * s}, 5 * s, 7 * s,
              l.skinShadow);
    // Hide skirt and a strap across the chest.
    const Pt waist = lerp(j.hip, j.neck, 0.12f);
    p.polygon({waist + Pt{-11 * s, 0}, waist + Pt{11 * s, 0}, j.hip + Pt{15 * s, -20 * s},
               j.hip + Pt{-14 * s, -19 * s}},
              l.cloth);
    p.rect(waist + Pt{-10 * s, -2 * s}, waist + Pt{10 * s, 2.5f * s}, l.clothShadow);
    if (l.chief) {
        p.polygon({j.neck + Pt{-12 * s, 2 * s}, j.neck + Pt{10 * s, 2 * s},
                   j.hip + Pt{-6 * s, 10 * s}, j.hip + Pt{-20 * s, -8 * s}},
                  l.clothShadow);  // cape
        for (int i = 0; i < 5; ++i)
            p.circle(j.neck + Pt{float(i - 2) * 4.0f * s, -3 * s - float(i % 2) * s}, 2.2f * s,
                     l.weaponTip);  // necklace
    } else {
        p.stroke({j.neck + Pt{-6 * s, -2 * s}, waist + Pt{7 * s, 2 * s}}, 3 * s, l.clothShadow);
    }
    drawHead(p, l, q, j.head);
    const Pt hand = drawArm(p, l, j.shoulder + Pt{2 * s, 0}, q.arms[0], false);
    drawWeapon(p, l, q, hand);
    p.circle(hand, 4.0f * s, l.skin);  // the fingers close over the shaft
}

}  // namespace artgen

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

Colour farShade(Colour c) {
    return shade(c, 0.72f);
}

Pt drawLeg(Painter& p, const BipedLook& l, Pt hip, LimbPose leg, bool far) {
    const float s = l.size;
    const float thighAngle = kDown + leg.swing;
    const Pt knee = polar(hip, kThigh * s, thighAngle);
    const Pt ankle = polar(knee, kShin * s, thighAngle - leg.bend);
    auto tone = [far](Colour c) { return far ? farShade(c) : c; };
    p.capsule(hip, knee, 6.0f * s, 4.8f * s, tone(l.trousers));
    p.capsule(knee, ankle, 4.8f * s, 3.8f * s, tone(l.trousers));
    // A tall boot from mid-shin, wider than the trouser leg: the feet must read as shod at phone
    // size.
    p.capsule(lerp(knee, ankle, 0.45f), ankle, 5.2f * s, 4.3f * s, tone(l.boots));
    p.ellipse(ankle + Pt{3.8f * s, -1.2f * s}, 7.0f * s, 3.4f * s, tone(l.boots));
    return ankle;
}

Pt drawArm(Painter& p, const BipedLook& l, Pt shoulder, LimbPose arm, bool far) {
    const float s = l.size, b = l.bulk;
    const float upperAngle = kDown + arm.swing;
    const Pt elbow = polar(shoulder, kUpperArm * s, upperAngle);
    const Pt hand = polar(elbow, kForearm * s, upperAngle + arm.bend);
    auto tone = [far](Colour c) { return far ? farShade(c) : c; };
    p.capsule(shoulder, elbow, 5.0f * s * b, 4.2f * s * b, tone(l.tunic));
    p.capsule(elbow, hand, 4.2f * s * b, 3.4f * s, tone(l.tunic));
    p.capsule(lerp(elbow, hand, 0.45f), lerp(elbow, hand, 0.8f), 4.3f * s, 3.9f * s,
              tone(shade(l.leather, 0.7f)));  // bracer
    p.circle(hand, 4.0f * s, tone(l.skin));
    return hand;
}

void drawWeapon(Painter& p, const BipedLook& l, const BipedPose& q, Pt hand) {
    const float s = l.size;
    if (q.weapon == Weapon::Spear) {
        const float length = 92 * s;
        drawSpear(p, polar(hand, -length * q.weaponGrip, q.weaponAngle), q.weaponAngle, length,
                  l.weapon, l.weaponTip);
    } else if (q.weapon == Weapon::Club) {
        // A knotted log thickening to a head bound with an iron ring and studded with spikes:
        // it must look heavy and dangerous as a silhouette.
        const Pt end = polar(hand, 40 * s, q.weaponAngle);
        p.capsule(polar(hand, -7 * s, q.weaponAngle), end, 3.2f * s, 7 * s, l.weapon);
        for (int i = 0; i < 6; ++i)
            p.polygon({polar(end, 7 * s, q.weaponAngle + float(i) * 1.05f + 0.3f),
                       polar(end, 15 * s, q.weaponAngle + float(i) * 1.05f + 0.52f),
                       polar(end, 7 * s, q.weaponAngle + float(i) * 1.05f + 0.75f)},
                      l.weaponTip);
        p.circle(end, 10 * s, l.weapon);
        p.circle(polar(end, 3 * s, q.weaponAngle + 2.2f), 4 * s, shade(l.weapon, 1.35f));
        const Pt ring = polar(hand, 24 * s, q.weaponAngle);
        const Pt across = rotated({0, 6.2f * s}, q.weaponAngle);
        p.capsule(ring + across, ring - across, 2.2f * s, 2.2f * s, l.trim);
    }
}

/// The hunter's hood: a peak falling back behind the head, the face in its shadowed opening.
void drawHood(Painter& p, const BipedLook& l, const BipedPose& q, float r) {
    Path hood = {{r * 0.9f, r * 0.55f}};
    quadTo(hood, {r * 0.6f, r * 1.55f}, {-r * 0.5f, r * 1.35f});
    quadTo(hood, {-r * 1.5f, r * 1.1f}, {-r * 2.1f, r * 0.15f});  // the peak
    quadTo(hood, {-r * 1.5f, -r * 0.7f}, {-r * 1.0f, -r * 1.3f});
    hood.push_back({r * 0.6f, -r * 1.25f});
    p.polygon(hood, l.cloak);
    p.ellipse({r * 0.25f, -r * 0.05f}, r * 0.95f, r * 1.0f, shade(l.cloakShadow, 0.6f));
    p.ellipse({r * 0.42f, -r * 0.15f}, r * 0.72f, r * 0.8f, l.skin);
    p.polygon({{r * 1.0f, r * 0.05f}, {r * 1.4f, -r * 0.3f}, {r * 1.0f, -r * 0.45f}}, l.skin);
    p.stroke({{r * 0.95f, r * 0.5f}, {r * 0.2f, r * 0.8f}, {-r * 0.4f, r * 0.45f}}, r * 0.18f,
             l.cloakShadow);  // the brim's fold
    if (q.eyesClosed)
        p.stroke({{r * 0.45f, r * 0.05f}, {r * 0.85f, r * 0.05f}}, 1.2f, hex(0x140c0a));
    else
        p.circle({r * 0.68f, r * 0.05f}, r * 0.15f, hex(0x140c0a));
}

/// A curved horn from the helm, tapering to its tip.
void drawHorn(Painter& p, Pt base, Pt bend, Pt tip, float r, Colour colour) {
    Path curve = {base};
    quadTo(curve, bend, tip, 8);
    for (size_t i = 0; i + 1 < curve.size(); ++i) {
        const float t0 = float(i) / float(curve.size() - 1);
        const float t1 = float(i + 1) / float(curve.size() - 1);
        const Colour c = t1 > 0.75f ? shade(colour, 0.7f) : colour;
        p.capsule(curve[i], curve[i + 1], r * (1 - 0.8f * t0), r * (1 - 0.8f * t1), c);
    }
}

/// The chief's head: a full beard, an iron helm with a nose guard and two great horns.
void drawHelmedHead(Painter& p, const BipedLook& l, const BipedPose& q, float r) {
    // The horns spread to both sides; seen from the side one sweeps forward, the other back.
    drawHorn(p, {-r * 0.6f, r * 0.7f}, {-r * 2.4f, r * 0.9f}, {-r * 2.0f, r * 2.4f}, r * 0.45f,
             farShade(l.horn));
    p.circle({0, 0}, r, l.skin);
    p.polygon({{r * 0.2f, r * 0.1f}, {r * 1.4f, -r * 0.3f}, {r * 0.95f, -r * 0.45f}}, l.skin);
    // Beard from ear to ear, spilling onto the mantle.
    Path beard = {{-r * 0.6f, r * 0.15f}, {r * 1.15f, -r * 0.5f}};
    quadTo(beard, {r * 1.5f, -r * 1.9f}, {r * 0.4f, -r * 2.7f});
    quadTo(beard, {-r * 0.4f, -r * 1.8f}, {-r * 0.95f, -r * 0.7f});
    p.polygon(beard, l.hair);
    Path helm = {{-r * 1.15f, -r * 0.05f}};
    quadTo(helm, {-r * 1.1f, r * 1.35f}, {r * 0.15f, r * 1.2f});
    quadTo(helm, {r * 1.2f, r * 1.05f}, {r * 1.2f, r * 0.15f});
    p.polygon(helm, l.trim);
    p.rect({-r * 1.2f, -r * 0.05f}, {r * 1.25f, r * 0.3f}, shade(l.trim, 0.7f));  // brow band
    p.polygon({{r * 0.95f, r * 0.3f},
               {r * 1.25f, r * 0.3f},
               {r * 1.2f, -r * 0.5f},
               {r * 1.0f, -r * 0.45f}},
              shade(l.trim, 0.7f));  // nose guard
    p.ellipse({-r * 0.2f, r * 0.85f}, r * 0.45f, r * 0.2f, shade(l.trim, 1.4f), -0.3f);
    if (q.eyesClosed)
        p.stroke({{r * 0.4f, -r * 0.2f}, {r * 0.8f, -r * 0.2f}}, 1.2f, hex(0x140c0a));
    else
        p.circle({r * 0.62f, -r * 0.2f}, r * 0.16f, hex(0x140c0a));
    drawHorn(p, {r * 0.1f, r * 0.8f}, {r * 2.0f, r * 1.0f}, {r * 1.6f, r * 2.5f}, r * 0.5f, l.horn);
}

void drawHead(Painter& p, const BipedLook& l, const BipedPose& q, Pt head) {
    const float r = kHeadRadius * l.size;
    p.push();
    p.translate(head);
    p.rotate(-q.headTilt);
    if (l.outfit == Outfit::FurMantle)
        drawHelmedHead(p, l, q, r);
    else
        drawHood(p, l, q, r);
    p.pop();
}

/// Appends the hem from `from` to `to`: straight for a cloak, in shaggy tufts for fur.
void hem(Path& path, Pt from, Pt to, bool shaggy, float depth) {
    const int tufts = 6;
    for (int i = 0; i <= tufts; ++i) {
        const float t = float(i) / float(tufts);
        const Pt on = lerp(from, to, t);
        path.push_back(on);
        if (shaggy && i < tufts)
            path.push_back(lerp(from, to, t + 0.5f / float(tufts)) + Pt{0, -depth});
    }
}

/// What hangs down the back behind the body and the far limbs: cloak or fur. It swings back with
/// the lean and the stride so running hunters trail it.
void drawBackDrape(Painter& p, const BipedLook& l, const BipedPose& q, const Joints& j) {
    const float s = l.size, b = l.bulk;
    const bool fur = l.outfit == Outfit::FurMantle;
    const float length = fur ? 40 : 46;
    const float trail = (6 + 40 * q.lean + 4 * q.legs[1].swing) * s;
    const Pt top = j.neck + Pt{-2 * s, 0};
    Path drape = {top + Pt{6 * s * b, 1 * s}};
    const Pt backHem = top + Pt{-20 * s * b - trail, -length * s};
    const Pt frontHem = top + Pt{-2 * s * b - trail * 0.5f, -(length + 4) * s};
    drape.push_back(top + Pt{-10 * s * b, -4 * s});
    quadTo(drape, top + Pt{-14 * s * b - trail * 0.3f, -length * 0.5f * s}, backHem, 6);
    hem(drape, backHem, frontHem, fur, 4 * s);
    p.polygon(drape, l.cloakShadow);
}

/// Over the shoulders: the hood's cowl, or the chief's shaggy fur collar.
void drawShoulderPiece(Painter& p, const BipedLook& l, const Joints& j) {
    const float s = l.size, b = l.bulk;
    const bool fur = l.outfit == Outfit::FurMantle;
    const float drop = fur ? 20 : 13;
    Path piece = {j.neck + Pt{8 * s * b, 4 * s * b}, j.neck + Pt{-10 * s * b, 5 * s * b}};
    const Pt back = j.neck + Pt{-13 * s * b, -drop * s};
    const Pt front = j.neck + Pt{12 * s * b, -(drop - 4) * s};
    piece.push_back(back);
    hem(piece, back, front, fur, 4.5f * s);
    p.polygon(piece, l.cloak);
    if (fur)
        for (int i = 0; i < 4; ++i)  // darker locks so the fur reads as fur, not a poncho
            p.capsule(j.neck + Pt{(float(i) * 5 - 9) * s * b, -3 * s},
                      j.neck + Pt{(float(i) * 5 - 10) * s * b, -(drop - 3) * s}, 1.2f * s, 0.6f * s,
                      l.cloakShadow);
}

/// Tunic, its hem over the thighs, the belt and the satchel on its strap.
void drawTorso(Painter& p, const BipedLook& l, const Joints& j) {
    const float s = l.size, b = l.bulk;
    // Stops short of the neck so the rounded top stays under the shoulder piece.
    p.capsule(j.hip, lerp(j.hip, j.neck, 0.72f), 9.5f * s * b, 11 * s * b, l.tunic);
    p.capsule(lerp(j.hip, j.neck, 0.4f) + Pt{-3 * s * b, 0}, j.neck + Pt{-4 * s * b, -2 * s},
              5 * s * b, 7 * s * b, shade(l.tunic, 0.8f));  // the back in shadow
    const Pt waist = lerp(j.hip, j.neck, 0.12f);
    p.polygon({waist + Pt{-11 * s * b, 0}, waist + Pt{11 * s * b, 0},
               j.hip + Pt{13 * s * b, -17 * s}, j.hip + Pt{-13 * s * b, -16 * s}},
              l.tunic);
    if (l.outfit == Outfit::HoodedCloak) {
        p.stroke({j.neck + Pt{6 * s, -3 * s}, waist + Pt{-8 * s, 1 * s}}, 2.6f * s,
                 shade(l.leather, 0.75f));
        p.roundRect(j.hip + Pt{-16 * s, -11 * s}, j.hip + Pt{-4 * s, 1 * s}, 2.5f * s, l.leather);
        p.roundRect(j.hip + Pt{-16.5f * s, -4 * s}, j.hip + Pt{-3.5f * s, 1.5f * s}, 2 * s,
                    shade(l.leather, 0.75f));  // flap
    }
    p.rect(waist + Pt{-10.5f * s * b, -2.2f * s}, waist + Pt{10.5f * s * b, 2.5f * s}, l.boots);
    p.roundRect(waist + Pt{5 * s * b, -2.8f * s}, waist + Pt{10 * s * b, 3.1f * s}, 1 * s,
                l.trim);  // buckle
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
    drawBackDrape(p, l, q, j);
    drawArm(p, l, j.shoulder + Pt{-3 * s, 0}, q.arms[1], true);
    drawLeg(p, l, j.hip + Pt{-2 * s, 0}, q.legs[1], true);
    drawLeg(p, l, j.hip + Pt{2 * s, 0}, q.legs[0], false);
    drawTorso(p, l, j);
    // The near arm goes under the shoulder piece, the weapon over it.
    const Pt hand = drawArm(p, l, j.shoulder + Pt{2 * s, 0}, q.arms[0], false);
    drawShoulderPiece(p, l, j);
    drawHead(p, l, q, j.head);
    drawWeapon(p, l, q, hand);
    p.circle(hand, 4.0f * s, l.skin);  // the fingers close over the shaft
}

}  // namespace artgen

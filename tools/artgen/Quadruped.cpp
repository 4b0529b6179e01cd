/*
 * Paints a four-legged animal in side view, facing +x with y upwards, from a look (proportions and
 * colours) and a pose (body position, joint angles and expression). Joints are worked out afresh
 * from the body centre: shoulder or haunch first, then hip, knee and paw. The drawing and the
 * ground measurement share that leg calculation, so a pose set down with lowestPaw meets the
 * ground as it is drawn. Depth comes purely from painting order, far side first. The head is drawn
 * in its own coordinates, inside a push and pop of the painter's transform.
 */
#include "Quadruped.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artgen {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDown = -kPi / 2;

struct LegChain {
    Pt hip, knee, paw;
};

// Stretch slides the shoulder and haunch apart along the body's axis without changing their
// height: with a bodyLength of 100 and a stretch of 1.1 they sit 33 either side of the centre
// before tilting.
Pt shoulder(const QuadLook& l, const QuadPose& q) {
    return q.body + rotated({l.bodyLength * 0.3f * q.stretch, l.bodyHeight * 0.1f}, q.tilt);
}
Pt haunch(const QuadLook& l, const QuadPose& q) {
    return q.body + rotated({-l.bodyLength * 0.3f * q.stretch, l.bodyHeight * 0.05f}, q.tilt);
}

// Indices 0 and 1 are the front legs, 2 and 3 the hind ones; odd indices are on the far side. Tilt
// moves the hip but does not turn the leg, because swing is measured from straight down.
LegChain legChain(const QuadLook& l, const QuadPose& q, int index) {
    const bool front = index < 2;
    const Pt hip =
        (front ? shoulder(l, q) : haunch(l, q)) + rotated({0, -l.bodyHeight * 0.2f}, q.tilt);
    const LegPose leg = q.legs[size_t(index)];
    // Positive swing carries the leg forward. The bend is then relative to the upper leg: swing
    // 0.2 with bend 0.5 puts the lower leg at 0.7 from vertical in front, and at -0.3 behind.
    const float upper = kDown + leg.swing;
    // Fore knees (wrists) fold backwards, hocks fold forwards: the canine silhouette.
    const float lower = front ? upper + leg.bend : upper - leg.bend;
    const Pt knee = polar(hip, l.upperLeg, upper);
    return {hip, knee, polar(knee, l.lowerLeg, lower)};
}

void drawLeg(Painter& p, const QuadLook& l, const LegChain& c, bool far, bool front) {
    const Colour colour = far ? shade(l.legs, 0.72f) : l.legs;
    const Colour upperColour = far ? shade(l.coatShadow, 0.8f) : l.coatShadow;
    const float w = l.legWidth;
    // Both capsules are 0.55 of the leg width at the knee, so they join without a step.
    p.capsule(c.hip, c.knee, w * (front ? 0.8f : 1.1f), w * 0.55f, upperColour);
    p.capsule(c.knee, c.paw, w * 0.55f, w * 0.45f, colour);
    // The paw's half height of 0.45 leg widths is also used in lowestPaw; change both together or
    // the feet will float or sink.
    p.ellipse(c.paw + Pt{w * 0.35f, 0}, w * 0.75f, w * 0.45f, colour);
}

void drawBushyTail(Painter& p, const QuadLook& l, const QuadPose& q) {
    const Pt base = haunch(l, q) + rotated({-l.bodyLength * 0.12f, l.bodyHeight * 0.2f}, q.tilt);
    const float angle = kPi + 0.2f - q.tailLift - l.tailCarriage + q.tilt;
    const Pt mid = polar(base, l.tailLength * 0.55f, angle + q.tailWave);
    // The wave counts double here compared with the middle point, so the end of the tail swings
    // furthest.
    const Pt tip = polar(base, l.tailLength, angle - 0.25f + q.tailWave * 2.0f);
    constexpr int kBlobs = 16;
    for (int i = 0; i <= kBlobs; ++i) {
        const float t = float(i) / kBlobs;
        // A point on the quadratic curve from base to tip. It is pulled towards mid but does not
        // pass through it.
        const Pt at = lerp(lerp(base, mid, t), lerp(mid, tip, t), t);
        // Widest two thirds along, like a brush: reads as a fox tail even as a silhouette.
        const float r =
            l.tailWidth * (0.35f + 0.75f * std::sin(std::min(1.0f, t * 1.15f) * kPi * 0.85f));
        // On a bushy tail the last four circles are plain tip colour, and the four before them
        // blend towards it.
        const Colour c = l.tail == TailKind::Bushy && t > 0.8f ? l.tailTip
                         : t > 0.5f ? mix(l.coat, l.tailTip, (t - 0.5f) * 2.5f)
                                    : l.coat;
        // A tufted tail is a thin cord a quarter as thick, never under radius 1, finished by the
        // ellipse below.
        p.circle(at, std::max(1.0f, r * (l.tail == TailKind::Tuft ? 0.25f : 1.0f)), c);
    }
    if (l.tail == TailKind::Tuft) p.ellipse(tip, l.tailWidth * 0.5f, l.tailWidth * 0.8f, l.tailTip);
}

// Expects the painter to be already moved to the head's centre and turned, with the muzzle along
// +x.
void drawCanineHead(Painter& p, const QuadLook& l, const QuadPose& q) {
    const float r = l.headRadius;
    const float earTilt = -q.earsBack * 1.1f;
    auto ear = [&](float x, Colour outer, Colour inner) {
        p.push();
        p.translate({x, r * 0.45f});
        p.rotate(earTilt - 0.15f);
        p.polygon({{-r * 0.42f, 0}, {r * 0.38f, 0}, {-r * 0.05f, l.earLength}}, outer);
        p.polygon({{-r * 0.22f, r * 0.1f}, {r * 0.2f, r * 0.1f}, {-r * 0.04f, l.earLength * 0.7f}},
                  inner);
        p.pop();
    };
    // The far ear goes before the skull, which hides its root; the near ear is painted after it.
    ear(-r * 0.45f, shade(l.coat, 0.75f), shade(l.coatShadow, 0.7f));
    // Lower jaw first so the open mouth shows dark inside.
    if (q.mouth > 0) {
        p.push();
        p.translate({r * 0.3f, -r * 0.35f});
        p.rotate(-q.mouth * 0.6f);
        p.capsule({0, 0}, {r * 0.6f + l.snout, -r * 0.05f}, r * 0.38f, r * 0.16f, l.belly);
        p.pop();
        p.ellipse({r * 0.7f + l.snout * 0.3f, -r * 0.45f}, r * 0.55f + l.snout * 0.3f,
                  r * 0.28f * (0.3f + q.mouth), hex(0x5a1a1e), -q.mouth * 0.3f);
        p.polygon({{r * 0.7f + l.snout * 0.6f, -r * 0.3f},
                   {r * 0.8f + l.snout * 0.6f, -r * 0.62f},
                   {r * 0.9f + l.snout * 0.6f, -r * 0.3f}},
                  hex(0xfff8e8));
    }
    p.ellipse({0, 0}, r * 1.05f, r * 0.9f, l.coat);
    p.capsule({r * 0.35f, -r * 0.15f}, {r * 0.75f + l.snout, -r * 0.3f}, r * 0.52f, r * 0.2f,
              l.coat);
    p.ellipse({r * 0.45f, -r * 0.45f}, r * 0.55f + l.snout * 0.3f, r * 0.32f, l.belly, -0.08f);
    p.circle({r * 0.78f + l.snout, -r * 0.28f}, r * 0.2f, l.nose);
    ear(r * 0.1f, l.coat, l.tailTip);
    const Pt eye{r * 0.42f, r * 0.12f};
    // The cross wins when both eye flags are set. Its arms have a fixed length and do not scale
    // with the head.
    if (q.eyeCross) {
        p.stroke({eye + Pt{-2, 2}, eye + Pt{2, -2}}, 1.3f, l.eye);
        p.stroke({eye + Pt{-2, -2}, eye + Pt{2, 2}}, 1.3f, l.eye);
    } else if (q.eyeClosed) {
        p.stroke({eye + Pt{-r * 0.22f, 0}, eye + Pt{0, -r * 0.1f}, eye + Pt{r * 0.22f, 0}}, 1.2f,
                 l.eye);
    } else {
        p.ellipse(eye, r * 0.24f, r * 0.3f, l.eye);
        p.circle(eye + Pt{r * 0.07f, r * 0.12f}, r * 0.1f, l.eyeGlint);
    }
}

void drawBovineHead(Painter& p, const QuadLook& l, const QuadPose& q) {
    const float r = l.headRadius;
    // Far horn, head block, muzzle, near horn sweeping up and forward.
    auto horn = [&](float x, Colour c) {
        // One curve runs out to the tip and the second comes back to the other side of the root;
        // filling the polygon closes the gap between them.
        Path h{{x - r * 0.2f, r * 0.45f}};
        quadTo(h, {x - r * 1.2f, r * 0.9f}, {x - r * 0.5f, r * 1.7f});
        quadTo(h, {x - r * 0.9f, r * 0.75f}, {x + r * 0.2f, r * 0.6f});
        p.polygon(h, c);
    };
    horn(-r * 0.1f, shade(l.horn, 0.75f));
    p.ellipse({0, 0}, r * 1.0f, r * 0.9f, l.coat, -0.3f);
    p.capsule({r * 0.2f, -r * 0.2f}, {r * 0.7f, -r * 0.9f}, r * 0.7f, r * 0.55f, l.coat);
    p.ellipse({r * 0.8f, -r * 1.05f}, r * 0.5f, r * 0.4f, l.belly, -0.4f);
    p.circle({r * 0.95f, -r * 1.0f}, r * 0.1f, l.nose);
    if (q.mouth > 0)
        p.ellipse({r * 0.6f, -r * 1.35f}, r * 0.35f, r * 0.2f * q.mouth, hex(0x3a1010));
    // A ragged brow fringe makes the head read as a buffalo at small sizes.
    for (int i = 0; i < 5; ++i)
        p.circle({-r * 0.5f + float(i) * r * 0.25f, r * 0.5f - float(i % 2) * r * 0.15f}, r * 0.3f,
                 l.coatShadow);
    horn(r * 0.35f, l.horn);
    const Pt eye{r * 0.35f, -r * 0.05f};
    // Both flags give the same short dash here, unlike on the canine head.
    if (q.eyeClosed || q.eyeCross) {
        p.stroke({eye + Pt{-2, 0}, eye + Pt{2, 0}}, 1.3f, l.eye);
    } else {
        p.circle(eye, r * 0.17f, hex(0xd8c8a0));
        p.circle(eye + Pt{r * 0.04f, 0}, r * 0.1f, hex(0x200808));
    }
}

}  // namespace

// Knees count as well as paws, so a folded leg rests on whichever is lower. Subtracting the limb's
// half thickness gives its lower edge rather than its joint. The body itself is not considered.
float lowestPaw(const QuadLook& look, const QuadPose& pose) {
    float lowest = 1e9f;
    for (int i = 0; i < 4; ++i) {
        const LegChain c = legChain(look, pose, i);
        lowest =
            std::min({lowest, c.paw.y - look.legWidth * 0.45f, c.knee.y - look.legWidth * 0.55f});
    }
    return lowest;
}

void drawQuadruped(Painter& p, const QuadLook& l, const QuadPose& q) {
    drawLeg(p, l, legChain(l, q, 3), true, false);
    drawLeg(p, l, legChain(l, q, 1), true, true);
    drawBushyTail(p, l, q);

    const float rx = l.bodyLength * 0.5f * q.stretch, ry = l.bodyHeight * 0.5f;
    p.ellipse(q.body, rx, ry, l.coatShadow, q.tilt);
    // Smaller and shifted up, so the shadow colour shows as a band about a quarter of ry deep
    // along the underside and almost vanishes on the back.
    p.ellipse(q.body + rotated({0, ry * 0.12f}, q.tilt), rx * 0.96f, ry * 0.86f, l.coat, q.tilt);
    p.ellipse(q.body + rotated({rx * 0.25f, -ry * 0.45f}, q.tilt), rx * 0.5f, ry * 0.42f, l.belly,
              q.tilt);
    const Pt sh = shoulder(l, q);
    if (l.hump > 0) {
        p.ellipse(sh + rotated({-l.hump * 0.2f, ry * 0.35f}, q.tilt), l.hump * 1.1f, l.hump,
                  l.coatShadow, q.tilt);
        p.ellipse(sh + rotated({-l.hump * 0.1f, ry * 0.45f}, q.tilt), l.hump * 0.95f, l.hump * 0.8f,
                  l.coat, q.tilt);
    }
    const Pt headCentre = sh + rotated(l.neck, q.tilt);
    p.capsule(sh, headCentre, ry * 0.75f, l.headRadius * 0.6f, l.coat);
    if (l.head == HeadKind::Canine)
        p.ellipse(lerp(sh, headCentre, 0.45f) + Pt{2, -3}, ry * 0.55f, ry * 0.6f, l.belly);

    p.push();
    p.translate(headCentre);
    // Head pitch is added to the body's tilt, so a pose needs a pitch of -tilt to hold the head
    // level.
    p.rotate(q.tilt + q.headPitch);
    if (l.head == HeadKind::Canine)
        drawCanineHead(p, l, q);
    else
        drawBovineHead(p, l, q);
    p.pop();

    // The near legs come last so that they overlap the body and belly.
    drawLeg(p, l, legChain(l, q, 2), false, false);
    drawLeg(p, l, legChain(l, q, 0), false, true);
}

}  // namespace artgen

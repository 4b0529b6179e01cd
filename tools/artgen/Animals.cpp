// The player animal, the wolf and the buffalo: one rig, three looks, shared key poses.
#include <cmath>

#include "PoseMath.hpp"
#include "Sheets.hpp"

namespace artgen {
namespace {

// Sprite pixels between the frame's bottom edge and the paws: room for the outline.
constexpr float kGround = 2.0f;

// Legs 0 and 1 are the front pair, 2 and 3 the hind pair, the order gallopPose fills them in.
// Poses that touch only legs[0] and legs[2] therefore move one front and one hind leg.
QuadPose standPose() {
    QuadPose q;
    q.legs = {LegPose{0.05f, 0.15f}, {-0.06f, 0.15f}, {-0.05f, 0.3f}, {0.08f, 0.3f}};
    return q;
}

// Each wave makes one whole turn while phase goes from 0 to 1, so the loop closes without a jump.
// Keep any new wave to a whole number of turns.
QuadPose idlePose(float phase) {
    QuadPose q = standPose();
    q.body.y += 0.6f * std::sin(phase * kTau);
    q.tailWave = 0.12f * std::sin(phase * kTau);
    q.headPitch = 0.04f * std::sin(phase * kTau + 1.0f);
    // The blink needs a sampled phase strictly inside this window: steps of a quarter hit it once,
    // at 0.75.
    q.eyeClosed = phase > 0.7f && phase < 0.8f;
    return q;
}

/// A rotary gallop: legs gather under the body then reach out, the spine flexing with them.
QuadPose gallopPose(float phase, float reach, float headDown) {
    const float a = phase * kTau;
    QuadPose q;
    auto front = [&](float offset) {
        const float s = std::sin(a + offset);
        // The second value rises only while the cosine is positive, which is when the swing is
        // increasing. At angle 0 the pair is {0, 1.55}; a quarter turn later it is {reach, 0.25}.
        return LegPose{reach * s, 0.25f + 1.3f * std::max(0.0f, std::cos(a + offset))};
    };
    auto hind = [&](float offset) {
        const float s = std::sin(a + offset);
        // Swing and cosine are both negated, so the hind legs move against the front ones yet
        // still fold while their swing increases. At half a turn the pair is {0, 1.45}.
        return LegPose{-reach * s, 0.35f + 1.1f * std::max(0.0f, -std::cos(a + offset))};
    };
    // Within each pair the legs are 0.55 radians apart, so they follow one another instead of
    // moving as one.
    q.legs = {front(0.0f), front(0.55f), hind(0.3f), hind(0.85f)};
    // Longest (1.07) at a quarter turn, when the front legs swing to about reach and the hind legs
    // to about -reach; shortest (0.93) at three quarters, when both pairs swing inwards.
    q.stretch = 1.0f + 0.07f * std::sin(a);
    q.tilt = 0.07f * std::cos(a);
    q.body.y += 2.5f * std::sin(a + 0.8f);
    q.headPitch = -headDown - 0.08f * std::cos(a);
    q.tailLift = 0.15f;
    q.tailWave = 0.15f * std::sin(a + 1.5f);
    q.earsBack = 0.45f;
    return q;
}

// t is the strength of the blow: 0.6 gives a tilt of 0.15 and pushes the body back 1.8. The hind
// legs, ears and eyes ignore t, so t = 0 is not the standing pose.
QuadPose hurtPose(float t) {
    QuadPose q = standPose();
    q.tilt = 0.25f * t;
    q.body.x = -3.0f * t;
    q.headPitch = 0.3f * t;
    q.legs = {LegPose{0.5f * t, 0.4f}, {0.3f * t, 0.5f}, {-0.2f, 0.6f}, {0.0f, 0.7f}};
    q.mouth = 0.6f * t;
    q.earsBack = 1.0f;
    q.eyeClosed = true;
    q.tailLift = 0.2f;
    return q;
}

QuadPose lyingPose() {
    QuadPose q;
    q.tilt = -0.05f;
    q.legs = {LegPose{1.35f, 0.1f}, {1.2f, 0.2f}, {-1.3f, 0.2f}, {-1.15f, 0.3f}};
    q.headPitch = -0.2f;
    q.tailLift = -0.45f;
    q.earsBack = 1.0f;
    q.eyeCross = true;
    return q;
}

// Depth runs from 0, upright, to 1, fully down. At 0.35, where the bite starts, the front legs'
// second value is 0.71 and the hind legs' 0.895.
QuadPose crouchPose(float depth) {
    QuadPose q = standPose();
    q.legs = {LegPose{0.5f * depth, 0.15f + 1.6f * depth},
              {0.45f * depth, 0.15f + 1.6f * depth},
              {-0.6f * depth, 0.3f + 1.7f * depth},
              {-0.55f * depth, 0.3f + 1.7f * depth}};
    q.headPitch = -0.2f * depth;
    q.earsBack = depth;
    // The tail goes from 0.6 at depth 0 to -0.3 at depth 1, passing zero at two thirds.
    q.tailLift = 0.6f - 0.9f * depth;
    return q;
}

QuadPose bitePose(int index) {
    QuadPose q = crouchPose(0.35f);
    switch (index) {
        case 0:
            q.mouth = 0.5f;
            q.body.x = -2;
            q.headPitch = 0.15f;
            break;
        case 1:
            // Replaces the whole crouch, so every change for this frame has to come after it.
            q = standPose();
            q.mouth = 1.0f;
            q.body.x = 5;
            q.stretch = 1.1f;
            q.tilt = -0.05f;
            q.legs[0].swing = 0.6f;
            q.legs[2].swing = -0.5f;
            q.earsBack = 0.6f;
            break;
        case 2:
            q = standPose();
            q.mouth = 0.1f;
            q.body.x = 6;
            q.stretch = 1.08f;
            q.tilt = -0.1f;
            q.legs[0].swing = 0.5f;
            q.legs[2].swing = -0.45f;
            q.eyeClosed = true;
            break;
        // Index 3, and any index outside 0 to 2, keeps the shallow crouch as the recovery.
        default:
            q.mouth = 0;
            q.body.x = 1;
            break;
    }
    return q;
}

/// Puts the rig's feet at the frame's bottom centre, mirrored for the animals that face left.
void origin(Painter& p, const FrameStyle& frame, const QuadLook& look) {
    p.translate({frame.width / 2.0f, 0});
    // Poses are written facing right, with positive body.x forwards; this flip alone turns them,
    // so no pose depends on the look's direction.
    if (look.facesLeft) p.scale(-1, 1);
}

void draw(Painter& p, const QuadLook& look, const QuadPose& pose) {
    drawQuadruped(p, look, standing(look, pose, kGround));
}

/// Draws a pose rotated about its body centre: tumbling does not stand on the ground.
void drawTumbling(Painter& p, const QuadLook& look, QuadPose pose, float angle) {
    p.push();
    p.translate(pose.body);
    p.rotate(angle);
    // The translation above already holds the body's offset. Keeping it in the pose too would
    // apply it a second time, along the rotated axes. The pose is a copy, so the caller's stays as
    // it was.
    pose.body = {0, 0};
    drawQuadruped(p, look, pose);
    p.pop();
}

// Sets colours only; the proportions stay at QuadLook's defaults, unlike the wolf's and the
// buffalo's.
QuadLook foxLook() {
    QuadLook l;
    l.coat = hex(0xec7a2c);
    l.coatShadow = hex(0xb7501d);
    l.belly = hex(0xfff1d8);
    l.legs = hex(0x3b2419);
    l.tailTip = hex(0xfff4cc);
    return l;
}

QuadLook wolfLook() {
    QuadLook l;
    l.bodyLength = 64, l.bodyHeight = 26;
    l.upperLeg = 15, l.lowerLeg = 15, l.legWidth = 6.5f;
    l.headRadius = 12, l.snout = 12, l.earLength = 12;
    l.neck = {7, 10};
    l.tailLength = 36, l.tailWidth = 8;
    l.tailCarriage = -0.45f;
    l.facesLeft = true;
    l.coat = hex(0x6f7c92);
    l.coatShadow = hex(0x454e63);
    l.belly = hex(0xc9d2de);
    l.legs = hex(0x2c3140);
    l.tailTip = hex(0x3c4458);
    l.eye = hex(0xffc53a);
    l.eyeGlint = hex(0xfff6c0);
    return l;
}

QuadLook buffaloLook() {
    QuadLook l;
    l.bodyLength = 96, l.bodyHeight = 50;
    l.upperLeg = 17, l.lowerLeg = 15, l.legWidth = 10;
    l.headRadius = 21, l.snout = 0, l.earLength = 0;
    l.neck = {22, -8};
    l.tailLength = 26, l.tailWidth = 12;
    l.hump = 26;
    l.facesLeft = true;
    l.head = HeadKind::Bovine;
    l.tail = TailKind::Tuft;
    l.coat = hex(0x5a3a2a);
    l.coatShadow = hex(0x3a241a);
    l.belly = hex(0x7a5642);
    l.legs = hex(0x2a1a12);
    l.tailTip = hex(0x2a1a12);
    l.horn = hex(0xeadcb8);
    return l;
}

FrameStyle style(int w, int h, int ms) {
    FrameStyle s;
    s.width = w, s.height = h, s.durationMs = ms;
    s.outline = 1.25f;
    s.outlineColour = hex(0x22120c);
    return s;
}

// The callbacks capture the look, the frame and locals by reference, so sheet.animation must be
// done with them before this function returns. The frame's duration applies to idle only; the run
// has its own.
void addIdleAndRun(Sheet& sheet, const QuadLook& look, const FrameStyle& frame, const char* runTag,
                   float reach, float headDown) {
    sheet.animation("idle", 4, frame, [&](Painter& p, int, int, float ph) {
        origin(p, frame, look);
        draw(p, look, idlePose(ph));
    });
    FrameStyle fast = frame;
    fast.durationMs = 70;
    sheet.animation(runTag, 6, fast, [&](Painter& p, int, int, float ph) {
        origin(p, frame, look);
        draw(p, look, gallopPose(ph, reach, headDown));
    });
}

void addHurtDead(Sheet& sheet, const QuadLook& look, const FrameStyle& frame) {
    sheet.animation("hurt", 2, frame, [&](Painter& p, int i, int, float) {
        origin(p, frame, look);
        // Full recoil first, then 0.6 of it as the animal starts to recover.
        draw(p, look, hurtPose(i == 0 ? 1.0f : 0.6f));
    });
    FrameStyle slow = frame;
    slow.durationMs = 140;
    sheet.animation("dead", 3, slow, [&](Painter& p, int i, int, float) {
        origin(p, frame, look);
        // Starts from the full recoil, not the weaker second hurt frame. The blend is taken at
        // 1/3, 2/3 and 1, so the first frame is already on its way down.
        draw(p, look, blend(hurtPose(1.0f), lyingPose(), ease(float(i + 1) / 3.0f)));
    });
}

}  // namespace

// Does not call origin: the caller's transform decides where the feet go and how large the animal
// is, as the icon emblem does.
void drawAnimalAtRest(Painter& p) {
    draw(p, foxLook(), standPose());
}

Sheet animalSheet() {
    Sheet sheet("animal");
    const QuadLook look = foxLook();
    const FrameStyle frame = style(96, 80, 110);
    // Turns a pose function into a drawing callback. poseFor is captured by value because the
    // parameter is gone once centred returns; look and frame are locals that outlast the calls
    // below.
    auto centred = [&](auto poseFor) {
        return [&, poseFor](Painter& p, int i, int n, float ph) {
            origin(p, frame, look);
            draw(p, look, poseFor(i, n, ph));
        };
    };
    addIdleAndRun(sheet, look, style(96, 80, 160), "run", 0.85f, 0.1f);
    sheet.animation(
        "jump", 2, frame, centred([](int i, int, float) {
            QuadPose q;
            q.tilt = 0.3f;
            q.legs = {LegPose{0.9f, 1.3f}, {0.75f, 1.4f}, {-0.8f - 0.2f * i, 0.3f}, {-0.7f, 0.4f}};
            q.tailLift = -0.1f;
            q.tailWave = 0.1f * i;
            q.earsBack = 0.6f;
            return q;
        }));
    sheet.animation("fall", 2, frame, centred([](int i, int, float) {
                        QuadPose q;
                        q.tilt = -0.18f;
                        q.legs = {LegPose{0.5f, 0.2f}, {0.35f, 0.3f}, {0.45f, 0.9f}, {0.3f, 1.0f}};
                        q.tailLift = 0.9f + 0.1f * i;
                        q.earsBack = 0.3f;
                        return q;
                    }));
    sheet.animation("hide", 4, frame, centred([](int i, int n, float) {
                        // Depth is eased from 1/4, 2/4, 3/4 and 1, so the first frame already
                        // bends. standUp runs the same curve backwards in three steps.
                        return crouchPose(ease(float(i + 1) / float(n)));
                    }));
    addHurtDead(sheet, look, frame);
    sheet.animation("hurtLaunch", 3, frame, [&](Painter& p, int i, int, float) {
        origin(p, frame, look);
        QuadPose q = hurtPose(1.0f);
        // drawTumbling skips the standing step that draw applies, so the height has to be set by
        // hand.
        q.body.y = 33;
        q.legs = {LegPose{0.9f, 0.6f}, {1.2f, 0.5f}, {-0.9f, 0.6f}, {-1.2f, 0.5f}};
        // The body turns further each frame: 0.15, 0.35, then 0.55 radians.
        drawTumbling(p, look, q, 0.15f + 0.2f * float(i));
    });
    sheet.animation("standUp", 3, frame, centred([](int i, int n, float) {
                        return crouchPose(1.0f - ease(float(i + 1) / float(n)));
                    }));
    sheet.animation("getUp", 3, frame, centred([](int i, int, float) {
                        // Ends in a shallow crouch rather than upright. The divisor 3 is the frame
                        // count and must change with it.
                        return blend(lyingPose(), crouchPose(0.4f), ease(float(i + 1) / 3.0f));
                    }));
    FrameStyle quick = frame;
    quick.durationMs = 70;
    sheet.animation("bite", 4, quick, centred([](int i, int, float) { return bitePose(i); }));
    return sheet;
}

Sheet wolfSheet() {
    Sheet sheet("wolf");
    const QuadLook look = wolfLook();
    const FrameStyle frame = style(128, 96, 150);
    addIdleAndRun(sheet, look, frame, "run", 0.95f, 0.2f);
    FrameStyle quick = frame;
    quick.durationMs = 80;
    sheet.animation("bite", 5, quick, [&](Painter& p, int i, int, float) {
        origin(p, frame, look);
        // Frames 3 and 4 share the recovery pose, holding it for 160 ms.
        draw(p, look, bitePose(i == 4 ? 3 : i));
    });
    addHurtDead(sheet, look, frame);
    return sheet;
}

Sheet buffaloSheet() {
    Sheet sheet("buffalo");
    const QuadLook look = buffaloLook();
    FrameStyle frame = style(160, 112, 180);
    // Set before the copies are made, so the faster attack frames inherit the thicker outline.
    frame.outline = 1.5f;
    addIdleAndRun(sheet, look, frame, "charge", 0.6f, 0.35f);
    FrameStyle quick = frame;
    quick.durationMs = 90;
    sheet.animation("headAttack", 5, quick, [&](Painter& p, int i, int, float) {
        origin(p, frame, look);
        // Head dips low, then tosses up and forward: the horn hook.
        const float toss[] = {-0.45f, -0.6f, 0.1f, 0.45f, 0.0f};
        QuadPose q = standPose();
        // The table has one entry per frame; the frame count passed above must not exceed its five
        // entries.
        q.headPitch = toss[i];
        q.tilt = toss[i] * 0.25f;
        // The forward lunge and open mouth fall on frame 3 alone, where the toss peaks at 0.45;
        // the legs brace a frame earlier.
        q.body.x = i == 3 ? 6.0f : 0.0f;
        q.legs[0].swing = i >= 2 && i <= 3 ? 0.4f : 0.1f;
        q.legs[2].swing = i >= 2 && i <= 3 ? -0.35f : -0.05f;
        q.mouth = i == 3 ? 0.8f : 0.0f;
        draw(p, look, q);
    });
    addHurtDead(sheet, look, frame);
    return sheet;
}

}  // namespace artgen

// Blending between key poses, shared by the rigs.
#pragma once

#include <cmath>
#include <numbers>

#include "Quadruped.hpp"

namespace artgen {

inline constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

inline float lerpf(float a, float b, float t) {
    return a + (b - a) * t;
}
/// Smooth 0..1 ease so key poses settle instead of snapping.
inline float ease(float t) {
    return t * t * (3.0f - 2.0f * t);
}

inline QuadPose blend(const QuadPose& a, const QuadPose& b, float t) {
    QuadPose r = t < 0.5f ? a : b;
    r.body = lerp(a.body, b.body, t);
    r.tilt = lerpf(a.tilt, b.tilt, t);
    r.stretch = lerpf(a.stretch, b.stretch, t);
    for (size_t i = 0; i < r.legs.size(); ++i) {
        r.legs[i].swing = lerpf(a.legs[i].swing, b.legs[i].swing, t);
        r.legs[i].bend = lerpf(a.legs[i].bend, b.legs[i].bend, t);
    }
    r.headPitch = lerpf(a.headPitch, b.headPitch, t);
    r.tailLift = lerpf(a.tailLift, b.tailLift, t);
    r.tailWave = lerpf(a.tailWave, b.tailWave, t);
    r.mouth = lerpf(a.mouth, b.mouth, t);
    r.earsBack = lerpf(a.earsBack, b.earsBack, t);
    return r;
}

/// Moves the pose vertically so its lowest paw touches `ground`.
inline QuadPose standing(const QuadLook& look, QuadPose pose, float ground) {
    pose.body.y += ground - lowestPaw(look, pose);
    return pose;
}

}  // namespace artgen

#include "platform/render/Renderer.hpp"

#include <algorithm>

namespace {
// Every screen shape from an old 4:3 tablet to a 21:9 phone is filled edge to edge: the world
// shows more or less of itself sideways and the interface keeps to the edges. Only shapes past
// these get bars, where the level would show too little or be framed too thinly to play.
constexpr float kNarrowestAspect = 4.0f / 3.0f;
constexpr float kWidestAspect = 21.0f / 9.0f;
}  // namespace

ScreenRect Renderer::view() const {
    const Vec2 size = outputSize();
    if (!(size.x > 0.0f && size.y > 0.0f)) return {0, 0, 0, 0};
    const float aspect = std::clamp(size.x / size.y, kNarrowestAspect, kWidestAspect);
    const float w = std::min(size.x, size.y * aspect);
    const float h = w / aspect;
    return {(size.x - w) / 2, (size.y - h) / 2, w, h};
}

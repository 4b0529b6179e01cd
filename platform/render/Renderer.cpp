#include "platform/render/Renderer.hpp"

#include <algorithm>

namespace {
// The game is framed for 16:9; other window shapes get black bars.
constexpr float kAspect = 16.0f / 9.0f;
}  // namespace

ScreenRect Renderer::letterbox() const {
    const Vec2 size = outputSize();
    const float w = std::min(size.x, size.y * kAspect);
    const float h = w / kAspect;
    return {(size.x - w) / 2, (size.y - h) / 2, w, h};
}

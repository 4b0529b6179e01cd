#include "platform/render/RenderParts.hpp"

#include "platform/SceneObject.hpp"

namespace {
// World units the object must move before a new trail point is kept: fine enough for smooth
// curves at the game's zoom (about 100 pixels a unit), coarse enough to keep trails short.
constexpr float kMinPointSpacing = 0.05f;
// A permanent trail (its lifetime set to hours) keeps at most this many points; the oldest go.
constexpr std::size_t kMaxPoints = 8192;
}  // namespace

void TrailRenderer::record(float scaledDelta) {
    if (!enabled || !(time > 0.0f)) {
        points_.clear();
        return;
    }
    for (Point& p : points_) p.age += scaledDelta;
    while (!points_.empty() && points_.back().age > time) points_.pop_back();
    const Vec2 here = object().position().xy();
    if (points_.empty() || Vec2::distance(points_.front().position, here) >= kMinPointSpacing)
        points_.push_front(Point{here, 0.0f});
    while (points_.size() > kMaxPoints) points_.pop_back();
}

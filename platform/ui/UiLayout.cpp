#include "platform/ui/UiLayout.hpp"

#include <algorithm>
#include <cmath>

void UiLayout::setControlScale(float scale) {
    if (!std::isnan(scale)) scale_ = std::clamp(scale, kSmallestControls, kLargestControls);
}

void UiLayout::setControlOpacity(float opacity) {
    if (!std::isnan(opacity)) opacity_ = std::clamp(opacity, kFaintestControls, 1.0f);
}

void UiLayout::setSafeArea(SafeArea area) {
    const auto inset = [](float v) { return v > 0.0f ? v : 0.0f; };
    safeArea_ = {inset(area.left), inset(area.right), inset(area.top), inset(area.bottom)};
}

UiRect UiLayout::placed(const UiWidget& w) const {
    UiRect r = w.rect;
    if (w.handControl) {
        // Offsets grow with the size, so a column of buttons stays a column and clear of the edge.
        r.size = r.size * scale_;
        r.offset = r.offset * scale_;
        if (leftHanded_) {
            r.anchor.x = 1.0f - r.anchor.x;
            r.offset.x = -r.offset.x;
        }
    }
    if (r.stretch.x > 0.0f || r.stretch.y > 0.0f) return r;
    // The anchor moves into the safe area: an edge's widget by that edge's inset, a centred one
    // by half the difference.
    r.offset.x += safeArea_.left * (1.0f - r.anchor.x) - safeArea_.right * r.anchor.x;
    r.offset.y += safeArea_.bottom * (1.0f - r.anchor.y) - safeArea_.top * r.anchor.y;
    return r;
}

Rgba UiLayout::faded(const UiWidget& w, Rgba color) const {
    if (w.handControl) color.a *= opacity_;
    return color;
}

float UiLayout::stickRadius(const UiJoystick& stick) const {
    return stick.handControl ? stick.radius * scale_ : stick.radius;
}

UiRect placedRect(const UiLayout* layout, const UiWidget& w) {
    return layout != nullptr ? layout->placed(w) : w.rect;
}

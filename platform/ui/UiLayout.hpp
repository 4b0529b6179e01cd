#pragma once
// Where the interface sits on this player's screen: the on-screen controls in the size, the
// opacity and on the side the player chose, and every widget anchored to an edge kept inside the
// screen's safe area (clear of a notch or rounded corners). The world still fills the screen.
// Held for the whole run (scene loads do not touch it); nothing of it is stored.

#include "platform/FrameModule.hpp"
#include "platform/ui/Widgets.hpp"

/// How far the screen's notch and rounded corners reach in from each edge, canvas units.
struct SafeArea {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    friend bool operator==(const SafeArea&, const SafeArea&) = default;
};

class UiLayout : public FrameModule {
  public:
    /// The controls' size against their authored one: a thumb of a small phone wants less, a
    /// large one more; past these they cover the ground ahead or miss the thumb.
    static constexpr float kSmallestControls = 0.75f;
    static constexpr float kLargestControls = 1.5f;
    /// Fainter than this a control is lost against a bright sky.
    static constexpr float kFaintestControls = 0.2f;

    /// Kept within kSmallestControls..kLargestControls; NaN leaves it as it is.
    void setControlScale(float scale);
    [[nodiscard]] float controlScale() const { return scale_; }
    /// Kept within kFaintestControls..1; NaN leaves it as it is.
    void setControlOpacity(float opacity);
    [[nodiscard]] float controlOpacity() const { return opacity_; }
    /// The stick at the right, the buttons' column at the left.
    void setLeftHanded(bool leftHanded) { leftHanded_ = leftHanded; }
    [[nodiscard]] bool leftHanded() const { return leftHanded_; }
    /// Negative or NaN insets count as none.
    void setSafeArea(SafeArea area);
    [[nodiscard]] const SafeArea& safeArea() const { return safeArea_; }

    /// Where `w` sits on `canvas`: a hand control (UiWidget::handControl) scaled about its
    /// anchor and, left-handed, mirrored across the screen; a widget of fixed size with its
    /// anchor moved inside the safe area. A stretched widget (a shade) covers the whole canvas.
    [[nodiscard]] UiRect placed(const UiWidget& w) const;
    /// A hand control's colour at the chosen opacity; other widgets keep theirs.
    [[nodiscard]] Rgba faded(const UiWidget& w, Rgba color) const;
    /// The deflection at which the stick's output reaches 1, grown with the stick.
    [[nodiscard]] float stickRadius(const UiJoystick& stick) const;

  private:
    float scale_ = 1.0f;
    float opacity_ = 1.0f;
    bool leftHanded_ = false;
    SafeArea safeArea_;
};

/// The layout's placement of `w`, or its authored rect where the world has no layout.
[[nodiscard]] UiRect placedRect(const UiLayout* layout, const UiWidget& w);

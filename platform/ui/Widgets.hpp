#pragma once
// Interface parts, drawn on the canvas on top of the world. Positions are in canvas units: the
// canvas is 1080 units tall and as wide as the view's shape makes it (1920 on a 16:9 screen,
// 2400 on a 20:9 phone); a widget's centre is its anchor (0..1 across and up the canvas) plus its
// offset in canvas units, so a widget anchored to an edge keeps to that edge on any screen.
//
// These are plain data plus the state their input behaviour updates; the renderer draws them
// and the interface input module drives buttons and joysticks.

#include <string>

#include "platform/Component.hpp"
#include "platform/EventList.hpp"
#include "platform/Types.hpp"
#include "platform/input/InputDevice.hpp"

/// The canvas of a 16:9 view, the shape the interface is laid out for (replays and headless runs
/// use it).
constexpr float kCanvasWidth = 1920.0f;
constexpr float kCanvasHeight = 1080.0f;
constexpr Vec2 kDefaultCanvas{kCanvasWidth, kCanvasHeight};

/// The canvas over a view of `viewWidth` x `viewHeight` (any unit): always 1080 tall, so text and
/// controls keep their height on every screen; the width follows the view's shape.
[[nodiscard]] inline Vec2 canvasFor(float viewWidth, float viewHeight) {
    if (!(viewWidth > 0.0f && viewHeight > 0.0f)) return kDefaultCanvas;
    return {kCanvasHeight * viewWidth / viewHeight, kCanvasHeight};
}

struct UiRect {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 offset{0.0f, 0.0f};
    Vec2 size{100.0f, 100.0f};
    /// Above 0 on an axis: the widget spans that share of the canvas there instead of `size`
    /// (a pause shade of [1, 1] covers every screen, however wide).
    Vec2 stretch{0.0f, 0.0f};
    /// Centre in units of `canvas` (origin bottom left, y up).
    [[nodiscard]] Vec2 centre(Vec2 canvas) const {
        return {anchor.x * canvas.x + offset.x, anchor.y * canvas.y + offset.y};
    }
    [[nodiscard]] Vec2 sizeIn(Vec2 canvas) const {
        return {stretch.x > 0.0f ? stretch.x * canvas.x : size.x,
                stretch.y > 0.0f ? stretch.y * canvas.y : size.y};
    }
    [[nodiscard]] bool contains(Vec2 canvasPoint, Vec2 canvas) const {
        const Vec2 c = centre(canvas);
        const Vec2 half = sizeIn(canvas) / 2;
        return canvasPoint.x >= c.x - half.x && canvasPoint.x <= c.x + half.x &&
               canvasPoint.y >= c.y - half.y && canvasPoint.y <= c.y + half.y;
    }
};

class UiWidget : public Part {
  public:
    UiRect rect;
    /// Drawn in increasing order, after the world.
    int sortingOrder = 0;
    /// One of the on-screen controls under the player's thumbs: sized, faded and put on the side
    /// the player chose (see UiLayout).
    bool handControl = false;
};

class UiImage : public UiWidget {
  public:
    /// Picture (a sprite sheet frame "file.png" or "file.png#frame"); empty is a plain box.
    std::string picture;
    Rgba color{1, 1, 1, 1};
};

class UiText : public UiWidget {
  public:
    std::string text;
    /// A hint names the controls the player is using: these wordings stand in for `text` while
    /// fingers, the keyboard or a pad are in use (empty: `text`; a pad falls back on the keys).
    std::string touchText;
    std::string keyText;
    std::string padText;
    Rgba color{1, 1, 1, 1};
    float fontSize = 48.0f;  // canvas units

    [[nodiscard]] const std::string& shownText(InputDevice device) const {
        const std::string& keys = keyText.empty() ? text : keyText;
        switch (device) {
            case InputDevice::Touch:
                return touchText.empty() ? text : touchText;
            case InputDevice::Keys:
                return keys;
            case InputDevice::Pad:
                return padText.empty() ? keys : padText;
        }
        return text;
    }
};

class UiSlider : public UiWidget {
  public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 1.0f;
    Rgba fillColor{0.85f, 0.2f, 0.2f, 1.0f};
    Rgba backgroundColor{0.1f, 0.1f, 0.1f, 0.7f};
    /// 0..1 of the way from min to max (0 when the range is empty).
    /// Sets the value kept within min..max (min when the range is empty or `v` is NaN).
    void setValue(float v) {
        value = !(v >= minValue) ? minValue
                                 : (v > maxValue ? (maxValue > minValue ? maxValue : minValue) : v);
    }
    [[nodiscard]] float fraction() const {
        if (!(maxValue > minValue)) return 0.0f;
        const float f = (value - minValue) / (maxValue - minValue);
        return f < 0 ? 0.0f : (f > 1 ? 1.0f : f);
    }
};

class UiButton : public UiWidget {
  public:
    std::string label;
    std::string picture;
    Rgba color{1, 1, 1, 0.8f};
    /// Key name that presses the button too ("F", "Escape"); empty for none.
    std::string key;
    /// Key name the button stands for on a touch screen: pressing it taps that key, so whatever
    /// the key does on a keyboard ("E" eats and opens, "Escape" pauses) the button does too.
    std::string tapsKey;
    /// Called when the button is pressed (touch or click released over it, or its key).
    EventList onClick;
    /// Content-relative clip played once as the button is pressed; empty for none.
    std::string clickSound;
    /// Drawn pressed while a finger or the mouse holds it.
    bool held = false;
    /// An on-screen control of a touch screen: in a window hidden while the keys or a pad play,
    /// and not pressable by touch while a pad does. A menu's buttons are none.
    bool touchControl = true;
    /// The finger (or mouse) holding it, -1 for none.
    long long finger = -1;
    /// It could be pressed in the last frame (active, not set aside for a gamepad).
    bool wasUsable = false;
};

class UiJoystick : public UiWidget {
  public:
    /// Outputs, -1..1, updated by the interface input module every frame.
    float horizontal = 0.0f;
    float vertical = 0.0f;
    /// Knob position relative to the centre, in canvas units, for drawing.
    Vec2 knob{0.0f, 0.0f};
    /// The deflection at which an output reaches 1.
    float radius = 110.0f;
    /// In a window hidden while the keys or a pad play.
    bool touchControl = true;
    /// The finger holding it (-1: none); other fingers stay free for buttons.
    long long finger = -1;
    /// It could be steered in the last frame (active, not set aside for a gamepad).
    bool wasUsable = false;
    /// A touch starting this many times the control's size around its centre takes it: thumbs
    /// miss a small stick.
    float hitAreaScale = 2.0f;
};

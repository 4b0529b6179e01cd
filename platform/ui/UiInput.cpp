/*
 * Turns the frame's touches and key presses into button clicks, key taps and joystick output. Each
 * poll sorts the widgets into active and inactive, releases the inactive, lets free controls claim
 * fingers, then updates every active button and stick. A claim lives in the widget's own finger
 * field, so it carries over from frame to frame. Sounds, taps and clicks are queued in a per-frame
 * record and carried out only after all widgets are updated.
 */
#include "platform/ui/UiInput.hpp"

#include <algorithm>

#include "platform/World.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/UiLayout.hpp"
#include "platform/ui/Widgets.hpp"

namespace {
// Must equal the widgets' initial finger value, or a new control would count as held.
constexpr long long kNoFinger = -1;

template <class W>
void collect(World& world, std::vector<W*>& active, std::vector<W*>& inactive) {
    // Inactive widgets are kept too, since they still have to be released and marked unusable.
    for (W* w : world.partsOf<W>()) (w->object().activeInScene() ? active : inactive).push_back(w);
    // Topmost first: the one drawn last gets the touch.
    std::stable_sort(active.begin(), active.end(),
                     [](const W* a, const W* b) { return a->sortingOrder > b->sortingOrder; });
}

void release(UiButton& b) {
    b.finger = kNoFinger;
    b.held = false;
}

void release(UiJoystick& j) {
    j.finger = kNoFinger;
    j.horizontal = 0.0f;
    j.vertical = 0.0f;
    j.knob = {};
}

// The area is resolved to canvas units before it grows, and the stretch is then cleared because
// contains would otherwise use it in place of the enlarged size. A 100-unit stick with scale 2
// takes touches up to 100 units either side of its centre; a scale below 1 never shrinks it.
bool inHitArea(const UiJoystick& j, Vec2 p, Vec2 canvas, const UiLayout* layout) {
    UiRect area = placedRect(layout, j);
    area.size = area.sizeIn(canvas) * std::max(j.hitAreaScale, 1.0f);
    area.stretch = {};
    return area.contains(p, canvas);
}
}  // namespace

struct UiInput::Frame {
    Input& input;
    const UiLayout* layout;
    bool gamepad;
    std::vector<UiButton*> buttons;
    std::vector<UiJoystick*> sticks;
    std::vector<EventList> clicks;
    std::vector<std::string> clickSounds;
    std::vector<std::string> tappedKeys;

    /// Touch controls are set aside while a gamepad is in use.
    template <class W>
    [[nodiscard]] bool usable(const W& w) const {
        return !(gamepad && w.touchControl);
    }
    /// A usable, free control takes a finger that goes down on it; in the frame it becomes
    /// usable, also one already down on it.
    template <class W>
    [[nodiscard]] bool mayTake(const W& w, const Touch& t) const {
        // A finger resting on a control that was unusable last frame is taken in any phase but
        // Ended; on one that was usable, only Began will do.
        const bool waiting = !w.wasUsable && t.phase != TouchPhase::Ended;
        return w.finger == kNoFinger && usable(w) && (t.phase == TouchPhase::Began || waiting);
    }
    template <class W>
    void rememberUsable(const std::vector<W*>& active, const std::vector<W*>& inactive) const {
        for (W* w : active) w->wasUsable = usable(*w);
        for (W* w : inactive) w->wasUsable = false;
    }
};

// Divides the finger's distance from the centre by the radius and cuts the length to 1. With
// radius 110, a finger 55 units to the right gives (0.5, 0) and one 220 units away gives (1, 0). A
// zero, negative or NaN radius gives no deflection.
Vec2 joystickDeflection(const UiJoystick& stick, Vec2 canvasPoint, Vec2 canvas,
                        const UiLayout* layout) {
    const float radius = layout != nullptr ? layout->stickRadius(stick) : stick.radius;
    if (!(radius > 0.0f)) return {};
    Vec2 d = (canvasPoint - placedRect(layout, stick).centre(canvas)) / radius;
    if (d.length() > 1.0f) d = d.normalized();
    return d;
}

void UiInput::pollInput(World& world) {
    Input* input = world.module<Input>();
    if (input == nullptr) return;
    Frame f{*input, world.module<UiLayout>(), input->gamepadInUse(), {}, {}, {}, {}, {}};
    std::vector<UiButton*> idleButtons;
    std::vector<UiJoystick*> idleSticks;
    collect(world, f.buttons, idleButtons);
    collect(world, f.sticks, idleSticks);
    for (UiButton* b : idleButtons) release(*b);
    for (UiJoystick* j : idleSticks) release(*j);

    claimTouches(f);
    // Has to follow claimTouches, which still needs last frame's answer to spot a control that has
    // just become usable.
    f.rememberUsable(f.buttons, idleButtons);
    f.rememberUsable(f.sticks, idleSticks);
    for (UiButton* b : f.buttons) updateButton(*b, f);
    for (UiJoystick* j : f.sticks) updateJoystick(*j, f);
    for (const std::string& key : f.tappedKeys) input->tapKey(key);
    if (Audio* audio = world.module<Audio>())
        for (const std::string& sound : f.clickSounds) audio->playOnce(sound);
    // Clicks run last, on copies: a click may destroy or hide any widget, its own included.
    for (const EventList& click : f.clicks) click.invoke();
}

void UiInput::claimTouches(Frame& f) const {
    const auto heldBySomeone = [&](long long id) {
        return std::any_of(f.buttons.begin(), f.buttons.end(),
                           [&](UiButton* b) { return b->finger == id; }) ||
               std::any_of(f.sticks.begin(), f.sticks.end(),
                           [&](UiJoystick* j) { return j->finger == id; });
    };
    for (const Touch& t : f.input.touches()) {
        // A held finger stays with its control, even when it slides over another one.
        if (heldBySomeone(t.id)) continue;
        // Buttons before the stick: the stick's generous hit area must not swallow a button.
        const auto button = std::find_if(f.buttons.begin(), f.buttons.end(), [&](UiButton* b) {
            return f.mayTake(*b, t) &&
                   placedRect(f.layout, *b).contains(t.position, f.input.canvas());
        });
        if (button != f.buttons.end()) {
            (*button)->finger = t.id;
            f.input.claimForControl(t.id);
            continue;
        }
        const auto stick = std::find_if(f.sticks.begin(), f.sticks.end(), [&](UiJoystick* j) {
            return f.mayTake(*j, t) && inHitArea(*j, t.position, f.input.canvas(), f.layout);
        });
        if (stick != f.sticks.end()) {
            (*stick)->finger = t.id;
            f.input.claimForControl(t.id);
        }
    }
}

void UiInput::updateButton(UiButton& b, Frame& f) {
    if (b.finger != kNoFinger) {
        const Touch* t = f.input.touch(b.finger);
        // A finger that vanished, or a gamepad coming into use, lets go without a press.
        if (t == nullptr || !f.usable(b)) {
            release(b);
        } else if (t->phase == TouchPhase::Ended) {
            // The press comes on release, so sliding off the button first cancels it.
            if (placedRect(f.layout, b).contains(t->position, f.input.canvas())) press(b, f);
            release(b);
        } else {
            b.held = true;
        }
    }
    // Calls click rather than press, so a button's key never taps its tapsKey.
    if (!b.key.empty() && f.input.getKeyDown(b.key)) click(b, f);
}

void UiInput::press(const UiButton& b, Frame& f) {
    click(b, f);
    if (!b.tapsKey.empty()) f.tappedKeys.push_back(b.tapsKey);
}

void UiInput::click(const UiButton& b, Frame& f) {
    f.clicks.push_back(b.onClick);
    if (!b.clickSound.empty()) f.clickSounds.push_back(b.clickSound);
}

void UiInput::updateJoystick(UiJoystick& j, const Frame& f) {
    const Input& input = f.input;
    // While a pad is in use its left stick is the on-screen stick: the scripts read one stick.
    if (!f.usable(j)) {
        // Release zeroes the outputs, so it must come before the pad's axes are written; the knob
        // stays centred.
        release(j);
        j.horizontal = input.padAxis("Pad LeftX");
        j.vertical = input.padAxis("Pad LeftY");
        return;
    }
    const Touch* t = j.finger == kNoFinger ? nullptr : input.touch(j.finger);
    if (t == nullptr || t->phase == TouchPhase::Ended) {
        release(j);
        return;
    }
    const Vec2 d = joystickDeflection(j, t->position, input.canvas(), f.layout);
    j.horizontal = d.x;
    j.vertical = d.y;
    // Multiplies by the same radius that joystickDeflection divided by, so the knob sits under the
    // finger and stops at the radius.
    j.knob = d * (f.layout != nullptr ? f.layout->stickRadius(j) : j.radius);
}

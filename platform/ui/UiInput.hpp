#pragma once
// What touches, clicks and keys do to the interface widgets: buttons fire their onClick lists
// and sound their click, the on-screen joystick follows the finger holding it. Runs in the
// input stage, after Input (add this module after the Input module), so scripts read the
// joystick of this frame.
//
// Widgets on inactive objects do nothing and let go of their finger. Touch controls ignore
// touches while a gamepad is in use; a button's key works whatever the device.
//
// Which finger a control takes: one that goes down on it (the stick's generous hit area, a
// button's picture) while it is usable, and, in the frame it becomes usable (its object becomes
// active in the scene, or the gamepad stops setting it aside), one already down on it that no
// other control holds: a thumb waiting on the stick as a level starts, after a death's reload or
// as a note closes is never ignored. A control that was usable all along takes only fresh
// fingers, so a finger dragged in from the world does not grab the stick.

#include "platform/FrameModule.hpp"
#include "platform/Types.hpp"

class Input;
class UiButton;
class UiJoystick;
class UiLayout;

class UiInput : public FrameModule {
  public:
    /// Needs the World's Input module; without one it does nothing.
    void pollInput(World& world) override;

  private:
    struct Frame;
    void claimTouches(Frame& f) const;
    static void updateButton(UiButton& button, Frame& f);
    static void press(const UiButton& button, Frame& f);
    static void click(const UiButton& button, Frame& f);
    static void updateJoystick(UiJoystick& stick, const Frame& f);
};

/// The joystick's deflection for a finger at `canvasPoint` of `canvas`, where `layout` (may be
/// null) places and sizes it: each axis -1..1, the length at most 1.
Vec2 joystickDeflection(const UiJoystick& stick, Vec2 canvasPoint, Vec2 canvas,
                        const UiLayout* layout);

#pragma once
// What the player is playing with: the wording of hints and whether the on-screen controls show
// follow it.

enum class InputDevice {
    Touch,  // fingers, or the mouse standing in for one
    Keys,   // the keyboard
    Pad,    // a gamepad
};

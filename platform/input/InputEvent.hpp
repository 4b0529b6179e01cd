#pragma once
// One change of input, free of any backend type: what the SDL source produces, what replays
// store and what tests inject. Positions are canvas units (1920 x 1080, origin bottom left,
// y up), so a replay plays back the same whatever the window's size.

#include <string>

#include "platform/Types.hpp"

enum class InputEventKind {
    Key,           // name, down
    Button,        // a named input pressed directly ("Jump"), name, down
    Touch,         // finger, phase, position
    MouseButton,   // down, position (the mouse acts as a touch)
    MouseMove,     // position
    PadButton,     // name ("A", "Start", "DpadLeft" ...), down
    PadAxis,       // name ("LeftX", "LeftY"), value -1..1 (y up)
    PadConnected,  // a gamepad was plugged in
    PadRemoved,    // the last gamepad went away
    // The game comes back after stopping for its window (hidden, unfocused, covered): gameplay
    // input, so a recording keeps the moment and its replay pauses there too.
    Returned,
    FocusLost,
    FocusGained,
    Hidden,
    Shown,
    Covered,  // the page shows a card over the game (a phone held upright)
    Uncovered,
    CloseRequested,
};

enum class TouchPhase { Began, Moved, Stationary, Ended };

/// The touch id the mouse uses when it acts as a finger; real finger ids are never negative.
constexpr long long kMouseTouchId = -2;

struct InputEvent {
    InputEventKind kind = InputEventKind::Key;
    std::string name;
    bool down = false;
    long long finger = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{};
    float value = 0.0f;

    static InputEvent key(std::string keyName, bool isDown) {
        InputEvent e;
        e.kind = InputEventKind::Key;
        e.name = std::move(keyName);
        e.down = isDown;
        return e;
    }
    static InputEvent button(std::string inputName, bool isDown) {
        InputEvent e = key(std::move(inputName), isDown);
        e.kind = InputEventKind::Button;
        return e;
    }
    static InputEvent touch(long long id, TouchPhase touchPhase, Vec2 canvas) {
        InputEvent e;
        e.kind = InputEventKind::Touch;
        e.finger = id;
        e.phase = touchPhase;
        e.position = canvas;
        return e;
    }
    static InputEvent mouseButton(bool isDown, Vec2 canvas) {
        InputEvent e;
        e.kind = InputEventKind::MouseButton;
        e.down = isDown;
        e.position = canvas;
        return e;
    }
    static InputEvent mouseMove(Vec2 canvas) {
        InputEvent e;
        e.kind = InputEventKind::MouseMove;
        e.position = canvas;
        return e;
    }
    static InputEvent padButton(std::string buttonName, bool isDown) {
        InputEvent e = key(std::move(buttonName), isDown);
        e.kind = InputEventKind::PadButton;
        return e;
    }
    static InputEvent padAxis(std::string axisName, float axisValue) {
        InputEvent e;
        e.kind = InputEventKind::PadAxis;
        e.name = std::move(axisName);
        e.value = axisValue;
        return e;
    }
    static InputEvent returned() {
        InputEvent e;
        e.kind = InputEventKind::Returned;
        return e;
    }
    static InputEvent window(InputEventKind windowKind) {
        InputEvent e;
        e.kind = windowKind;
        return e;
    }

    /// Window and device events are not gameplay input: replays neither store nor need them.
    [[nodiscard]] bool isGameplayInput() const {
        return kind == InputEventKind::Key || kind == InputEventKind::Button ||
               kind == InputEventKind::Touch || kind == InputEventKind::MouseButton ||
               kind == InputEventKind::MouseMove || kind == InputEventKind::PadButton ||
               kind == InputEventKind::PadAxis || kind == InputEventKind::Returned;
    }
};

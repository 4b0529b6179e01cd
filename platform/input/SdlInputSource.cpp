/*
 * Drains SDL's event queue and translates it into backend-free input events. Mouse pixels are
 * first made fractions of the window, as finger positions already are, and both then go through
 * the mapping to canvas units. Controllers are opened and closed as they come and go, and their
 * stick readings are thinned out before they are passed on. The constructor starts the SDL
 * subsystems this needs and the destructor stops them, after the controllers are closed.
 */
#include "platform/input/SdlInputSource.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/Log.hpp"
#include "platform/ui/Widgets.hpp"

namespace {
// Stick readings below this fraction of full travel are treated as rest: pads drift.
constexpr float kStickDeadZone = 0.15f;
// Stick changes smaller than this are not reported, so a replay is not flooded by jitter.
constexpr float kStickStep = 0.05f;

// Null means the button is not reported. Input puts "Pad " in front of these names, so they have
// to match the bindings: "DpadLeft" here is "Pad DpadLeft" there.
const char* padButtonName(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return "A";
        case SDL_CONTROLLER_BUTTON_B:
            return "B";
        case SDL_CONTROLLER_BUTTON_X:
            return "X";
        case SDL_CONTROLLER_BUTTON_Y:
            return "Y";
        case SDL_CONTROLLER_BUTTON_BACK:
            return "Back";
        case SDL_CONTROLLER_BUTTON_START:
            return "Start";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return "LeftShoulder";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return "RightShoulder";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "DpadUp";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "DpadDown";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "DpadLeft";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "DpadRight";
        default:
            return nullptr;
    }
}

// Pixel 480 in a window 1920 wide gives 0.25. If the id matches no window, the canvas size stands
// in for the window's, and the lower bound of 1 avoids dividing by zero.
Vec2 windowFraction(Uint32 windowId, int x, int y) {
    int w = static_cast<int>(kCanvasWidth);
    int h = static_cast<int>(kCanvasHeight);
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &w, &h);
    return {static_cast<float>(x) / static_cast<float>(std::max(w, 1)),
            static_cast<float>(y) / static_cast<float>(std::max(h, 1))};
}

TouchPhase fingerPhase(Uint32 type) {
    if (type == SDL_FINGERDOWN) return TouchPhase::Began;
    if (type == SDL_FINGERUP) return TouchPhase::Ended;
    // Motion is the only other type pump passes in.
    return TouchPhase::Moved;
}
}  // namespace

// Flips y, as window fractions grow downwards and the canvas upwards: on a 1920 x 1080 canvas
// (0.25, 0.25) becomes (480, 810).
Vec2 wholeWindowToCanvas(Vec2 f) {
    return {f.x * kCanvasWidth, (1.0f - f.y) * kCanvasHeight};
}

// Owns the open controllers, by joystick instance id. The last reported stick values are kept by
// axis name, so all pads share them.
struct SdlInputSource::Pads {
    std::map<SDL_JoystickID, SDL_GameController*> open;
    std::map<std::string, float> lastAxis;

    // SDL sends button and stick events only for controllers that have been opened. The device
    // index is good just for opening; later events carry the instance id, hence the map's key.
    void add(int deviceIndex, std::vector<InputEvent>& out) {
        SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
        if (pad == nullptr) return;
        open[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        out.push_back(InputEvent::window(InputEventKind::PadConnected));
    }
    void remove(SDL_JoystickID id, std::vector<InputEvent>& out) {
        const auto it = open.find(id);
        if (it == open.end()) return;
        SDL_GameControllerClose(it->second);
        open.erase(it);
        // With two pads open, unplugging one is not announced, since Input forgets all stick
        // readings on this event.
        if (open.empty()) out.push_back(InputEvent::window(InputEventKind::PadRemoved));
    }
    void axis(Uint8 axisId, Sint16 raw, std::vector<InputEvent>& out) {
        const char* name = axisId == SDL_CONTROLLER_AXIS_LEFTX   ? "LeftX"
                           : axisId == SDL_CONTROLLER_AXIS_LEFTY ? "LeftY"
                                                                 : nullptr;
        if (name == nullptr) return;
        // The raw range is -32768 to 32767, so the lowest value would land just below -1 without
        // the clamp.
        float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
        if (axisId == SDL_CONTROLLER_AXIS_LEFTY) v = -v;  // SDL's y grows downwards
        if (std::fabs(v) < kStickDeadZone) v = 0.0f;
        // A new entry starts at 0, so a stick first heard at rest reports nothing.
        float& last = lastAxis[name];
        // Compares with the last reported value, not the last one heard, so a slow push still gets
        // through: after 0.50, 0.53 is dropped and 0.56 reported. Coming to rest is always
        // reported, or the stick would seem to stay pushed.
        if (std::fabs(v - last) < kStickStep && !(v == 0.0f && last != 0.0f)) return;
        last = v;
        out.push_back(InputEvent::padAxis(name, v));
    }
    // Closes pads still plugged in at shutdown; remove has already closed and erased the others.
    ~Pads() {
        for (auto& [id, pad] : open) SDL_GameControllerClose(pad);
    }
};

SdlInputSource::SdlInputSource() : pads_(std::make_unique<Pads>()) {
    // Fingers and the mouse are told apart here; SDL's copies of one as the other would press
    // every on-screen button twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // A failure is logged and not fatal: the game goes on without this input.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        devLog(std::string("input: SDL events unavailable: ") + SDL_GetError());
    // Remembered so that the destructor quits the subsystem only if it was started; SDL counts
    // starts and quits.
    controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!controllers_) devLog(std::string("input: no game controller support: ") + SDL_GetError());
}

SdlInputSource::~SdlInputSource() {
    // The pads must be closed while the controller subsystem is still running.
    pads_.reset();
    if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// Runs until SDL's queue is empty and takes every event off it, including kinds it ignores. Events
// are appended, so whatever `out` already holds stays in front.
void SdlInputSource::pump(std::vector<InputEvent>& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const char* name = SDL_GetKeyName(e.key.keysym.sym);
                // Auto-repeat is dropped because a held key is one press. SDL gives an empty name
                // for keys it cannot name. The names follow the keyboard layout and are what the
                // bindings use, such as "Space" or "Left".
                if (e.key.repeat == 0 && name != nullptr && name[0] != '\0')
                    out.push_back(InputEvent::key(name, e.type == SDL_KEYDOWN));
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                out.push_back(InputEvent::touch(static_cast<long long>(e.tfinger.fingerId),
                                                fingerPhase(e.type),
                                                mapping_({e.tfinger.x, e.tfinger.y})));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Also skips mouse events SDL made from touches, besides the hint set in the
                // constructor. Only the left button acts as a finger.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    out.push_back(InputEvent::mouseButton(
                        e.type == SDL_MOUSEBUTTONDOWN,
                        mapping_(windowFraction(e.button.windowID, e.button.x, e.button.y))));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    out.push_back(InputEvent::mouseMove(
                        mapping_(windowFraction(e.motion.windowID, e.motion.x, e.motion.y))));
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // Here `which` is a device index; in the removal event below it is an instance id.
                pads_->add(e.cdevice.which, out);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                pads_->remove(e.cdevice.which, out);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (const char* name = padButtonName(e.cbutton.button))
                    out.push_back(InputEvent::padButton(name, e.type == SDL_CONTROLLERBUTTONDOWN));
                break;
            case SDL_CONTROLLERAXISMOTION:
                pads_->axis(e.caxis.axis, e.caxis.value, out);
                break;
            case SDL_QUIT:
                out.push_back(InputEvent::window(InputEventKind::CloseRequested));
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
#ifndef __EMSCRIPTEN__
                    // A page that loses focus (a tap on the address bar) is still in view and
                    // plays on; only a hidden tab pauses, as a hidden window does.
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        out.push_back(InputEvent::window(InputEventKind::FocusLost));
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        out.push_back(InputEvent::window(InputEventKind::FocusGained));
                        break;
#endif
                    case SDL_WINDOWEVENT_HIDDEN:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        // Minimizing counts as hiding, and restoring as showing again, so the app
                        // loop has one visibility flag to watch.
                        out.push_back(InputEvent::window(InputEventKind::Hidden));
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                        out.push_back(InputEvent::window(InputEventKind::Shown));
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        // SDL may also send SDL_QUIT when the last window closes. Both only set
                        // the same flag in Input, so getting two requests is the same as one.
                        out.push_back(InputEvent::window(InputEventKind::CloseRequested));
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
}

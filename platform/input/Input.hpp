#pragma once
// This frame's input as gameplay reads it: keys, named inputs ("Horizontal", "Jump"), touches,
// the pointer, the gamepad, and the window's state for the app loop. Built in frame stage 2 from
// the events a source delivers (the SDL backend, a replay) or that tests inject.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FrameModule.hpp"
#include "platform/input/InputDevice.hpp"
#include "platform/input/InputEvent.hpp"

/// Where events come from. `pump` may be called any number of times (the app loop pumps while
/// the game is paused, to see the window come back); `frameStarting` once per frame.
class InputSource {
  public:
    virtual ~InputSource() = default;
    virtual void pump(std::vector<InputEvent>& /*out*/) {}
    virtual void frameStarting(std::vector<InputEvent>& /*out*/) {}
};

struct Touch {
    long long id = 0;
    TouchPhase phase = TouchPhase::Began;
    /// Canvas units (origin bottom left, y up; see Input::canvas).
    Vec2 position{};
    /// Movement since the last frame, canvas units.
    Vec2 delta{};
    /// It went down on an on-screen control (the stick, a button), which keeps it for itself:
    /// it is no tap on the world.
    bool onControl = false;
};

struct WindowState {
    bool focused = true;
    bool visible = true;
    /// The page shows a card over the game (a phone held upright): as good as hidden.
    bool covered = false;
    /// Stays set until the app loop acts on it.
    bool closeRequested = false;
};

class Input : public FrameModule {
  public:
    /// Named input -> what drives it. "Jump": keys or pad buttons ("Space", "Pad A"); an axis
    /// "Horizontal" is driven by "Horizontal+" / "Horizontal-" keys and by "Horizontal" pad axes
    /// ("Pad LeftX").
    using Bindings = std::map<std::string, std::vector<std::string>>;

    /// `bindings` come from project settings; a named input they leave out keeps its default.
    explicit Input(const Bindings& bindings = {});
    /// A/D and the arrows for "Horizontal", W/S and up/down for "Vertical", Space/W/Up and the
    /// pad's A for "Jump", the left stick for both axes. Bindings named after a key say what
    /// else presses it: the arrows and the D-pad press D and A, the pad's X, Y and B press B, F
    /// and E, its Start Escape.
    static Bindings defaultBindings();

    void setSource(std::unique_ptr<InputSource> source);
    [[nodiscard]] InputSource* source() const { return source_.get(); }
    /// Queues an event for the next frame, after the source's.
    void inject(InputEvent event);
    /// Pumps the source. Window events take effect at once; the rest wait for the next frame.
    void collect();
    void pollInput(World& world) override;

    // ---- keys, by their names ("D", "Escape", "Space", "Left" ...), or what stands in -------
    [[nodiscard]] bool getKey(std::string_view key) const;
    /// Went down in this frame (also when it went up again in the same frame).
    [[nodiscard]] bool getKeyDown(std::string_view key) const;
    [[nodiscard]] bool getKeyUp(std::string_view key) const;
    /// An on-screen button standing in for `key`: for the rest of this frame the key reads as
    /// pressed and let go again (down and up in this frame), as a quick tap of the real one.
    void tapKey(const std::string& key);

    // ---- named inputs ------------------------------------------------------------------------
    /// -1, 0 or 1: keys first; when they cancel or are idle, the pad stick past half deflection.
    [[nodiscard]] float getAxisRaw(std::string_view axis) const;
    [[nodiscard]] bool getButton(std::string_view name) const;
    [[nodiscard]] bool getButtonDown(std::string_view name) const;
    [[nodiscard]] bool getButtonUp(std::string_view name) const;

    // ---- touches and pointer -----------------------------------------------------------------
    /// Every finger this frame; one that ended is listed with phase Ended for one frame. A touch
    /// that begins and ends within one frame shows Began, then Ended the next frame.
    [[nodiscard]] const std::vector<Touch>& touches() const { return touches_; }
    [[nodiscard]] const Touch* touch(long long id) const;
    /// Marks a finger as held by an on-screen control for the rest of its life.
    void claimForControl(long long id);
    /// A finger that is no control's and went down in this frame (the first such): a tap on the
    /// world (a note, a drum). Null otherwise.
    [[nodiscard]] const Touch* freshTap() const;
    /// Last place the mouse or a finger was, canvas units.
    [[nodiscard]] Vec2 pointerPosition() const { return pointer_; }
    /// The interface canvas those positions are in: 1920 x 1080 unless the window's shape says
    /// otherwise (the app loop keeps it up to date).
    [[nodiscard]] Vec2 canvas() const { return canvas_; }
    void setCanvas(Vec2 canvas) { canvas_ = canvas; }

    // ---- the device in use, gamepad and window ----------------------------------------------
    /// What the player last played with: a touch or a click is Touch, a key going down Keys, a
    /// pad button or a stick pushed past half Pad. On-screen buttons standing in for keys
    /// (tapKey) are touches. Before any input it is what assumeDevice said, else Touch: the
    /// game is made for phones, and headless runs stay with that so their pictures never depend
    /// on the machine.
    [[nodiscard]] InputDevice lastDevice() const { return lastDevice_; }
    /// The device to expect before the player touches anything (the app asks the screen); call
    /// it before the first frame. Also what the game falls back to when the last pad goes away.
    void assumeDevice(InputDevice device);
    /// A pad was used since the last touch or click: on-screen controls ignore touches.
    [[nodiscard]] bool gamepadInUse() const { return gamepadInUse_; }
    /// A pad stick's reading, -1..1 ("Pad LeftX", "Pad LeftY", up positive); 0 when unheard.
    [[nodiscard]] float padAxis(std::string_view axis) const;
    [[nodiscard]] const WindowState& window() const { return window_; }
    /// The game came back this frame from stopping for its window (a Returned event): a level
    /// shows its pause panel rather than play straight on.
    [[nodiscard]] bool returnedThisFrame() const { return returned_; }
    void acknowledgeCloseRequest() { window_.closeRequested = false; }

    /// The gameplay events applied this frame, in order (what a recording writes).
    [[nodiscard]] const std::vector<InputEvent>& frameEvents() const { return frameEvents_; }

  private:
    void beginFrame();
    void apply(const InputEvent& event);
    void applyWindow(const InputEvent& event);
    void usePad();
    void useTouch();
    void setHeld(const std::string& name, bool down);
    void applyTouch(long long id, TouchPhase phase, Vec2 position);
    [[nodiscard]] const std::vector<std::string>& bound(const std::string& name) const;
    [[nodiscard]] bool anyBound(std::string_view name,
                                const std::set<std::string, std::less<>>& set) const;

    Bindings bindings_;
    std::unique_ptr<InputSource> source_;
    std::vector<InputEvent> queue_;
    std::vector<InputEvent> frameEvents_;

    std::set<std::string, std::less<>> held_;  // keys and "Pad X" buttons
    std::set<std::string, std::less<>> wentDown_;
    std::set<std::string, std::less<>> wentUp_;
    std::set<std::string, std::less<>> namedHeld_;  // named inputs pressed directly
    std::set<std::string, std::less<>> namedDown_;
    std::set<std::string, std::less<>> namedUp_;
    std::map<std::string, float, std::less<>> padAxes_;  // "Pad LeftX" -> -1..1

    std::vector<Touch> touches_;
    std::vector<long long> endNextFrame_;
    bool mouseDown_ = false;
    Vec2 pointer_{};
    Vec2 canvas_{1920.0f, 1080.0f};
    bool gamepadInUse_ = false;
    InputDevice assumedDevice_ = InputDevice::Touch;
    InputDevice lastDevice_ = InputDevice::Touch;
    bool returned_ = false;
    WindowState window_;
};

#pragma once
// Recorded input as a text file a person can read and edit: a header line, optional settings,
// then one input change per line, by frame number (frame 0 is the first frame after the start
// scene is loaded). Blank lines and lines starting with '#' are ignored; a comment has a line of
// its own. An example:
//
//   tolvaren replay 1
//   scene Level 1
//   end 600
//   120 key D down
//   180 key D up
//   200 touch 1 began 400 300
//   205 mouse down 960 540
//   240 button Jump down
//   250 pad A down
//   260 padaxis LeftX 0.8
//   300 returned
//   400 layout size 125 left-handed
//
// "scene" names the scene to start in and "end" the frame to stop at (both optional). Key names
// are the keyboard's ("Left Shift", "Escape"); a touch has a finger id, a phase (began, moved,
// ended) and canvas x y; the mouse goes down, up or moves; "button" presses a named input
// directly; "pad" is a gamepad button and "padaxis" a stick from -1 to 1; "returned" is the game
// coming back from a stop for its window (the level pauses there). Canvas units are 1920 x 1080
// with the origin bottom left, whatever the window's size.
//
// "layout" is where the on-screen controls sit from that frame on: their size in percent (75 to
// 150) and the side of the stick (right-handed: at the left). A touch lands on what the layout
// put under it, so a recording writes a layout line at frame 0 when the player's is not the
// default, and another wherever the player changes it; a replay without one plays under the
// default layout, whatever the run's options say.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FrameModule.hpp"
#include "platform/input/Input.hpp"

class World;

/// The longest replay accepted, in frames: three hours at 60 frames a second, so a typing slip
/// in a frame number cannot keep a headless run going for days.
constexpr long kMaxReplayFrames = 3L * 60 * 60 * 60;

struct ReplayEvent {
    long frame = 0;
    InputEvent event;
};

/// What of the player's layout decides which control a touch hits. The controls' opacity and the
/// volumes change nothing a touch hits, so they stay out of a replay.
struct ControlLayout {
    int sizePercent = 100;
    bool leftHanded = false;
    friend bool operator==(const ControlLayout&, const ControlLayout&) = default;
};

struct LayoutChange {
    long frame = 0;
    ControlLayout layout;
};

struct Replay {
    std::string scene;
    /// The frame to stop at; -1: not given.
    long endFrame = -1;
    std::vector<ReplayEvent> events;    // frames never decrease
    std::vector<LayoutChange> layouts;  // frames never decrease
    /// The frame a playback ends at: `end`, or one second after the last event.
    [[nodiscard]] long lastFrame() const;
};

/// Reads a replay. On a fault returns nothing and sets `error` to "line N: what is wrong
/// (expected ...)".
std::optional<Replay> parseReplay(std::string_view text, std::string& error);
/// As parseReplay, from a file; `error` then starts with the file name ("FILE:N: ...").
std::optional<Replay> loadReplay(const std::string& path, std::string& error);
/// One event as its replay line, frame first, no newline.
std::string replayLine(long frame, const InputEvent& event);
/// A layout as its replay line, frame first, no newline.
std::string layoutLine(long frame, const ControlLayout& layout);
/// The header and the scene line of a new recording.
std::string replayHeader(const std::string& scene);

/// Feeds a replay's events to Input, frame by frame. Given a world, it also puts that world's
/// controls where the replay's layout lines say, before the frame's touches land on them: the
/// default layout at frame 0 unless a line says otherwise, over whatever the run chose.
class ReplaySource : public InputSource {
  public:
    explicit ReplaySource(Replay replay, World* controlsOf = nullptr)
        : replay_(std::move(replay)), controlsOf_(controlsOf) {}
    void frameStarting(std::vector<InputEvent>& out) override;
    /// Frames handed out so far.
    [[nodiscard]] long frame() const { return frame_; }

  private:
    void placeControls();

    Replay replay_;
    World* controlsOf_;
    std::size_t next_ = 0;
    std::size_t nextLayout_ = 0;
    long frame_ = 0;
};

/// Writes the input of every frame as replay lines, and the controls' layout wherever it differs
/// from the one last written (at first: the default). Add it after the Input module: it reads the
/// events Input applied in the same input stage.
class ReplayRecorder : public FrameModule {
  public:
    /// `out` must outlive the recorder; the header goes out at once.
    ReplayRecorder(std::ostream& out, const std::string& scene);
    void pollInput(World& world) override;

  private:
    std::ostream& out_;
    long frame_ = 0;
    ControlLayout written_;
};

/// A hash of every live object's name, active state and local transform, in scene order: two
/// runs that end equal give equal hashes.
std::uint64_t transformHash(const World& world);

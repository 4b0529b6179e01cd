/*
 * Turns input into lines of text and back, and plays those lines into a run frame by frame.
 * parseReplay cuts the text into lines and words, readLine files each line as scene, end, layout
 * or event, and a Fault thrown on the way becomes an error with its line number. ReplaySource
 * walks the parsed lists forward with a frame counter, while ReplayRecorder writes lines in the
 * same format with a counter of its own. Both deal with the control layout before the events of a
 * frame, so touches meet the layout they were made under. transformHash boils a World down to one
 * number for comparing runs.
 */
#include "platform/replay/Replay.hpp"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "platform/NumberText.hpp"
#include "platform/World.hpp"
#include "platform/ui/UiLayout.hpp"

namespace {
constexpr std::string_view kHeader = "tolvaren replay 1";
// Playback runs this many frames past the last event (one second) when no end is given, so the
// last input's consequences are seen.
constexpr long kTailFrames = 60;
// Bytes. Three hours of frantic input is a few megabytes; anything far larger is not a replay.
constexpr std::streamoff kMaxReplayBytes = 64 * 1024 * 1024;

// The words are views into `line`, so they last only as long as the text being parsed. Runs of
// blanks count as one gap: "12  key A down" gives four words.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Joins the words from `from` up to but not including `to`. Each gap becomes a single space,
// however wide it was in the file.
std::string joined(const std::vector<std::string_view>& w, std::size_t from, std::size_t to) {
    std::string s;
    for (std::size_t i = from; i < to; ++i) s += (i > from ? " " : "") + std::string(w[i]);
    return s;
}

// Thrown by the line readers and caught in parseReplay, which puts the line number in front; the
// message itself therefore names no position.
struct Fault {
    std::string message;
};

long wholeNumber(std::string_view w, const char* what) {
    long v = 0;
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    // from_chars stops at the first character it cannot use, so the end check is what refuses
    // "12x"; a number too big for long shows up in `ec`.
    if (ec != std::errc() || end != w.data() + w.size() || v < 0 || v > kMaxReplayFrames)
        throw Fault{"\"" + std::string(w) + "\" is not a " + what +
                    " (expected a whole number 0 to " + std::to_string(kMaxReplayFrames) + ")"};
    return v;
}

// Unlike a frame number, an id may be negative and has no upper limit but the type's.
long long fingerId(std::string_view w) {
    long long v = 0;
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || end != w.data() + w.size())
        throw Fault{"\"" + std::string(w) + "\" is not a finger id (expected a whole number)"};
    return v;
}

float number(std::string_view w, float lo, float hi) {
    double parsed = 0;
    const bool read = parseFloating(w, parsed);
    const auto v = static_cast<float>(parsed);
    // The finiteness test is needed besides the limits: a NaN compares false with both `lo` and
    // `hi` and would otherwise pass.
    if (!read || !std::isfinite(v) || v < lo || v > hi) {
        std::ostringstream range;
        range << lo << " to " << hi;
        throw Fault{"\"" + std::string(w) + "\" is not a number in range (expected " + range.str() +
                    ")"};
    }
    return v;
}

bool downOrUp(std::string_view w) {
    if (w == "down") return true;
    if (w == "up") return false;
    throw Fault{"\"" + std::string(w) + "\" (expected down or up)"};
}

// `count` includes the frame number or keyword that opens the line.
void needWords(const std::vector<std::string_view>& w, std::size_t count, const char* form) {
    if (w.size() != count)
        throw Fault{std::string("wrong number of words (expected \"") + form + "\")"};
}

// Names are short words ("Left Shift", "DpadLeft"); anything longer is not a name.
constexpr std::size_t kLongestName = 32;
// The gamepad's buttons and sticks as the input backend names them.
constexpr std::string_view kPadButtons[] = {
    "A",      "B",        "X",        "Y",        "Back", "Start", "LeftShoulder", "RightShoulder",
    "DpadUp", "DpadDown", "DpadLeft", "DpadRight"};
constexpr std::string_view kPadAxes[] = {"LeftX", "LeftY"};

template <class Known>
bool listed(std::string_view name, const Known& known) {
    return std::find(std::begin(known), std::end(known), name) != std::end(known);
}

bool isKeyName(const std::string& name) {
    return SDL_GetKeyFromName(name.c_str()) != SDLK_UNKNOWN;
}

bool isNamedInput(const std::string& name) {
    // Built once, on the first call. The names come from the default bindings, so a replay can be
    // parsed without a running Input.
    static const Input::Bindings inputs = Input::defaultBindings();
    return inputs.contains(name);
}

/// A name from the replay, refused unless `known` knows it; says what was expected.
std::string knownName(std::string name, bool (*known)(const std::string&), const char* what) {
    // A NUL inside the name must be refused before the lookup: isKeyName passes a C string, which
    // ends there, so "A", a NUL and more text would be looked up as "A".
    const bool plain = name.size() <= kLongestName && name.find('\0') == std::string::npos;
    if (!plain || !known(name)) {
        // Cut at the NUL or at kLongestName, whichever comes first: a name of 40 letters is shown
        // as its first 32 and "...".
        const std::string shown =
            plain ? name : name.substr(0, std::min(name.find('\0'), kLongestName)) + "...";
        throw Fault{"\"" + shown + "\" is not a " + what + " (expected a " + what + " name)"};
    }
    return name;
}

bool isPadButton(const std::string& name) {
    return listed(name, kPadButtons);
}
bool isPadAxis(const std::string& name) {
    return listed(name, kPadAxes);
}

// Canvas positions may lie a little off the canvas (a finger sliding past the edge), not miles.
constexpr float kCanvasReach = 10000.0f;

Vec2 canvasPoint(std::string_view x, std::string_view y) {
    return {number(x, -kCanvasReach, kCanvasReach), number(y, -kCanvasReach, kCanvasReach)};
}

// Expects the whole line with the frame at w[0], which readLine has already read; the kind is w[1]
// and the rest depends on it.
InputEvent readEvent(const std::vector<std::string_view>& w) {
    const std::string_view kind = w.size() > 1 ? w[1] : "";
    if (kind == "key" || kind == "button") {
        // A minimum and not an exact count, because names may contain spaces. "12 key Left Shift
        // down" has five words: the last is the state, and words 2 and 3 are joined to "Left
        // Shift".
        if (w.size() < 4)
            throw Fault{"missing name or state (expected \"FRAME " + std::string(kind) +
                        " NAME down|up\")"};
        const bool down = downOrUp(w.back());
        const std::string name = joined(w, 2, w.size() - 1);
        if (kind == "key") return InputEvent::key(knownName(name, isKeyName, "key"), down);
        return InputEvent::button(knownName(name, isNamedInput, "named input"), down);
    }
    if (kind == "touch") {
        needWords(w, 6, "FRAME touch ID began|moved|ended X Y");
        const long long id = fingerId(w[2]);
        TouchPhase phase;
        if (w[3] == "began")
            phase = TouchPhase::Began;
        else if (w[3] == "moved")
            phase = TouchPhase::Moved;
        else if (w[3] == "ended")
            phase = TouchPhase::Ended;
        else
            throw Fault{"\"" + std::string(w[3]) + "\" (expected began, moved or ended)"};
        return InputEvent::touch(id, phase, canvasPoint(w[4], w[5]));
    }
    if (kind == "mouse") {
        needWords(w, 5, "FRAME mouse down|up|move X Y");
        const Vec2 at = canvasPoint(w[3], w[4]);
        if (w[2] == "move") return InputEvent::mouseMove(at);
        // Whatever is not "move" must be down or up; downOrUp throws on anything else.
        return InputEvent::mouseButton(downOrUp(w[2]), at);
    }
    if (kind == "pad") {
        needWords(w, 4, "FRAME pad BUTTON down|up");
        return InputEvent::padButton(knownName(std::string(w[2]), isPadButton, "gamepad button"),
                                     downOrUp(w[3]));
    }
    if (kind == "padaxis") {
        needWords(w, 4, "FRAME padaxis AXIS VALUE");
        return InputEvent::padAxis(knownName(std::string(w[2]), isPadAxis, "gamepad stick"),
                                   number(w[3], -1.0f, 1.0f));
    }
    if (kind == "returned") {
        needWords(w, 2, "FRAME returned");
        return InputEvent::returned();
    }
    throw Fault{"unknown input \"" + std::string(kind) +
                "\" (expected key, button, touch, mouse, pad, padaxis or returned)"};
}

// Rounded and not cut, so a share a hair below a whole percent keeps it: 0.8999 gives 90. This
// also lets a percentage survive being divided by 100 in applyLayout and read back.
int percentOf(float share) {
    return static_cast<int>(std::lround(share * 100.0f));
}

ControlLayout readLayout(const std::vector<std::string_view>& w) {
    needWords(w, 5, "FRAME layout size PERCENT left-handed|right-handed");
    if (w[2] != "size") throw Fault{"\"" + std::string(w[2]) + "\" (expected size)"};
    // The limits come from UiLayout, turned into percent the same way as a recorded size, so the
    // smallest and largest scales can be written and read again.
    const int smallest = percentOf(UiLayout::kSmallestControls);
    const int largest = percentOf(UiLayout::kLargestControls);
    int size = 0;
    const auto [end, ec] = std::from_chars(w[3].data(), w[3].data() + w[3].size(), size);
    if (ec != std::errc() || end != w[3].data() + w[3].size() || size < smallest || size > largest)
        throw Fault{"\"" + std::string(w[3]) +
                    "\" is not a control size (expected a whole percent " +
                    std::to_string(smallest) + " to " + std::to_string(largest) + ")"};
    if (w[4] != "left-handed" && w[4] != "right-handed")
        throw Fault{"\"" + std::string(w[4]) + "\" (expected left-handed or right-handed)"};
    return {size, w[4] == "left-handed"};
}

// The frame of the replay's last input or layout line; -1 before any.
long latestFrame(const Replay& replay) {
    // The last entry of a list is also its latest, since readLine refuses a frame lower than one
    // already read.
    const long input = replay.events.empty() ? -1 : replay.events.back().frame;
    const long layout = replay.layouts.empty() ? -1 : replay.layouts.back().frame;
    return std::max(input, layout);
}

// Needs at least one word, which parseReplay ensures by skipping blank lines. Scene and end lines
// may stand anywhere after the header, but only once each.
void readLine(const std::vector<std::string_view>& w, Replay& replay) {
    if (w[0] == "scene") {
        if (w.size() < 2) throw Fault{"scene without a name (expected \"scene NAME\")"};
        // An empty name means no scene line has been read; a scene line cannot leave it empty, as
        // it must have a second word.
        if (!replay.scene.empty()) throw Fault{"a second scene line (expected one)"};
        replay.scene = joined(w, 1, w.size());
        return;
    }
    if (w[0] == "end") {
        needWords(w, 2, "end FRAME");
        // A negative endFrame means "not given". wholeNumber never returns a negative, so a first
        // end line is always noticed, even "end 0".
        if (replay.endFrame >= 0) throw Fault{"a second end line (expected one)"};
        replay.endFrame = wholeNumber(w[1], "frame number");
        return;
    }
    const long frame = wholeNumber(w[0], "frame number");
    // Equal frames are fine and keep their order. A lower one would stall playback: ReplaySource
    // waits for the entry whose frame equals its counter, so after frames 10 and 12 an entry for
    // 11 would never match and would block everything behind it.
    if (frame < latestFrame(replay))
        throw Fault{"frame " + std::to_string(frame) + " comes after frame " +
                    std::to_string(latestFrame(replay)) + " (expected frames in order)"};
    if (w.size() > 1 && w[1] == "layout")
        replay.layouts.push_back({frame, readLayout(w)});
    else
        replay.events.push_back({frame, readEvent(w)});
}

// The scale is reduced to whole percents, so the recorder's comparison ignores changes too small
// to be written.
ControlLayout controlLayout(const UiLayout& layout) {
    return {percentOf(layout.controlScale()), layout.leftHanded()};
}

void applyLayout(UiLayout& layout, const ControlLayout& placed) {
    layout.setControlScale(static_cast<float>(placed.sizePercent) / 100.0f);
    layout.setLeftHanded(placed.leftHanded);
}

const char* phaseWord(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Ended:
            return "ended";
        default:
            return "moved";
    }
}

// Streams print six significant digits by default, so 1234.5678 is written as 1234.57.
std::string point(Vec2 p) {
    std::ostringstream s;
    s << p.x << ' ' << p.y;
    return s.str();
}
}  // namespace

// An explicit end is taken as it stands. Without one, a last input at frame 100 gives 160, and a
// replay with neither inputs nor layouts gives 0.
long Replay::lastFrame() const {
    if (endFrame >= 0) return endFrame;
    const long latest = latestFrame(*this);
    return latest < 0 ? 0 : latest + kTailFrames;
}

std::optional<Replay> parseReplay(std::string_view text, std::string& error) {
    Replay replay;
    // Lines first: the events are kept without the slack of a growing list.
    replay.events.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    bool headerSeen = false;
    int lineNumber = 0;
    // Remembered for the check after the loop: the end line may come before the inputs, so it can
    // be judged only when every line has been read.
    int endLine = 0;
    while (!text.empty()) {
        ++lineNumber;
        // find returns npos on a last line without a newline; the minimum then takes the rest of
        // the text.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        // Also drops the newline. On a last line without one, end + 1 would pass the end of the
        // view, which remove_prefix does not allow.
        text.remove_prefix(std::min(end + 1, text.size()));
        // Files with Windows line ends leave a carriage return here, which would otherwise stick
        // to the last word and make "down" unknown.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto w = words(line);
        // Blank lines and comments are skipped even before the header, but they have been counted,
        // so error messages still match the file.
        if (w.empty() || w[0].front() == '#') continue;
        try {
            if (!headerSeen) {
                // Compared word by word in effect: extra blanks in the header line do not matter.
                if (joined(w, 0, w.size()) != kHeader)
                    throw Fault{"not a replay (expected the first line \"" + std::string(kHeader) +
                                "\")"};
                headerSeen = true;
                continue;
            }
            if (w[0] == "end") endLine = lineNumber;
            readLine(w, replay);
        } catch (const Fault& f) {
            error = "line " + std::to_string(lineNumber) + ": " + f.message;
            return std::nullopt;
        }
    }
    if (!headerSeen) {
        error = "line 1: empty (expected the first line \"" + std::string(kHeader) + "\")";
        return std::nullopt;
    }
    // An end on the same frame as the last input is accepted: with inputs up to 300, "end 300"
    // passes and "end 299" is refused.
    if (replay.endFrame >= 0 && latestFrame(replay) > replay.endFrame) {
        error = "line " + std::to_string(endLine) + ": end " + std::to_string(replay.endFrame) +
                " comes before the last input, at frame " + std::to_string(latestFrame(replay)) +
                " (expected end after every input)";
        return std::nullopt;
    }
    return replay;
}

std::optional<Replay> loadReplay(const std::string& path, std::string& error) {
    std::error_code ec;
    std::ifstream in(path, std::ios::binary);
    // Opening alone is not enough, as some systems let a directory be opened like a file. The
    // overload with `ec` answers false on an error instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec) || !in) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    // The position at the end is the size in bytes, checked against the limit before any memory is
    // taken for the text.
    in.seekg(0, std::ios::end);
    if (in.tellg() > kMaxReplayBytes) {
        error = path + ": too large for a replay (expected at most " +
                std::to_string(kMaxReplayBytes / (1024 * 1024)) + " MB)";
        return std::nullopt;
    }
    // Read once into one buffer: the text is kept only while it is parsed.
    std::string text(static_cast<std::size_t>(in.tellg()), '\0');
    // Back to the start, or the read would begin at the end and get nothing.
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    std::optional<Replay> replay = parseReplay(text, error);
    if (!replay) error = path + ":" + error.substr(std::strlen("line "));
    return replay;
}

// Ends with a newline, unlike replayLine and layoutLine, whose callers add it. An empty scene
// writes no scene line.
std::string replayHeader(const std::string& scene) {
    return std::string(kHeader) + "\n" + (scene.empty() ? "" : "scene " + scene + "\n");
}

// The counterpart of readEvent: words and their order must stay in step with it. Names go out
// unquoted even with spaces, because the reader joins them again. A kind not listed gives an empty
// string.
std::string replayLine(long frame, const InputEvent& e) {
    const std::string f = std::to_string(frame) + " ";
    switch (e.kind) {
        case InputEventKind::Key:
            return f + "key " + e.name + (e.down ? " down" : " up");
        case InputEventKind::Button:
            return f + "button " + e.name + (e.down ? " down" : " up");
        case InputEventKind::Touch:
            return f + "touch " + std::to_string(e.finger) + " " + phaseWord(e.phase) + " " +
                   point(e.position);
        case InputEventKind::MouseButton:
            return f + "mouse " + (e.down ? "down " : "up ") + point(e.position);
        case InputEventKind::MouseMove:
            return f + "mouse move " + point(e.position);
        case InputEventKind::PadButton:
            return f + "pad " + e.name + (e.down ? " down" : " up");
        case InputEventKind::PadAxis: {
            std::ostringstream v;
            v << e.value;
            return f + "padaxis " + e.name + " " + v.str();
        }
        case InputEventKind::Returned:
            return f + "returned";
        default:
            return {};
    }
}

std::string layoutLine(long frame, const ControlLayout& layout) {
    return std::to_string(frame) + " layout size " + std::to_string(layout.sizePercent) +
           (layout.leftHanded ? " left-handed" : " right-handed");
}

void ReplaySource::frameStarting(std::vector<InputEvent>& out) {
    // Before the events are handed out, so this frame's touches fall on controls that already have
    // their recorded size and side.
    if (controlsOf_ != nullptr) placeControls();
    while (next_ < replay_.events.size() && replay_.events[next_].frame == frame_)
        out.push_back(replay_.events[next_++].event);
    // Last, since both the layouts and the events above are matched against the current frame. One
    // call must therefore stand for exactly one frame.
    ++frame_;
}

void ReplaySource::placeControls() {
    UiLayout* layout = controlsOf_->module<UiLayout>();
    if (layout == nullptr) return;
    // Played as recorded: the run's own choice of layout does not count.
    if (frame_ == 0) applyLayout(*layout, ControlLayout{});
    const auto& layouts = replay_.layouts;
    // Runs after the reset, so a layout line at frame 0 has the last word; of several lines for
    // one frame, the last one stays in force.
    while (nextLayout_ < layouts.size() && layouts[nextLayout_].frame == frame_)
        applyLayout(*layout, layouts[nextLayout_++].layout);
}

ReplayRecorder::ReplayRecorder(std::ostream& out, const std::string& scene) : out_(out) {
    out_ << replayHeader(scene) << std::flush;
}

void ReplayRecorder::pollInput(World& world) {
    // Read before this frame's touches are written: they landed under this layout.
    if (const UiLayout* layout = world.module<UiLayout>();
        layout != nullptr && controlLayout(*layout) != written_) {
        // Remembered so that a line is written only when the layout changes, not on every frame.
        written_ = controlLayout(*layout);
        out_ << layoutLine(frame_, written_) << '\n';
    }
    if (const Input* input = world.module<Input>()) {
        for (const InputEvent& e : input->frameEvents()) out_ << replayLine(frame_, e) << '\n';
        // Flushed every frame, so a run that breaks off still leaves the input that led up to it.
        out_.flush();
    }
    // Counts quiet frames too, though they write nothing; later lines would otherwise carry too
    // low a frame.
    ++frame_;
}

// Covers each object's name, active state and local transform, in the order allObjects gives them,
// so the same objects in another order give another hash. Anything else that differs between two
// worlds does not show.
std::uint64_t transformHash(const World& world) {
    // FNV-1a, 64 bit: tiny, and any change of any byte changes the result.
    std::uint64_t h = 14695981039346656037ull;
    const auto mix = [&](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    };
    const auto mixFloat = [&](float f) {
        // The bits are hashed, not the value, so the comparison is exact: 0.0 and -0.0 are equal
        // as numbers but hash differently.
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        mix(&bits, sizeof bits);
    };
    for (const SceneObject* o : world.allObjects()) {
        mix(o->name().data(), o->name().size());
        const unsigned char active = o->activeInScene() ? 1 : 0;
        mix(&active, 1);
        const Vec3 p = o->localPosition();
        const Vec3 s = o->localScale();
        // Fed one float at a time, so no padding bytes of a struct can get into the hash.
        for (float f : {p.x, p.y, p.z, o->localRotation(), s.x, s.y, s.z}) mixFloat(f);
    }
    return h;
}

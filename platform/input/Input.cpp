/*
 * Turns a frame's events into state that gameplay can ask for. pollInput() pumps the source,
 * clears last frame's presses and releases in beginFrame(), then applies the gathered events in
 * order. Held keys and pad buttons share one set of names, so a binding can list either; getKey()
 * and getButton() test a name itself and then what is bound to it. Window events skip the queue,
 * so they take effect even while no frame runs. The mouse goes through the touch code as one more
 * finger.
 */
#include "platform/input/Input.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// A stick counts as pushed past half its travel, so a resting stick's drift never walks.
constexpr float kStickThreshold = 0.5f;
// Events kept while no frame runs (a paused game with a mouse moving over it); beyond this the
// oldest are of no use to anyone.
constexpr std::size_t kMaxQueuedEvents = 4096;
// Keeps the pad's names apart from the keyboard's: its A button is held as "Pad A", the A key as
// "A".
const std::string kPadPrefix = "Pad ";

std::string padName(const std::string& button) {
    return kPadPrefix + button;
}
}  // namespace

Input::Bindings Input::defaultBindings() {
    return {
        {"Horizontal+", {"D", "Right", "Pad DpadRight"}},
        {"Horizontal-", {"A", "Left", "Pad DpadLeft"}},
        {"Horizontal", {"Pad LeftX"}},
        {"Vertical+", {"W", "Up", "Pad DpadUp"}},
        {"Vertical-", {"S", "Down", "Pad DpadDown"}},
        {"Vertical", {"Pad LeftY"}},
        {"Jump", {"Space", "W", "Up", "Pad A"}},
        // What else presses the keys the scripts read: the arrows and the D-pad run, and the
        // pad's face buttons bite (B), hide (F), eat and open (E); Start pauses.
        {"D", {"Right", "Pad DpadRight"}},
        {"A", {"Left", "Pad DpadLeft"}},
        {"B", {"Pad X"}},
        {"F", {"Pad Y"}},
        {"E", {"Pad B"}},
        {"Escape", {"Pad Start"}},
    };
}

Input::Input(const Bindings& bindings) : bindings_(defaultBindings()) {
    // A given name replaces its whole default list: "Jump" bound to "K" alone no longer answers to
    // Space.
    for (const auto& [name, keys] : bindings) bindings_[name] = keys;
}

void Input::setSource(std::unique_ptr<InputSource> source) {
    source_ = std::move(source);
}

void Input::inject(InputEvent event) {
    if (!event.isGameplayInput()) {
        applyWindow(event);
        return;
    }
    if (queue_.size() >= kMaxQueuedEvents) queue_.erase(queue_.begin());
    queue_.push_back(std::move(event));
}

void Input::collect() {
    if (source_ == nullptr) return;
    std::vector<InputEvent> pumped;
    source_->pump(pumped);
    for (auto& e : pumped) inject(std::move(e));
}

void Input::pollInput(World& /*world*/) {
    // Pumped events join queue_ behind those injected earlier; what frameStarting() gives goes
    // ahead of the whole queue.
    collect();
    std::vector<InputEvent> events;
    if (source_ != nullptr) source_->frameStarting(events);
    // Source events of this frame come before those injected by hand.
    events.insert(events.end(), queue_.begin(), queue_.end());
    queue_.clear();
    beginFrame();
    frameEvents_.clear();
    for (const InputEvent& e : events) {
        if (!e.isGameplayInput()) {
            applyWindow(e);
            continue;
        }
        apply(e);
        frameEvents_.push_back(e);
    }
}

void Input::assumeDevice(InputDevice device) {
    assumedDevice_ = device;
    lastDevice_ = device;
}

void Input::beginFrame() {
    returned_ = false;
    wentDown_.clear();
    wentUp_.clear();
    namedDown_.clear();
    namedUp_.clear();
    // The order matters: touches shown as Ended last frame go first, the rest drop to Stationary,
    // and only then are the held-back ends applied. An end applied to a touch still in Began would
    // be put off again, and one applied before the erase would go unseen.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.delta = {};
    }
    for (long long id : std::exchange(endNextFrame_, {})) applyTouch(id, TouchPhase::Ended, {});
}

void Input::apply(const InputEvent& e) {
    switch (e.kind) {
        case InputEventKind::Key:
            setHeld(e.name, e.down);
            if (e.down) lastDevice_ = InputDevice::Keys;
            break;
        case InputEventKind::PadButton:
            setHeld(padName(e.name), e.down);
            if (e.down) usePad();
            break;
        case InputEventKind::PadAxis:
            padAxes_[padName(e.name)] = std::clamp(e.value, -1.0f, 1.0f);
            if (std::fabs(e.value) >= kStickThreshold) usePad();
            break;
        case InputEventKind::Button:
            if (e.down && namedHeld_.insert(e.name).second) namedDown_.insert(e.name);
            if (!e.down && namedHeld_.erase(e.name) > 0) namedUp_.insert(e.name);
            break;
        case InputEventKind::Touch:
            useTouch();
            pointer_ = e.position;
            applyTouch(e.finger, e.phase, e.position);
            break;
        case InputEventKind::MouseButton:
            // Repeats are ignored; a second Began would replace the running touch and lose its
            // onControl mark.
            if (e.down == mouseDown_) break;
            mouseDown_ = e.down;
            useTouch();
            pointer_ = e.position;
            applyTouch(kMouseTouchId, e.down ? TouchPhase::Began : TouchPhase::Ended, e.position);
            break;
        case InputEventKind::MouseMove:
            pointer_ = e.position;
            if (mouseDown_) applyTouch(kMouseTouchId, TouchPhase::Moved, e.position);
            break;
        case InputEventKind::Returned:
            returned_ = true;
            break;
        default:
            break;
    }
}

void Input::applyWindow(const InputEvent& e) {
    switch (e.kind) {
        case InputEventKind::FocusLost:
            window_.focused = false;
            break;
        case InputEventKind::FocusGained:
            window_.focused = true;
            break;
        case InputEventKind::Hidden:
            window_.visible = false;
            break;
        case InputEventKind::Shown:
            window_.visible = true;
            break;
        case InputEventKind::Covered:
            window_.covered = true;
            break;
        case InputEventKind::Uncovered:
            window_.covered = false;
            break;
        case InputEventKind::CloseRequested:
            window_.closeRequested = true;
            break;
        case InputEventKind::PadRemoved:
            gamepadInUse_ = false;
            if (lastDevice_ == InputDevice::Pad) lastDevice_ = assumedDevice_;
            // Without this, a stick pushed at the moment of removal would go on steering.
            padAxes_.clear();
            break;
        default:
            break;
    }
}

void Input::usePad() {
    // Lasts through key presses, which change lastDevice_ alone; a touch, a click or PadRemoved
    // ends it.
    gamepadInUse_ = true;
    lastDevice_ = InputDevice::Pad;
}

void Input::useTouch() {
    gamepadInUse_ = false;
    lastDevice_ = InputDevice::Touch;
}

// Fills only the edge sets, not held_, so the tap doesn't make getKey() true. Call it after
// pollInput(): beginFrame() would wipe an earlier one unread.
void Input::tapKey(const std::string& key) {
    wentDown_.insert(key);
    wentUp_.insert(key);
}

void Input::setHeld(const std::string& name, bool down) {
    // insert().second and erase() report a real change, so a repeated down gives no second press
    // and an up without a down no release. Down and up in one frame leave the name in both edge
    // sets.
    if (down && held_.insert(name).second) wentDown_.insert(name);
    if (!down && held_.erase(name) > 0) wentUp_.insert(name);
}

void Input::applyTouch(long long id, TouchPhase phase, Vec2 position) {
    auto it =
        std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == id; });
    if (phase == TouchPhase::Began) {
        // An id can come back while its old touch is still listed; the new one starts afresh,
        // unclaimed.
        if (it != touches_.end()) touches_.erase(it);
        touches_.push_back(Touch{id, TouchPhase::Began, position, {}});
        return;
    }
    if (it == touches_.end()) return;  // a finger we never saw go down
    if (phase == TouchPhase::Ended) {
        // Gameplay must see a tap's Began; its end is shown one frame later.
        if (it->phase == TouchPhase::Began) {
            // A tap within one frame shows Began now; next frame beginFrame() makes it Stationary
            // and then Ended, and the frame after that erases it.
            if (std::find(endNextFrame_.begin(), endNextFrame_.end(), id) == endNextFrame_.end())
                endNextFrame_.push_back(id);
        } else {
            it->phase = TouchPhase::Ended;
        }
        return;
    }
    // Adds up over the frame: moves from x 10 to 13 and then 18 give 3 + 5 = 8.
    it->delta += position - it->position;
    it->position = position;
    // A finger that lands and moves in one frame stays Began, or freshTap() would miss it.
    if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
}

void Input::claimForControl(long long id) {
    for (Touch& t : touches_)
        if (t.id == id) t.onControl = true;
}

const Touch* Input::freshTap() const {
    // Any free finger that went down, not only the first: a thumb resting where the stick will
    // show (a note open at a level's start) must not keep the other hand's tap from counting.
    const auto tap = std::find_if(touches_.begin(), touches_.end(), [](const Touch& t) {
        return !t.onControl && t.phase == TouchPhase::Began;
    });
    return tap != touches_.end() ? &*tap : nullptr;
}

const Touch* Input::touch(long long id) const {
    for (const Touch& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

bool Input::getKey(std::string_view key) const {
    return held_.contains(key) || anyBound(key, held_);
}
bool Input::getKeyDown(std::string_view key) const {
    return wentDown_.contains(key) || anyBound(key, wentDown_);
}
// Each bound key has its own edge: with D and Right both held, letting go of Right makes
// getKeyUp("D") true while getKey("D") stays true.
bool Input::getKeyUp(std::string_view key) const {
    return wentUp_.contains(key) || anyBound(key, wentUp_);
}

float Input::padAxis(std::string_view axis) const {
    const auto it = padAxes_.find(axis);
    return it == padAxes_.end() ? 0.0f : it->second;
}

const std::vector<std::string>& Input::bound(const std::string& name) const {
    // Static, so the returned reference outlives the call.
    static const std::vector<std::string> none;
    const auto it = bindings_.find(name);
    return it == bindings_.end() ? none : it->second;
}

// Looks one level deep: with "Jump" bound to "D" alone, Right doesn't jump, though it is bound to
// "D".
bool Input::anyBound(std::string_view name, const std::set<std::string, std::less<>>& set) const {
    const auto& keys = bound(std::string(name));
    return std::any_of(keys.begin(), keys.end(),
                       [&](const std::string& k) { return set.contains(k); });
}

float Input::getAxisRaw(std::string_view axis) const {
    const std::string name(axis);
    // D alone gives 1 - 0 = 1. D and A together give 0 and so leave the choice to the stick.
    const float keys =
        (anyBound(name + "+", held_) ? 1.0f : 0.0f) - (anyBound(name + "-", held_) ? 1.0f : 0.0f);
    if (keys != 0.0f) return keys;
    for (const std::string& padAxis : bound(name)) {
        const auto it = padAxes_.find(padAxis);
        // A reading of -0.7 gives -1 and one of 0.3 is passed over; the first bound axis past the
        // threshold wins.
        if (it != padAxes_.end() && std::fabs(it->second) >= kStickThreshold)
            return it->second > 0 ? 1.0f : -1.0f;
    }
    return 0.0f;
}

bool Input::getButton(std::string_view name) const {
    return namedHeld_.contains(name) || anyBound(name, held_);
}
// Also sees tapKey(): with the default bindings, tapKey("Space") makes this true for "Jump" but
// doesn't make getButton() true.
bool Input::getButtonDown(std::string_view name) const {
    return namedDown_.contains(name) || anyBound(name, wentDown_);
}
bool Input::getButtonUp(std::string_view name) const {
    return namedUp_.contains(name) || anyBound(name, wentUp_);
}

#include "app/WindowPlay.hpp"

#include "app/PlayerSettings.hpp"
#include "app/QuitSignal.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>

#include "app/RunSupport.hpp"
#include "app/registration/GameSetup.hpp"
#include "platform/Log.hpp"
#include "platform/World.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/backends/Presentation.hpp"
#include "platform/backends/Window.hpp"
#include "platform/input/SdlInputSource.hpp"
#include "platform/render/RenderModule.hpp"

namespace {
// A replay's frames are the headless run's.
constexpr float kReplayFrameSeconds = 1.0f / 60.0f;

// The mouse and fingers land on the canvas through the window's view.
std::unique_ptr<SdlInputSource> windowEvents(const Window& window) {
    auto source = std::make_unique<SdlInputSource>();
    // The mapping keeps a reference to the window, so the window must outlive the input source. A
    // touch at fraction 0.5 of a 1280-wide window becomes x = 640 before it is mapped to the
    // canvas.
    source->setCanvasMapping([&window](Vec2 fraction) {
        const Vec2 size = window.screenSize();
        return window.windowToCanvas({fraction.x * size.x, fraction.y * size.y});
    });
    return source;
}

// A replay watched in a window: keys and fingers come from the file, while the window's own
// events (focus, closing) still come from the window. The replay places the controls as they
// were when it was recorded.
class ReplayInWindow : public InputSource {
  public:
    ReplayInWindow(std::unique_ptr<SdlInputSource> window, Replay replay, World& world)
        : window_(std::move(window)), replay_(std::move(replay), &world) {}
    void pump(std::vector<InputEvent>& out) override {
        std::vector<InputEvent> events;
        window_->pump(events);
        for (const InputEvent& e : events)
            if (!e.isGameplayInput()) out.push_back(e);
    }
    void frameStarting(std::vector<InputEvent>& out) override { replay_.frameStarting(out); }

  private:
    std::unique_ptr<SdlInputSource> window_;
    ReplaySource replay_;
};

Input& windowInput(World& world, const Window& window, const std::optional<Replay>& replay) {
    Input* input = world.module<Input>();
    if (input == nullptr)
        input = &world.addModule(std::make_unique<Input>(Input::defaultBindings()));
    if (replay)
        input->setSource(std::make_unique<ReplayInWindow>(windowEvents(window), *replay, world));
    else
        input->setSource(windowEvents(window));
    return *input;
}

bool fullscreenKeyPressed(const Input& input) {
    const bool alt = input.getKey("Left Alt") || input.getKey("Right Alt");
    return input.getKeyDown("F11") || (alt && input.getKeyDown("Return"));
}

}  // namespace

std::unique_ptr<Window> openWindow() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        devLog(std::string("tolvaren: no display (") + SDL_GetError() + ")");
        return nullptr;
    }
    try {
        const Vec2 size = firstWindowSize();
        return std::make_unique<Window>("Tolvaren", static_cast<int>(size.x),
                                        static_cast<int>(size.y));
    } catch (const std::exception& e) {
        devLog(std::string("tolvaren: ") + e.what());
        return nullptr;
    }
}

std::unique_ptr<WindowPlay> WindowPlay::start(const RunOptions& options,
                                              std::unique_ptr<Window> window,
                                              std::optional<Replay> replay) {
    std::unique_ptr<WindowPlay> play(new WindowPlay(options, std::move(window)));
    // On failure `play` is destroyed here, and the window it took over goes with it.
    if (!play->begin(std::move(replay))) return nullptr;
    return play;
}

WindowPlay::WindowPlay(const RunOptions& options, std::unique_ptr<Window> window)
    : options_(options), window_(std::move(window)) {}

// The world goes before the window whose renderer it draws with.
WindowPlay::~WindowPlay() {
    // Left to member order, `recording_` would be destroyed before the world whose recorder writes
    // to it, because it is declared later.
    world_.reset();
}

bool WindowPlay::begin(std::optional<Replay> replay) {
    world_ = buildGame(options_.contentDir, false);
    if (!world_) return false;
    render_ = &addWindowRendering(*world_, *window_);
    render_->setTouchControlsFollowDevice(true);
    input_ = &windowInput(*world_, *window_, replay);
    input_->assumeDevice(deviceBeforeAnyInput());
    interaction_.emplace(installInteraction(*world_, {false, options_.contentDir, {}}));
    applySettings(*world_, options_);
    life_ = WindowLife([this](bool paused) { pauseChanged(paused); });
    const std::string scene = startScene(options_, replay);
    replay_ = std::move(replay);
    recording_ = startRecording(*world_, options_, scene);
    return loadFirstScene(*world_, scene);
}

// Back from a stop for the window, a level waits on its pause panel. The moment is input, so a
// recording replays it; a replay being watched plays on as it was recorded.
void WindowPlay::pauseChanged(bool paused) {
    interaction_->audio.setPaused(paused);
    if (!paused && !replay_) input_->inject(InputEvent::returned());
}

void WindowPlay::setPageCovered(bool covered) {
    if (input_->window().covered != covered)
        input_->inject(
            InputEvent::window(covered ? InputEventKind::Covered : InputEventKind::Uncovered));
}

bool WindowPlay::replayOver() const {
    // With a last frame of 900, the turn after the 900th frame ends the run.
    return replay_ && frames_ >= replay_->lastFrame();
}

bool WindowPlay::turn() {
    if (world_->quitRequested() || quitSignalled() || input_->window().closeRequested ||
        replayOver())
        return false;
    input_->collect();
    if (!life_.shouldRunFrame(input_->window())) return true;
    render_->setPixelsPerScreenUnit(window_->pixelsPerScreenUnit());
    input_->setCanvas(window_->canvas());
    runFrame();
    if (options_.stateEvery > 0 && frames_ % options_.stateEvery == 0) printState(*world_, frames_);
    if (fullscreenKeyPressed(*input_)) window_->toggleFullscreen();
    return true;
}

void WindowPlay::runFrame() {
    const float real = life_.frameSeconds();
    const auto started = std::chrono::steady_clock::now();
    world_->runFrame(replay_ || options_.fixedStep ? kReplayFrameSeconds : real);
    devlog::endFrame();
    ++frames_;
    if (options_.frameTimesEvery <= 0) return;
    frameMilliseconds_.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count());
    intervalMilliseconds_.push_back(1000.0 * static_cast<double>(real));
    if (static_cast<long>(frameMilliseconds_.size()) >= options_.frameTimesEvery)
        reportFrameTimes();
}

namespace {
// The median and the 99th percentile of `t` (sorted in place), in its own unit.
std::pair<double, double> medianAndTail(std::vector<double>& t) {
    std::sort(t.begin(), t.end());
    const auto at = [&t](double share) {
        // 100 samples give index 50 for the median and 99, the largest, for the tail. The list
        // must not be empty; the report runs only once at least one sample is in.
        const auto i = static_cast<std::size_t>(share * static_cast<double>(t.size()));
        return t[std::min(t.size() - 1, i)];
    };
    return {at(0.5), at(0.99)};
}
}  // namespace

// The game's own work per frame, and the time from one frame to the next (which also holds the
// wait for the display and, in a browser, whatever else the page does).
void WindowPlay::reportFrameTimes() {
    const std::size_t count = frameMilliseconds_.size();
    const auto [work, workTail] = medianAndTail(frameMilliseconds_);
    const auto [interval, intervalTail] = medianAndTail(intervalMilliseconds_);
    std::printf(
        "frame time: scene \"%s\" %zu frames, median %.2f ms, 99th percentile %.2f ms; "
        "from frame to frame median %.2f ms, 99th percentile %.2f ms\n",
        world_->activeSceneName().c_str(), count, work, workTail, interval, intervalTail);
    std::fflush(stdout);
    // Each report covers only the frames since the last one.
    frameMilliseconds_.clear();
    intervalMilliseconds_.clear();
}

void WindowPlay::finish() {
    if (!replay_) return;
    printState(*world_, frames_);
    // The hash matches another run's only if both stopped at the same frame, so a replay closed
    // early gives a different basis for comparison.
    std::cout << "replay: transform hash " << hex(transformHash(*world_)) << std::endl;
}

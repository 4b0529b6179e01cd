#include "app/GameRun.hpp"

#include "app/registration/GameSetup.hpp"

#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "platform/Log.hpp"
#include "platform/World.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/backends/Presentation.hpp"
#include "platform/backends/Window.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/SdlInputSource.hpp"
#include "platform/input/WindowLife.hpp"
#include "platform/render/RenderModule.hpp"
#include "platform/replay/Interaction.hpp"
#include "platform/replay/Replay.hpp"

namespace {
constexpr const char* kFirstScene = "MainMenu";
// A headless run without a frame count covers one minute of game at 60 frames a second.
constexpr long kDefaultHeadlessFrames = 3600;

std::string startScene(const RunOptions& options) {
    return options.scene.empty() ? kFirstScene : options.scene;
}

// The window opens at 720p; players resize it or go fullscreen.
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;
// While the game is paused (window hidden or unfocused) the loop checks back this often, in ms.
constexpr Uint32 kPausedPollMs = 50;

std::unique_ptr<Window> openWindow() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        devLog(std::string("tolvaren: no display (") + SDL_GetError() + ")");
        return nullptr;
    }
    try {
        return std::make_unique<Window>("Tolvaren", kWindowWidth, kWindowHeight);
    } catch (const std::exception& e) {
        devLog(std::string("tolvaren: ") + e.what());
        return nullptr;
    }
}

// The window's events reach the game through the input module; the mouse and fingers land on
// the canvas through the window's letterbox.
Input& windowInput(World& world, const Window& window) {
    Input* input = world.module<Input>();
    if (input == nullptr)
        input = &world.addModule(std::make_unique<Input>(Input::defaultBindings()));
    auto source = std::make_unique<SdlInputSource>();
    source->setCanvasMapping([&window](Vec2 fraction) {
        const Vec2 size = window.screenSize();
        return window.windowToCanvas({fraction.x * size.x, fraction.y * size.y});
    });
    input->setSource(std::move(source));
    return *input;
}

// --record FILE: the input of the run goes to FILE as a replay. Null when not asked for; a file
// that cannot be written is logged and the run goes on unrecorded.
std::unique_ptr<std::ofstream> startRecording(World& world, const RunOptions& options,
                                              const std::string& scene) {
    if (options.recordFile.empty()) return nullptr;
    auto file = std::make_unique<std::ofstream>(options.recordFile);
    if (!*file) {
        devLog("tolvaren: cannot write the replay " + options.recordFile);
        return nullptr;
    }
    world.addModule(std::make_unique<ReplayRecorder>(*file, scene));
    return file;
}

std::string hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

bool fullscreenKeyPressed(const Input& input) {
    const bool alt = input.getKey("Left Alt") || input.getKey("Right Alt");
    return input.getKeyDown("F11") || (alt && input.getKeyDown("Return"));
}
}  // namespace

int runHeadless(const RunOptions& options) {
    std::optional<Replay> replay;
    if (!options.replayFile.empty()) {
        std::string error;
        replay = loadReplay(options.replayFile, error);
        if (!replay) {
            std::cerr << "replay refused: " << error << '\n';
            return 2;
        }
    }
    const std::unique_ptr<World> game = buildGame(options.contentDir, true);
    if (!game) return 1;
    World& world = *game;
    Interaction interaction = installInteraction(world, {true, options.contentDir, {}});
    if (replay) interaction.input.setSource(std::make_unique<ReplaySource>(*replay));
    const std::string scene = replay && options.scene.empty() && !replay->scene.empty()
                                  ? replay->scene
                                  : startScene(options);
    const auto recording = startRecording(world, options, scene);
    std::optional<HeadlessScreenshots> shots;
    if (!options.screenshotDir.empty()) {
        shots.emplace(world, options.screenshotDir, options.screenshotEvery);
        if (!shots->ready()) return 1;
    }
    long ran = 0;
    // Progress for whoever watches a headless run: each scene as it starts.
    world.activeSceneChanged.add([&ran](World* w, const SceneChange& change) {
        std::cout << "headless: frame " << ran << ": scene \"" << change.current << "\" ("
                  << w->allObjects().size() << " objects)\n";
    });
    if (!world.loadSceneNow(scene)) return 1;
    const long frames = options.frames > 0 ? options.frames
                        : replay           ? replay->lastFrame()
                                           : kDefaultHeadlessFrames;
    long physicsSteps = 0;
    for (; ran < frames && !world.quitRequested(); ++ran) {
        if (shots) shots->beforeFrame(ran + 1, ran + 1 == frames);
        world.runFrame(1.0f / 60.0f);
        physicsSteps += world.physicsStepsLastFrame();
        if (shots && !shots->afterFrame(ran + 1)) return 1;
    }
    if (shots)
        std::cout << "headless: " << shots->written() << " screenshots in " << options.screenshotDir
                  << '\n';
    std::cout << "headless: scene \"" << world.activeSceneName() << "\", " << ran << " frames, "
              << physicsSteps << " physics steps, " << world.allObjects().size() << " objects, "
              << world.time().time << " s of game time\n";
    if (replay) std::cout << "replay: transform hash " << hex(transformHash(world)) << '\n';
    return 0;
}

int runWindow(const RunOptions& options) {
    std::unique_ptr<Window> window = openWindow();
    if (!window) {
        devLog("tolvaren: running headless instead");
        return runHeadless(options);
    }
    const std::unique_ptr<World> game = buildGame(options.contentDir, false);
    if (!game) return 1;
    World& world = *game;
    RenderModule& render = addWindowRendering(world, *window);
    Input& input = windowInput(world, *window);
    Interaction interaction = installInteraction(world, {false, options.contentDir, {}});
    const auto recording = startRecording(world, options, startScene(options));
    if (!world.loadSceneNow(startScene(options))) return 1;
    WindowLife life([&interaction](bool paused) { interaction.audio.setPaused(paused); });
    while (!world.quitRequested() && !input.window().closeRequested) {
        input.collect();
        if (!life.shouldRunFrame(input.window())) {
            SDL_Delay(kPausedPollMs);
            continue;
        }
        render.setPixelsPerScreenUnit(window->pixelsPerScreenUnit());
        render.setHideTouchControls(input.gamepadInUse());
        world.runFrame(life.frameSeconds());
        if (fullscreenKeyPressed(input)) window->toggleFullscreen();
    }
    return 0;
}

/*
 * Takes a run from its options to an exit code, headless or in a window. The headless path
 * prepares the world (input, settings, recording, screenshots, scene listener), loads the first
 * scene, then turns fixed frames itself and prints a summary. The window path hands its window and
 * replay to a WindowPlay for the loop driver to turn, and goes headless when no window opens. A
 * refused replay gives 2, a failed start or screenshot 1.
 */
#include "app/GameRun.hpp"

#include "app/registration/GameSetup.hpp"

#include <iostream>
#include <memory>
#include <optional>

#include "app/PlayerSettings.hpp"
#include "app/QuitSignal.hpp"
#include "app/RunSupport.hpp"
#include "app/WindowPlay.hpp"
#include "platform/Log.hpp"
#include "platform/World.hpp"
#include "platform/backends/Presentation.hpp"
#include "platform/backends/Window.hpp"
#include "platform/replay/Interaction.hpp"
#include "platform/replay/Replay.hpp"

namespace {
// A headless run without a frame count covers one minute of game at 60 frames a second.
constexpr long kDefaultHeadlessFrames = 3600;
}  // namespace

int runHeadless(const RunOptions& options) {
    std::optional<Replay> replay;
    if (!readReplayOption(options, replay)) return 2;
    const std::unique_ptr<World> game = buildGame(options.contentDir, true, options.sound);
    if (!game) return 1;
    World& world = *game;
    Interaction interaction = installInteraction(world, {true, options.contentDir, {}});
    applySettings(world, options);
    if (replay) interaction.input.setSource(std::make_unique<ReplaySource>(*replay, &world));
    const std::string scene = startScene(options, replay);
    const auto recording = startRecording(world, options, scene);
    std::optional<HeadlessScreenshots> shots;
    if (!options.screenshotDir.empty()) {
        shots.emplace(world, options.screenshotDir, options.screenshotEvery,
                      options.screenshotWidth, options.screenshotHeight);
        if (!shots->ready()) return 1;
    }
    // Frames finished so far. The listener below holds it by reference, so it must outlive the
    // loop: a scene that starts during the tenth frame is printed with 9.
    long ran = 0;
    // Progress for whoever watches a headless run: each scene as it starts.
    world.activeSceneChanged.add([&ran](World* w, const SceneChange& change) {
        devlog::flush();  // the load's own lines come first
        std::cout << "headless: frame " << ran << ": scene \"" << change.current << "\" ("
                  << w->allObjects().size() << " objects)\n";
    });
    // Loaded only after the listener is added, or the first scene's start would go unprinted.
    if (!loadFirstScene(world, scene)) return 1;
    // An explicit count wins over the replay's length: --frames 100 stops a 900-frame replay at
    // 100, and 0 plays all 900.
    const long frames = options.frames > 0 ? options.frames
                        : replay           ? replay->lastFrame()
                                           : kDefaultHeadlessFrames;
    long physicsSteps = 0;
    for (; ran < frames && !world.quitRequested() && !quitSignalled(); ++ran) {
        // Frames are numbered from 1 here, while `ran` starts at 0. The flag marks the last
        // planned frame, so a run that quits early ends without having set it.
        if (shots) shots->beforeFrame(ran + 1, ran + 1 == frames);
        world.runFrame(1.0f / 60.0f);
        devlog::endFrame();
        physicsSteps += world.physicsStepsLastFrame();
        if (options.stateEvery > 0 && (ran + 1) % options.stateEvery == 0)
            printState(world, ran + 1);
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
    std::optional<Replay> replay;
    if (!readReplayOption(options, replay)) return 2;
    std::unique_ptr<Window> window = openWindow();
    if (!window) {
        devLog("tolvaren: running headless instead");
        // Reads the replay file again from the options; the copy loaded above is dropped.
        return runHeadless(options);
    }
    std::unique_ptr<WindowPlay> play =
        WindowPlay::start(options, std::move(window), std::move(replay));
    if (!play) return 1;
    driveLoop(std::move(play));
    return 0;
}

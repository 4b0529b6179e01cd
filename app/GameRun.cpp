#include "app/GameRun.hpp"

#include <iostream>

#include "platform/Log.hpp"
#include "platform/World.hpp"

namespace {
constexpr const char* kFirstScene = "MainMenu";
// A headless run without a frame count covers one minute of game at 60 frames a second.
constexpr long kDefaultHeadlessFrames = 3600;

std::string startScene(const RunOptions& options) {
    return options.scene.empty() ? kFirstScene : options.scene;
}
}  // namespace

bool setUpGame(World& world, const RunOptions& options) {
    (void)options;
    // Until level data is loaded from content, the start scene is one empty object.
    world.scenes().add(kFirstScene, [](World& w) { w.createObject("Main Camera"); });
    return true;
}

int runHeadless(const RunOptions& options) {
    World world;
    if (!setUpGame(world, options)) return 1;
    if (!world.loadSceneNow(startScene(options))) return 1;
    const long frames = options.frames > 0 ? options.frames : kDefaultHeadlessFrames;
    long physicsSteps = 0;
    long ran = 0;
    for (; ran < frames && !world.quitRequested(); ++ran) {
        world.runFrame(1.0f / 60.0f);
        physicsSteps += world.physicsStepsLastFrame();
    }
    std::cout << "headless: scene \"" << world.activeSceneName() << "\", " << ran << " frames, "
              << physicsSteps << " physics steps, " << world.allObjects().size() << " objects, "
              << world.time().time << " s of game time\n";
    return 0;
}

int runWindow(const RunOptions& options) {
    devLog("tolvaren: no window backend yet; running headless");
    return runHeadless(options);
}

int runCheck(const RunOptions& options, const std::string& path) {
    (void)options;
    (void)path;
    std::cerr << "check: level data checking is not available yet\n";
    return 1;
}

#pragma once
// Plays one of the shipped replays through the real game, headless and with fixed frames, the
// way `tolvaren --headless --replay` does, and lets a test watch every frame.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/registration/GameSetup.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/replay/Replay.hpp"

namespace support {
inline const std::string& shippedContent() {
    static const std::string folder = std::string(TOLVAREN_SOURCE_DIR) + "/content";
    return folder;
}

struct DemoRun {
    /// Every scene started, in order, the replay's own first.
    std::vector<std::string> scenes;
    /// The replay frame in which each of `scenes` was loaded (0 for the replay's own).
    std::vector<long> sceneFrames;
    /// Every object's transform at the end.
    std::uint64_t hash = 0;
};

/// Plays the replay at `path` through the shipped game to its last frame, calling
/// `observe(world, frame)` after each. The development log stays quiet meanwhile. With
/// `sound`, a sound device opens as `--sound` opens one.
inline DemoRun playReplayFile(const std::string& path,
                              const std::function<void(World&, long)>& observe,
                              bool sound = false) {
    DemoRun run;
    std::string error;
    const auto replay = loadReplay(path, error);
    EXPECT_TRUE(replay.has_value()) << error;
    if (!replay) return run;
    devlog::setStderr(false);
    const std::unique_ptr<World> world = buildGame(shippedContent(), true, sound);
    EXPECT_NE(world, nullptr);
    if (world != nullptr) {
        world->module<Input>()->setSource(std::make_unique<ReplaySource>(*replay));
        long frame = 0;
        world->activeSceneChanged.add([&run, &frame](World*, const SceneChange& c) {
            run.scenes.push_back(c.current);
            run.sceneFrames.push_back(frame);
        });
        EXPECT_TRUE(world->loadSceneNow(replay->scene));
        for (long f = 1; f <= replay->lastFrame(); ++f) {
            frame = f - 1;  // the replay frame this run of the loop plays
            world->runFrame(1.0f / 60.0f);
            observe(*world, f);
        }
        run.hash = transformHash(*world);
    }
    devlog::setStderr(true);
    return run;
}

/// Plays content/replays/`replayFile`, as `playReplayFile` does.
inline DemoRun playShippedReplay(const std::string& replayFile,
                                 const std::function<void(World&, long)>& observe,
                                 bool sound = false) {
    return playReplayFile(shippedContent() + "/replays/" + replayFile, observe, sound);
}
}  // namespace support

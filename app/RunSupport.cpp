#include "app/RunSupport.hpp"

#include <cstdio>
#include <iostream>

#include "platform/Log.hpp"
#include "platform/World.hpp"

namespace {
constexpr const char* kFirstScene = "MainMenu";
}  // namespace

std::string startScene(const RunOptions& options, const std::optional<Replay>& replay) {
    if (!options.scene.empty()) return options.scene;
    if (replay && !replay->scene.empty()) return replay->scene;
    return kFirstScene;
}

bool readReplayOption(const RunOptions& options, std::optional<Replay>& replay) {
    if (options.replayFile.empty()) return true;
    std::string error;
    replay = loadReplay(options.replayFile, error);
    if (!replay) std::cerr << "replay refused: " << error << '\n';
    return replay.has_value();
}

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

#include "app/RunSupport.hpp"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "enemies/EnemyHealth.hpp"
#include "platform/Log.hpp"
#include "platform/World.hpp"
#include "player/HideBush.hpp"
#include "player/OpenDrums.hpp"
#include "player/PlayerHealth.hpp"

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

void printState(World& world, long frame) {
    const SceneObject* player = world.find("Player");
    const Vec3 at = player != nullptr ? player->position() : Vec3{};
    const auto* health = player != nullptr ? player->getScript<PlayerHealth>() : nullptr;
    const auto* hide = player != nullptr ? player->getScript<HideBush>() : nullptr;
    const auto* drums = player != nullptr ? player->getScript<OpenDrums>() : nullptr;
    int enemyHealth = 0;
    for (const SceneObject* o : world.allObjects())
        if (const auto* enemy = o->getScript<EnemyHealth>(); enemy != nullptr && o->activeInScene())
            enemyHealth += std::max(enemy->getCurrentHealth(), 0);
    std::printf(
        "state: frame %ld scene \"%s\" player %.3f %.3f health %d hiding %d note %d enemies %d "
        "timescale %g\n",
        frame, world.activeSceneName().c_str(), static_cast<double>(at.x),
        static_cast<double>(at.y), health != nullptr ? health->health : 0,
        hide != nullptr && hide->isHiding() ? 1 : 0,
        drums != nullptr && drums->isNoteOpened() ? 1 : 0, enemyHealth,
        static_cast<double>(world.timeScale()));
    std::fflush(stdout);
}

std::string hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

/*
 * Holds the steps that the headless and window runs share around their loops: choosing and loading
 * the first scene, reading a replay, starting a recording, and reporting state or a stop. A
 * refused replay or scene is reported here and returned as false, so callers only have to end the
 * run. A recording that cannot start does not end it.
 */
#include "app/RunSupport.hpp"

#include <algorithm>
#include <cmath>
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

// With --scene A and a replay recorded in B the run starts in A; without --scene it starts in B.
std::string startScene(const RunOptions& options, const std::optional<Replay>& replay) {
    if (!options.scene.empty()) return options.scene;
    if (replay && !replay->scene.empty()) return replay->scene;
    return kFirstScene;
}

void reportStop(const std::string& text) {
    devlog::endFrame();  // what led to the stop, before it
    std::cerr << text << '\n';
    showOnPage(text);
}

// A failed load is looked up in the scene registry to tell a known scene with faults from a name
// that does not exist.
bool loadFirstScene(World& world, const std::string& scene) {
    if (world.loadSceneNow(scene)) return true;
    if (world.scenes().contains(scene))
        reportStop("The scene \u201c" + scene + "\u201d has faults (the log lists them).");
    else
        reportStop("There is no scene named \u201c" + scene + "\u201d.");
    return false;
}

// Without a replay file this returns true and leaves `replay` empty, so true alone does not mean
// there is a replay to play.
bool readReplayOption(const RunOptions& options, std::optional<Replay>& replay) {
    if (options.replayFile.empty()) return true;
    std::string error;
    replay = loadReplay(options.replayFile, error);
    if (!replay) reportStop("replay refused: " + error);
    return replay.has_value();
}

// The world owns the recorder but the caller owns the stream it writes to, so the caller must hold
// the result while frames run.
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

namespace {
// The enemies' hit points left in all, and the nearest live enemy: how far to the animal's
// right it stands, and which way it faces (1 right, -1 left; hunters face left unturned).
struct EnemyView {
    int health = 0;
    float dx = 0.0f;
    int facing = 0;
};

// Distance is horizontal only. With the animal at x 10 and enemies at 12 and 7, dx is 2; on a tie
// the enemy met first stays. With no live enemy the view stays all zero, and facing 0 tells that
// apart from an enemy at dx 0.
EnemyView enemiesAround(World& world, Vec3 at) {
    EnemyView view;
    // Negative means no enemy found yet, so the first live one is taken at any distance.
    float nearest = -1.0f;
    for (const SceneObject* o : world.allObjects()) {
        const auto* enemy = o->getScript<EnemyHealth>();
        if (enemy == nullptr || !o->activeInScene() || enemy->getCurrentHealth() <= 0) continue;
        view.health += enemy->getCurrentHealth();
        const float dx = o->position().x - at.x;
        if (nearest >= 0.0f && std::fabs(dx) >= nearest) continue;
        nearest = std::fabs(dx);
        view.dx = dx;
        view.facing = o->localScale().x > 0.0f ? -1 : 1;
    }
    return view;
}
}  // namespace

void printState(World& world, long frame) {
    const SceneObject* player = world.find("Player");
    // Without a player, the position and the enemy distances are measured from the origin, and the
    // player's own fields print as 0.
    const Vec3 at = player != nullptr ? player->position() : Vec3{};
    const auto* health = player != nullptr ? player->getScript<PlayerHealth>() : nullptr;
    const auto* hide = player != nullptr ? player->getScript<HideBush>() : nullptr;
    const auto* drums = player != nullptr ? player->getScript<OpenDrums>() : nullptr;
    const EnemyView enemies = enemiesAround(world, at);
    std::printf(
        "state: frame %ld scene \"%s\" player %.3f %.3f health %d hiding %d note %d enemies %d "
        "timescale %g nearest %.3f %d\n",
        frame, world.activeSceneName().c_str(), static_cast<double>(at.x),
        static_cast<double>(at.y), health != nullptr ? health->health : 0,
        hide != nullptr && hide->isHiding() ? 1 : 0,
        drums != nullptr && drums->isNoteOpened() ? 1 : 0, enemies.health,
        static_cast<double>(world.timeScale()), static_cast<double>(enemies.dx), enemies.facing);
    // A piped stdout is usually buffered in blocks; flushing lets the reader see the line while
    // the game still runs.
    std::fflush(stdout);
}

std::string hex(std::uint64_t value) {
    // Sixteen digits and the terminating null. Zero padding keeps the width fixed: 255 gives
    // 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

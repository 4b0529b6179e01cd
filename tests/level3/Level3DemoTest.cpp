// The shipped replay played through the real Level 3: the drum note on waking, past the stealth
// hunters (the watcher, the crouching one, the one minding its cub, the one in the bush), through
// the slowed-time wall, the chief worn down and handed to its cutscene, and the lit drum's note
// leading on to Level 4.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "app/registration/GameSetup.hpp"
#include "enemies/EnemyHealth.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/replay/Replay.hpp"
#include "player/HideBush.hpp"
#include "player/OpenDrums.hpp"
#include "player/PlayerHealth.hpp"

namespace {
const std::string kContent = std::string(TOLVAREN_SOURCE_DIR) + "/content";
constexpr const char* kLevel = "Level 3";

struct Outcome {
    std::vector<std::string> scenes;
    std::set<std::string> notesRead;
    bool hid = false;
    bool slowedTime = false;
    bool chiefCutscenePlayed = false;
    bool arenaClosed = false;
    bool died = false;
    float furthestX = -1e9f;
    std::size_t huntersAtStart = 0;
    std::size_t huntersLeft = 0;
    std::uint64_t hash = 0;
};

std::size_t livingHunters(World& world) {
    std::size_t count = 0;
    for (const SceneObject* o : world.allObjects()) count += o->name() == "Hunter" ? 1 : 0;
    return count;
}

bool anyActive(World& world, const char* a, const char* b) {
    const SceneObject* first = world.find(a);
    const SceneObject* second = world.find(b);
    return (first != nullptr && first->activeSelf()) || (second != nullptr && second->activeSelf());
}

void traceFrame(World& world, long frame, const SceneObject& player) {
    std::printf("frame %ld x %.2f y %.2f health %d hiding %d note %d scale %.2f |", frame,
                player.position().x, player.position().y, player.getScript<PlayerHealth>()->health,
                player.getScript<HideBush>()->isHiding(),
                player.getScript<OpenDrums>()->isNoteOpened(), world.timeScale());
    for (const SceneObject* o : world.allObjects()) {
        const auto* health = o->getScript<EnemyHealth>();
        if (health == nullptr || !o->activeInScene()) continue;
        std::printf(" %s %.1f(%d)%s", o->name().c_str(), o->position().x,
                    health->getCurrentHealth(), o->localScale().x > 0 ? "<" : ">");
    }
    std::printf("\n");
}

Outcome playDemo(bool trace = false) {
    Outcome out;
    std::string error;
    const auto replay = loadReplay(kContent + "/replays/level3.replay", error);
    EXPECT_TRUE(replay.has_value()) << error;
    if (!replay) return out;
    const std::unique_ptr<World> world = buildGame(kContent, true);
    EXPECT_NE(world, nullptr);
    if (!world) return out;
    // The next level may not be shipped yet: an empty scene stands in, so the change shows.
    if (!world->scenes().contains("Level 4")) world->scenes().add("Level 4", [](World&) {});
    world->module<Input>()->setSource(std::make_unique<ReplaySource>(*replay));
    world->activeSceneChanged.add(
        [&](World*, const SceneChange& c) { out.scenes.push_back(c.current); });
    EXPECT_TRUE(world->loadSceneNow(replay->scene));
    int lastHealth = 0;
    for (long f = 1; f <= replay->lastFrame(); ++f) {
        world->runFrame(1.0f / 60.0f);
        SceneObject* player = world->find("Player");
        if (player == nullptr || world->activeSceneName() != kLevel) continue;
        const auto* drums = player->getScript<OpenDrums>();
        if (player->getScript<HideBush>()->isHiding()) out.hid = true;
        if (drums->isNoteOpened() && drums->drumText) out.notesRead.insert(drums->drumText->text);
        // Health reads 0 until the animal is released; a death is a fall to 0 from above.
        const int health = player->getScript<PlayerHealth>()->health;
        if (health <= 0 && lastHealth > 0) out.died = true;
        lastHealth = health;
        if (world->timeScale() > 0.0f && world->timeScale() < 0.5f && !out.died)
            out.slowedTime = true;
        if (anyActive(*world, "Chief Falls A", "Chief Falls B")) out.chiefCutscenePlayed = true;
        if (const SceneObject* gate = world->find("Arena Gate"); gate && gate->activeSelf())
            out.arenaClosed = true;
        out.furthestX = std::max(out.furthestX, player->position().x);
        out.huntersLeft = livingHunters(*world);
        if (f == 1) out.huntersAtStart = out.huntersLeft;
        if (trace && f % 15 == 0) traceFrame(*world, f, *player);
    }
    out.hash = transformHash(*world);
    return out;
}
}  // namespace

TEST(Level3Demo, PlaysTheVillageThroughToTheNextScene) {
    devlog::setStderr(false);
    const Outcome out = playDemo(std::getenv("TOLVAREN_TRACE") != nullptr);
    devlog::setStderr(true);
    EXPECT_FALSE(out.died);
    EXPECT_TRUE(out.hid);
    EXPECT_TRUE(out.slowedTime);
    EXPECT_LT(out.huntersLeft, out.huntersAtStart);  // the one minding its cub is bitten down
    EXPECT_TRUE(out.arenaClosed);
    EXPECT_TRUE(out.chiefCutscenePlayed);
    EXPECT_GT(out.furthestX, 80.0f);      // into the chief's arena
    EXPECT_EQ(out.notesRead.size(), 2u);  // the note on waking and the lit drum's note
    ASSERT_FALSE(out.scenes.empty());
    EXPECT_EQ(out.scenes.front(), kLevel);
    EXPECT_EQ(out.scenes.back(), "Level 4");
}

TEST(Level3Demo, TheSameReplayEndsInTheSameStateTwice) {
    devlog::setStderr(false);
    const Outcome first = playDemo();
    const Outcome second = playDemo();
    devlog::setStderr(true);
    EXPECT_NE(first.hash, 0u);
    EXPECT_EQ(first.hash, second.hash);
}

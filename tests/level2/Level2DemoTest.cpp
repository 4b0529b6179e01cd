// The shipped demo replay played through the real Level 2: the animal crosses the dark plain,
// leaps the buffalo's charge, bites its back until it falls, passes the palisade that drops
// with it, and the drum's note leads on to the village.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "enemies/EnemyHealth.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "player/OpenDrums.hpp"
#include "player/PlayerHealth.hpp"
#include "tests/support/DemoRun.hpp"
#include "tests/support/StrikeWatch.hpp"

namespace {
constexpr std::string_view kLevel = "Level 2";
constexpr std::string_view kNextLevel = "Level 3";

struct Outcome {
    std::vector<std::string> scenes;
    bool buffaloAtStart = false;
    bool buffaloGone = false;
    int fewestBuffaloHitPoints = 1000;
    std::size_t bushesAfterLoad = 0;
    bool bushTrampled = false;
    support::StrikeWatch buffaloStrikes{5, 0.5f};
    bool palisadeOpened = false;
    bool noteRead = false;
    bool playerDied = false;
    int lastPlayerHealth = 0;
    std::uint64_t hash = 0;
};

std::size_t standingBushes(World& world) {
    std::size_t count = 0;
    for (const SceneObject* o : world.allObjects())
        count += o->compareTag("Bush") && o->name() != "Bush Flattened" ? 1 : 0;
    return count;
}

void observe(World& world, long frame, bool trace, Outcome& out) {
    const SceneObject* player = world.find("Player");
    if (player == nullptr || world.activeSceneName() != kLevel) return;
    const SceneObject* buffalo = world.find("Buffalo");
    if (frame == 1) out.buffaloAtStart = buffalo != nullptr;
    const EnemyHealth* buffaloHealth = buffalo ? buffalo->getScript<EnemyHealth>() : nullptr;
    if (buffaloHealth != nullptr)
        out.fewestBuffaloHitPoints =
            std::min(out.fewestBuffaloHitPoints, buffaloHealth->getCurrentHealth());
    if (out.buffaloAtStart && buffalo == nullptr) out.buffaloGone = true;
    // A second after the load every bush still stands: a trample counts only from a charge.
    if (frame == 60) out.bushesAfterLoad = standingBushes(world);
    if (frame > 60 && world.find("Bush Flattened") != nullptr) out.bushTrampled = true;
    if (const SceneObject* palisade = world.find("Palisade"); palisade && !palisade->activeSelf())
        out.palisadeOpened = true;
    const auto* drums = player->getScript<OpenDrums>();
    if (drums->isNoteOpened()) out.noteRead = true;
    const auto* health = player->getScript<PlayerHealth>();
    // Health reads 0 until the animal is released; a death is a fall from above 0.
    if (out.lastPlayerHealth > 0 && health->health <= 0) out.playerDied = true;
    out.lastPlayerHealth = health->health;
    out.buffaloStrikes.observe(buffalo, *player, health->health);
    if (trace && frame % 5 == 0)
        std::printf("frame %ld x %.2f y %.2f health %d | buffalo x %.2f facing %.0f hp %d\n", frame,
                    player->position().x, player->position().y, health->health,
                    buffalo ? buffalo->position().x : 0.0f,
                    buffalo ? -buffalo->localScale().x : 0.0f,
                    buffaloHealth ? buffaloHealth->getCurrentHealth() : -1);
}

Outcome playDemo(bool trace = false) {
    Outcome out;
    const support::DemoRun run = support::playShippedReplay(
        "level2.replay", [&](World& world, long frame) { observe(world, frame, trace, out); });
    out.scenes = run.scenes;
    out.hash = run.hash;
    return out;
}
}  // namespace

TEST(Level2Demo, PlaysTheLevelThroughToTheVillage) {
    const Outcome out = playDemo(std::getenv("TOLVAREN_TRACE") != nullptr);
    EXPECT_TRUE(out.buffaloAtStart);
    EXPECT_EQ(out.bushesAfterLoad, 4u);
    EXPECT_TRUE(out.bushTrampled);
    EXPECT_GE(out.buffaloStrikes.strikes(), 1);
    EXPECT_EQ(out.buffaloStrikes.strikesLookingAway(), 0);
    EXPECT_EQ(out.fewestBuffaloHitPoints, 0);
    EXPECT_TRUE(out.buffaloGone);
    EXPECT_TRUE(out.palisadeOpened);
    EXPECT_TRUE(out.noteRead);
    EXPECT_FALSE(out.playerDied);
    ASSERT_FALSE(out.scenes.empty());
    EXPECT_EQ(out.scenes.front(), kLevel);
    EXPECT_EQ(out.scenes.back(), kNextLevel);
}

TEST(Level2Demo, TheSameReplayEndsInTheSameStateTwice) {
    const Outcome first = playDemo();
    const Outcome second = playDemo();
    EXPECT_NE(first.hash, 0u);
    EXPECT_EQ(first.hash, second.hash);
}

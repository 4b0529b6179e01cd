// The shipped demo replay played through the real Level 2: the animal crosses the dark plain,
// fells the young buffalo in its hollow, leaps the great buffalo's charges, bites its back until
// it falls, passes the palisade that drops with it, and the drum's note leads on to the village.
// The plain is three sections, each a scene of its own: the run loads each in turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bosses/BuffaloCharge.hpp"
#include "enemies/EnemyHealth.hpp"
#include "level/DisableOnEnemiesDead.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "player/OpenDrums.hpp"
#include "player/PlayerHealth.hpp"
#include "tests/support/DemoRun.hpp"
#include "tests/support/StrikeWatch.hpp"

namespace {
constexpr std::string_view kLevel = "Level 2";
constexpr std::string_view kNextLevel = "Level 3";
const std::vector<std::string> kSections = {"Level 2", "Level 2 · the dark stretch",
                                            "Level 2 · the buffalo's ground"};
// The buffalo's arena begins at the first flat stone over its ground.
constexpr float kArenaWestX = 329.0f;
// Reached within 15 s of its section's load.
constexpr long kArenaReachFrames = 15 * 60;

bool inTheLevel(const World& world) {
    return world.activeSceneName().starts_with(kLevel);
}
// An expert's crossing of the plain takes 100 to 130 seconds of game time (60 frames a second).
constexpr long kShortestRun = 100 * 60;
constexpr long kLongestRun = 130 * 60;

struct Outcome {
    std::vector<std::string> scenes;
    bool buffaloAtStart = false;
    bool buffaloGone = false;
    int fewestBuffaloHitPoints = 1000;
    std::size_t bushesAtLoad = 0;
    std::size_t bushesAfterLoad = 0;
    std::size_t buffaloesAtStart = 0;
    std::size_t fewestBuffaloes = 1000;
    std::size_t gatesAtStart = 0;
    std::size_t fewestGatesStanding = 1000;
    long framesInLevel = 0;
    bool bushTrampled = false;
    support::StrikeWatch buffaloStrikes{5, 0.5f};
    bool palisadeOpened = false;
    bool noteRead = false;
    bool playerDied = false;
    int lastPlayerHealth = 0;
    std::string section;
    std::uint64_t hash = 0;
    std::vector<long> sectionFrames;
    long arenaFrame = -1;
};

std::size_t standingBushes(World& world) {
    std::size_t count = 0;
    for (const SceneObject* o : world.allObjects())
        count += o->compareTag("Bush") && o->name() != "Bush Flattened" ? 1 : 0;
    return count;
}

// Every buffalo still on the plain, the young one of the hollow and the great one, by its
// charge (a section past the hollow leaves the fallen young one out).
std::size_t buffaloes(World& world) {
    std::size_t count = 0;
    for (const SceneObject* o : world.allObjects())
        count += o->activeInScene() && o->getScript<BuffaloCharge>() ? 1 : 0;
    return count;
}

// The fences and the palisade that stand until their buffalo is gone.
std::size_t gatesStanding(World& world, std::size_t* all = nullptr) {
    std::size_t standing = 0, count = 0;
    for (const SceneObject* o : world.allObjects()) {
        if (o->getScript<DisableOnEnemiesDead>() == nullptr) continue;
        ++count;
        standing += o->activeSelf() ? 1 : 0;
    }
    if (all != nullptr) *all = count;
    return standing;
}

void observe(World& world, long frame, bool trace, Outcome& out) {
    const SceneObject* player = world.find("Player");
    if (player == nullptr || !inTheLevel(world)) return;
    ++out.framesInLevel;
    if (out.arenaFrame < 0 && player->position().x >= kArenaWestX) out.arenaFrame = frame;
    if (frame == 1) {
        out.bushesAtLoad = standingBushes(world);
        out.buffaloesAtStart = buffaloes(world);
        gatesStanding(world, &out.gatesAtStart);
    }
    out.fewestBuffaloes = std::min(out.fewestBuffaloes, buffaloes(world));
    out.fewestGatesStanding = std::min(out.fewestGatesStanding, gatesStanding(world));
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
    // Health reads 0 until the animal is released, in each section; a death is a fall from
    // above 0 within one.
    if (world.activeSceneName() != out.section) out.lastPlayerHealth = 0;
    out.section = world.activeSceneName();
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
    out.sectionFrames = run.sceneFrames;
    out.hash = run.hash;
    return out;
}
}  // namespace

TEST(Level2Demo, PlaysTheLevelThroughToTheVillage) {
    const Outcome out = playDemo(std::getenv("TOLVAREN_TRACE") != nullptr);
    EXPECT_TRUE(out.buffaloAtStart);
    EXPECT_GT(out.bushesAtLoad, 0u);
    EXPECT_EQ(out.bushesAfterLoad, out.bushesAtLoad);
    EXPECT_TRUE(out.bushTrampled);
    // The young buffalo and the great one both fall, and every gate with them.
    EXPECT_GE(out.buffaloesAtStart, 2u);
    EXPECT_EQ(out.fewestBuffaloes, 0u);
    EXPECT_GE(out.gatesAtStart, 2u);
    EXPECT_EQ(out.fewestGatesStanding, 0u);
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

TEST(Level2Demo, CrossesEverySectionInTurnAndReachesTheBuffaloSoonAfterItsSectionLoads) {
    const Outcome out = playDemo();
    std::vector<std::string> expected = kSections;
    expected.emplace_back(kNextLevel);
    ASSERT_EQ(out.scenes, expected);
    // No stretch between two loads longer than 50 s of the expert's play.
    for (std::size_t k = 1; k < out.sectionFrames.size(); ++k) {
        SCOPED_TRACE(out.scenes[k - 1]);
        EXPECT_LE(out.sectionFrames[k] - out.sectionFrames[k - 1], 50 * 60);
    }
    const long buffaloSectionLoad = out.sectionFrames[2];
    ASSERT_GT(out.arenaFrame, buffaloSectionLoad);
    EXPECT_LE(out.arenaFrame - buffaloSectionLoad, kArenaReachFrames);
}

TEST(Level2Demo, AnExpertCrossingLastsOneHundredToOneHundredThirtySeconds) {
    const Outcome out = playDemo();
    EXPECT_GE(out.framesInLevel, kShortestRun);
    EXPECT_LE(out.framesInLevel, kLongestRun);
}

TEST(Level2Demo, TheSameReplayEndsInTheSameStateTwice) {
    const Outcome first = playDemo();
    const Outcome second = playDemo();
    EXPECT_NE(first.hash, 0u);
    EXPECT_EQ(first.hash, second.hash);
}

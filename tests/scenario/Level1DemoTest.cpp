// The shipped demo replay played through the real Level 1 as an expert plays it: the animal
// hides and leaves a bush, eats a berry, bites every hunter of the forest edge to death from
// behind, climbs to the hilltop, passes the palisade that opens once its guards are gone, reads
// both drum notes and the level leads on, well over a minute and a half later and without a
// death on the way. It crosses the level's four sections in order, none of them longer than a
// death should cost.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "enemies/EnemyMovement.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "player/HideBush.hpp"
#include "player/OpenDrums.hpp"
#include "player/PlayerHealth.hpp"
#include "tests/support/DemoRun.hpp"

namespace {
// The level's hunters: the dozing one and two more to learn on, the camp's pair, the spear
// thrower, the palisade's two guards and the hilltop's watcher.
constexpr std::size_t kHunters = 9;
// An expert crosses the forest edge in no less than this, in replay frames (100 s).
constexpr long kShortestExpertRun = 6000;
// Nor is any section longer than this for an expert (50 s): the most a death sends one back.
constexpr long kLongestSection = 3000;
const std::vector<std::string> kSections = {"Level 1", "Level 1 · the camp", "Level 1 · the ravine",
                                            "Level 1 · the palisade"};

bool inLevel1(const World& world) {
    return world.activeSceneName().starts_with("Level 1");
}

std::size_t activeHunters(World& world) {
    std::size_t hunters = 0;
    for (const SceneObject* o : world.allObjects())
        hunters += o->getScript<EnemyMovement>() != nullptr && o->activeInScene() ? 1 : 0;
    return hunters;
}

struct Outcome {
    std::vector<std::string> scenes;
    std::set<std::string> notesRead;
    bool hid = false;
    bool leftBushAfterHiding = false;
    bool gainedHealth = false;
    float furthestX = -1e9f;
    float highestY = -1e9f;
    /// Hunters bitten to death, section by section: those a section starts with less those
    /// still standing when it ends.
    std::size_t huntersKilled = 0;
    std::size_t huntersLeft = 0;
    bool palisadeOpened = false;
    std::vector<long> sceneFrames;
    std::uint64_t hash = 0;
};

Outcome playDemo(bool trace = false) {
    Outcome out;
    int lastHealth = 0;
    std::string section;
    std::size_t huntersAtSectionStart = 0;
    const support::DemoRun run =
        support::playShippedReplay("level1.replay", [&](World& world, long f) {
            SceneObject* player = world.find("Player");
            if (player == nullptr || !inLevel1(world)) return;
            if (world.activeSceneName() != section) {
                section = world.activeSceneName();
                out.huntersKilled += huntersAtSectionStart - out.huntersLeft;
                huntersAtSectionStart = activeHunters(world);
                lastHealth = 0;
            }
            const auto* hide = player->getScript<HideBush>();
            const auto* drums = player->getScript<OpenDrums>();
            const auto* health = player->getScript<PlayerHealth>();
            if (hide->isHiding()) out.hid = true;
            if (out.hid && !hide->isHiding()) out.leftBushAfterHiding = true;
            if (drums->isNoteOpened() && drums->drumText)
                out.notesRead.insert(drums->drumText->text);
            if (health->health > lastHealth && lastHealth > 0) out.gainedHealth = true;
            lastHealth = health->health;
            out.furthestX = std::max(out.furthestX, player->position().x);
            out.highestY = std::max(out.highestY, player->position().y);
            out.huntersLeft = activeHunters(world);
            if (const SceneObject* palisade = world.find("Palisade");
                palisade != nullptr && !palisade->activeSelf())
                out.palisadeOpened = true;
            if (trace && f % 30 == 0)
                std::printf("frame %ld x %.2f y %.2f health %d hiding %d note %d\n", f,
                            player->position().x, player->position().y, health->health,
                            hide->isHiding(), drums->isNoteOpened());
        });
    out.huntersKilled += huntersAtSectionStart - out.huntersLeft;
    out.scenes = run.scenes;
    out.sceneFrames = run.sceneFrames;
    out.hash = run.hash;
    return out;
}
}  // namespace

TEST(Level1Demo, PlaysTheLevelThroughToTheNextScene) {
    const Outcome out = playDemo(std::getenv("TOLVAREN_TRACE") != nullptr);
    EXPECT_TRUE(out.hid);
    EXPECT_TRUE(out.leftBushAfterHiding);
    EXPECT_TRUE(out.gainedHealth);
    EXPECT_GT(out.furthestX, 385.0f);  // down the last hill, at the last drum
    EXPECT_GT(out.highestY, 8.5f);     // up on the hilltop
    EXPECT_EQ(out.huntersKilled, kHunters);
    EXPECT_EQ(out.huntersLeft, 0u);
    EXPECT_TRUE(out.palisadeOpened);
    EXPECT_EQ(out.notesRead.size(), 2u);
    // Section by section and straight on to the plain: no death sends the animal back.
    std::vector<std::string> expected = kSections;
    expected.emplace_back("Level 2");
    ASSERT_EQ(out.scenes, expected);
    EXPECT_GE(out.sceneFrames.back(), kShortestExpertRun);
    for (std::size_t i = 1; i < out.sceneFrames.size(); ++i)
        EXPECT_LE(out.sceneFrames[i] - out.sceneFrames[i - 1], kLongestSection)
            << out.scenes[i - 1];
}

TEST(Level1Demo, TheSameReplayEndsInTheSameStateTwice) {
    const Outcome first = playDemo();
    const Outcome second = playDemo();
    EXPECT_NE(first.hash, 0u);
    EXPECT_EQ(first.hash, second.hash);
}

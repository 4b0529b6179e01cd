// The shipped demo replay played through the real Level 1 as an expert plays it: the animal
// hides and leaves a bush, eats a berry, bites every hunter of the forest edge to death from
// behind, climbs to the hilltop, passes the palisade that opens once its guards are gone, reads
// both drum notes and the level leads on, well over a minute and a half later and without a
// death on the way.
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
// The level's hunters: two to learn on, the camp's pair, the spear thrower, the palisade's two
// guards and the hilltop's watcher.
constexpr std::size_t kHunters = 8;
// An expert crosses the forest edge in no less than this, in replay frames (100 s).
constexpr long kShortestExpertRun = 6000;

struct Outcome {
    std::vector<std::string> scenes;
    std::set<std::string> notesRead;
    bool hid = false;
    bool leftBushAfterHiding = false;
    bool gainedHealth = false;
    float furthestX = -1e9f;
    float highestY = -1e9f;
    std::size_t huntersAtStart = 0;
    std::size_t huntersLeft = 0;
    bool palisadeOpened = false;
    std::vector<long> sceneFrames;
    std::uint64_t hash = 0;
};

Outcome playDemo(bool trace = false) {
    Outcome out;
    int lastHealth = 0;
    const support::DemoRun run =
        support::playShippedReplay("level1.replay", [&](World& world, long f) {
            SceneObject* player = world.find("Player");
            if (player == nullptr || world.activeSceneName() != "Level 1") return;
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
            std::size_t hunters = 0;
            for (const SceneObject* o : world.allObjects())
                hunters += o->getScript<EnemyMovement>() != nullptr ? 1 : 0;
            if (f == 1) out.huntersAtStart = hunters;
            out.huntersLeft = hunters;
            if (const SceneObject* palisade = world.find("Palisade");
                palisade != nullptr && !palisade->activeSelf())
                out.palisadeOpened = true;
            if (trace && f % 30 == 0)
                std::printf("frame %ld x %.2f y %.2f health %d hiding %d note %d\n", f,
                            player->position().x, player->position().y, health->health,
                            hide->isHiding(), drums->isNoteOpened());
        });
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
    EXPECT_EQ(out.huntersAtStart, kHunters);
    EXPECT_EQ(out.huntersLeft, 0u);
    EXPECT_TRUE(out.palisadeOpened);
    EXPECT_EQ(out.notesRead.size(), 2u);
    // Straight on to the plain: no death sends the animal back to the start.
    ASSERT_EQ(out.scenes, (std::vector<std::string>{"Level 1", "Level 2"}));
    EXPECT_GE(out.sceneFrames.back(), kShortestExpertRun);
}

TEST(Level1Demo, TheSameReplayEndsInTheSameStateTwice) {
    const Outcome first = playDemo();
    const Outcome second = playDemo();
    EXPECT_NE(first.hash, 0u);
    EXPECT_EQ(first.hash, second.hash);
}

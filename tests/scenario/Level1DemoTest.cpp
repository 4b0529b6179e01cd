// The shipped demo replay played through the real Level 1: the animal runs, jumps the gaps,
// hides and leaves a bush, eats a berry, bites both hunters to death from behind, passes the
// palisade that opens once they are gone, reads both drum notes, and the level leads on.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "player/HideBush.hpp"
#include "player/OpenDrums.hpp"
#include "player/PlayerHealth.hpp"
#include "tests/support/DemoRun.hpp"

namespace {
struct Outcome {
    std::vector<std::string> scenes;
    std::set<std::string> notesRead;
    bool hid = false;
    bool leftBushAfterHiding = false;
    bool gainedHealth = false;
    float furthestX = -1e9f;
    std::size_t huntersAtStart = 0;
    std::size_t huntersLeft = 0;
    bool palisadeOpened = false;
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
            std::size_t hunters = 0;
            for (const SceneObject* o : world.allObjects())
                hunters += o->name() == "Hunter" ? 1 : 0;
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
    out.hash = run.hash;
    return out;
}
}  // namespace

TEST(Level1Demo, PlaysTheLevelThroughToTheNextScene) {
    const Outcome out = playDemo(std::getenv("TOLVAREN_TRACE") != nullptr);
    EXPECT_TRUE(out.hid);
    EXPECT_TRUE(out.leftBushAfterHiding);
    EXPECT_TRUE(out.gainedHealth);
    EXPECT_GT(out.furthestX, 80.0f);  // past both gaps and the palisade, at the last drum
    EXPECT_EQ(out.huntersAtStart, 2u);
    EXPECT_EQ(out.huntersLeft, 0u);
    EXPECT_TRUE(out.palisadeOpened);
    EXPECT_EQ(out.notesRead.size(), 2u);
    ASSERT_FALSE(out.scenes.empty());
    EXPECT_EQ(out.scenes.front(), "Level 1");
    EXPECT_EQ(out.scenes.back(), "Level 2");
}

TEST(Level1Demo, TheSameReplayEndsInTheSameStateTwice) {
    const Outcome first = playDemo();
    const Outcome second = playDemo();
    EXPECT_NE(first.hash, 0u);
    EXPECT_EQ(first.hash, second.hash);
}

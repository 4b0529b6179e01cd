// The other way through the village's first section, below the roofs (the demo takes the roofs):
// the watcher at the gate, the crouching hunter behind the thorn hedge and the one minding its
// cub in the street are bitten down, the street gate opens, and the yard's section loads where
// the ways meet.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "enemies/EnemyHealth.hpp"
#include "platform/Engine.hpp"
#include "player/HideBush.hpp"
#include "tests/support/DemoRun.hpp"

namespace {
struct Outcome {
    std::vector<std::string> scenes;
    std::set<std::string> gatesOpened;
    bool hid = false;
    bool crouchingHunterRose = false;
    float highestY = -1e9f;
    float enteredAtX = 0.0f;
};

Outcome playStreet() {
    Outcome out;
    const support::DemoRun run = support::playReplayFile(
        std::string(TOLVAREN_SOURCE_DIR) + "/tests/level3/street-way.replay",
        [&](World& world, long) {
            const SceneObject* player = world.find("Player");
            if (player == nullptr) return;
            if (world.activeSceneName() != "Level 3") {
                if (out.enteredAtX == 0.0f) out.enteredAtX = player->position().x;
                return;
            }
            out.highestY = std::max(out.highestY, player->position().y);
            if (player->getScript<HideBush>()->isHiding()) out.hid = true;
            for (const char* gate : {"Village Gate", "Street Gate"})
                if (const SceneObject* g = world.find(gate); g != nullptr && !g->activeSelf())
                    out.gatesOpened.insert(gate);
            // The crouching hunter starts inactive: it rises as the animal passes its crate.
            for (const SceneObject* o : world.allObjects())
                if (o->getScript<EnemyHealth>() != nullptr && o->activeInScene() &&
                    o->position().x > 40.0f && o->position().x < 50.0f)
                    out.crouchingHunterRose = true;
        });
    out.scenes = run.scenes;
    return out;
}
}  // namespace

TEST(StreetWay, BitesTheStreetsHuntersOpensItsGateAndReachesTheYardsSection) {
    const Outcome out = playStreet();
    EXPECT_TRUE(out.hid);
    EXPECT_TRUE(out.crouchingHunterRose);
    EXPECT_EQ(out.gatesOpened, (std::set<std::string>{"Village Gate", "Street Gate"}));
    // Below the roofs all the way: never up on a roof (their tops are above y 3).
    EXPECT_LT(out.highestY, 3.0f);
    EXPECT_EQ(out.scenes, (std::vector<std::string>{"Level 3", "Level 3 · the yard"}));
    EXPECT_NEAR(out.enteredAtX, 99.0f, 0.5f);
}

#include <gtest/gtest.h>

#include "tests/hunters/HunterRig.hpp"

using hunter_rig::Brain;
using hunter_rig::Hunter;
using player_rig::Rig;

namespace {
enum class Act { Walk, Throw, Strike };

struct ChaseCase {
    const char* name;
    Brain brain;
    float offset;  // hunter's x minus the player's; longAttackDistance 6, shortAttackDistance 2
    Act act;
};

const char* brainName(Brain b) {
    return b == Brain::Patrol ? "Patrol" : "Stealth";
}
}  // namespace

class ChaseByDistance : public testing::TestWithParam<ChaseCase> {};

// One frame after a standing hunter sees the player: the distance picks walking, throwing or
// striking, and the hunter ends the step facing the player.
TEST_P(ChaseByDistance, PicksTheAttackAndFacesThePlayer) {
    const ChaseCase& c = GetParam();
    Rig rig;
    rig.settle();
    hunter_rig::placePlayer(rig, 0.0f);
    const float towardPlayer = c.offset > 0.0f ? 1.0f : -1.0f;  // the scale that looks at it
    Hunter h = hunter_rig::spawnHunter(rig, c.brain, {c.offset, 0.0f}, [&](Hunter& hunter) {
        hunter.root->setLocalScale({towardPlayer, 1.0f, 1.0f});
        auto* brain = hunter.movement != nullptr ? static_cast<Script*>(hunter.movement)
                                                 : static_cast<Script*>(hunter.controller);
        player_rig::setField(*brain, "chaseSpeed", 0.0);  // the distance stays as set
    });
    rig.frames();
    EXPECT_EQ(h.moving(), c.act == Act::Walk);
    EXPECT_EQ(h.throwing(), c.act == Act::Throw);
    EXPECT_EQ(h.launch->activeSelf(), c.act == Act::Throw);
    EXPECT_EQ(h.striking(), c.act == Act::Strike);
    EXPECT_EQ(h.facing(), towardPlayer);
    // The launch point is mirrored (half a turn about the vertical axis) when facing left.
    EXPECT_EQ(h.launch->localScale().x, towardPlayer > 0.0f ? -1.0f : 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Distances, ChaseByDistance,
    testing::Values(ChaseCase{"PatrolFar", Brain::Patrol, 10.0f, Act::Walk},
                    ChaseCase{"PatrolAtLongDistance", Brain::Patrol, 6.0f, Act::Throw},
                    ChaseCase{"PatrolMiddle", Brain::Patrol, 4.0f, Act::Throw},
                    ChaseCase{"PatrolMiddleOnTheLeft", Brain::Patrol, -4.0f, Act::Throw},
                    ChaseCase{"PatrolAtShortDistance", Brain::Patrol, 2.0f, Act::Strike},
                    ChaseCase{"PatrolClose", Brain::Patrol, 1.0f, Act::Strike},
                    ChaseCase{"StealthFar", Brain::Stealth, 10.0f, Act::Walk},
                    ChaseCase{"StealthAtLongDistance", Brain::Stealth, 6.0f, Act::Throw},
                    ChaseCase{"StealthMiddleOnTheLeft", Brain::Stealth, -4.0f, Act::Throw},
                    ChaseCase{"StealthAtShortDistance", Brain::Stealth, 2.0f, Act::Strike},
                    ChaseCase{"StealthClose", Brain::Stealth, 1.0f, Act::Strike}),
    [](const auto& info) { return std::string(info.param.name); });

class ChaseWalk : public testing::TestWithParam<Brain> {};

// A walking hunter only moves horizontally, by the chase speed, and lands on the player's x.
TEST_P(ChaseWalk, RunsLevelTowardThePlayerAndStopsOnItsX) {
    Rig rig;
    rig.settle();
    hunter_rig::placePlayer(rig, 0.0f);
    Hunter h = hunter_rig::spawnHunter(rig, GetParam(), {8.0f, 0.3f});
    rig.frames();
    EXPECT_NEAR(h.x(), 8.0f - 3.0f / 60.0f, 1e-4f);
    EXPECT_FLOAT_EQ(h.root->position().y, 0.3f);
    // Where the hunter stands on the player's x it faces left.
    h.root->setPosition({0.0f, 0.3f, 0.0f});
    h.root->setLocalScale({-1.0f, 1.0f, 1.0f});
    if (h.movement != nullptr) {
        rig.frames();  // a seen player stays chased with the ray missing
        EXPECT_EQ(h.facing(), 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Brains, ChaseWalk, testing::Values(Brain::Patrol, Brain::Stealth),
                         [](const auto& info) { return std::string(brainName(info.param)); });

TEST(ChaseStrike, AStrikingHunterHurtsThePlayerThroughItsStrikeLoop) {
    Rig rig;
    rig.settle();
    hunter_rig::placePlayer(rig, 0.0f);
    Hunter h = hunter_rig::spawnHunter(rig, Brain::Patrol, {0.8f, 0.0f},
                                       [](Hunter& hunter) { hunter.strike->setEnabled(false); });
    const int before = rig.health->health;
    rig.frames();
    EXPECT_TRUE(h.striking());
    rig.seconds(0.6f);
    EXPECT_EQ(rig.health->health, before - 10);
}

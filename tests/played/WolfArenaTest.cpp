// The wolf in the shipped Level 5, with an idle animal set down at points of its clearing: the
// fight never locks. The wolf keeps biting a caught animal, facing it, until it dies.
#include <gtest/gtest.h>

#include "enemies/EnemyHealth.hpp"
#include "player/PlayerHealth.hpp"
#include "tests/support/ShippedLevel.hpp"
#include "tests/support/StrikeWatch.hpp"

namespace {
constexpr float kReleased = 3.0f;  // the animal is held for its start-up wait first
constexpr float kWolfStart = 28.0f;
// Closer than this to the wolf's middle the animal is under its jaws whichever way it looks.
constexpr float kUnderTheWolf = 0.5f;

struct Fight {
    bool playerDied = false;
    bool wolfDied = false;
    support::StrikeWatch bites{10, kUnderTheWolf};
    float seconds = 0.0f;
};

Fight idleAt(float x) {
    support::ShippedLevel level("Level 5");
    level.seconds(kReleased);
    // Shown to the wolf first, so that the fight has begun wherever the animal is then set down:
    // a wolf that never saw the animal waits, whatever the animal does behind its back.
    level.place("Player", {21.0f, 0.05f});
    EXPECT_TRUE(level.framesUntil(
        [&] { return level.object("Wolf").position().x < kWolfStart - 0.01f; }, 2.0f));
    level.place("Player", {x, 0.05f});
    Fight fight;
    const auto& health = level.script<PlayerHealth>("Player");
    level.framesUntil(
        [&] {
            const SceneObject* wolf = level.world().find("Wolf");
            fight.bites.observe(wolf, level.object("Player"), health.health);
            fight.seconds += support::kFrame;
            fight.playerDied = health.health <= 0;
            fight.wolfDied = wolf == nullptr;
            return fight.playerDied || fight.wolfDied;
        },
        60.0f);
    return fight;
}
}  // namespace

TEST(WolfArena, AnIdleAnimalAnywhereInTheWolfsClearingIsKilledWithinAMinute) {
    // Far and near on both sides of where the wolf stood, and under it.
    for (const float x : {14.0f, 18.5f, 23.0f, 25.0f, 26.6f, 27.5f, 28.0f, 28.6f, 31.0f, 36.0f}) {
        SCOPED_TRACE(x);
        const Fight fight = idleAt(x);
        EXPECT_TRUE(fight.playerDied || fight.wolfDied) << "after " << fight.seconds << " s";
        EXPECT_GE(fight.bites.strikes(), 1);
        EXPECT_EQ(fight.bites.strikesLookingAway(), 0);
    }
}

TEST(WolfArena, TheWolfSeesAnAnimalStandingWhereItStopsToBite) {
    // Gaps from the wolf's middle to an idle animal in front of it, up to its stop distance.
    for (const float gap : {0.8f, 1.0f, 1.2f, 1.4f}) {
        SCOPED_TRACE(gap);
        support::ShippedLevel level("Level 5");
        level.seconds(kReleased);
        level.place("Player", {kWolfStart - gap, 0.05f});
        level.frames(5);
        const SceneObject& wolf = level.object("Wolf");
        // It stands and bites where it is: no run past the animal, no turn away from it.
        EXPECT_NEAR(wolf.position().x, kWolfStart, 0.2f);
        EXPECT_GT(wolf.localScale().x, 0.0f);
        EXPECT_TRUE(wolf.getPartInChildren<Animator>()->getBool("Attacking"));
    }
}

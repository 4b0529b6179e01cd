// The wolf of the shipped Level 5 sees an animal standing close in front of it: it stops and
// bites instead of running past; an animal up on a perch of its clearing is out of its sight
// and its jaws (the arena probe is in BossArenasTest).
#include <gtest/gtest.h>

#include "bosses/WolfPatrol.hpp"
#include "player/PlayerHealth.hpp"
#include "tests/support/ShippedLevel.hpp"
#include "tests/support/StrikeWatch.hpp"

namespace {
constexpr float kReleased = 3.0f;  // the animal is held for its start-up wait first
// Where the wolf first sees the animal, in front of it.
constexpr float kShownAt = 6.0f;
}  // namespace

TEST(WolfArena, TheWolfSeesAnAnimalStandingWhereItStopsToBite) {
    // Gaps from the wolf's middle to an idle animal in front of it, up to its stop distance.
    for (const float gap : {0.8f, 1.0f, 1.2f, 1.4f}) {
        SCOPED_TRACE(gap);
        support::ShippedLevel level("Level 5");
        level.seconds(kReleased);
        const SceneObject& wolf = level.object("Wolf");
        const float wolfStart = wolf.position().x;
        level.place("Player", {wolfStart - gap, 0.05f});
        level.frames(5);
        // It stands and bites where it is: no run past the animal, no turn away from it.
        EXPECT_NEAR(wolf.position().x, wolfStart, 0.2f);
        EXPECT_GT(wolf.localScale().x, 0.0f);
        EXPECT_TRUE(wolf.getPartInChildren<Animator>()->getBool("Attacking"));
    }
}

TEST(WolfArena, AnAnimalUpOnAPerchIsNeitherSeenNorBitten) {
    for (const char* perch : {"Perch West", "Moon Rock", "Perch East"}) {
        SCOPED_TRACE(perch);
        support::ShippedLevel level("Level 5");
        level.seconds(kReleased);
        const SceneObject& wolf = level.object("Wolf");
        const float wolfStart = wolf.position().x;
        level.place("Player", {wolfStart - kShownAt, 0.05f});
        ASSERT_TRUE(level.framesUntil([&] { return wolf.position().x < wolfStart - 0.5f; }, 3.0f));
        // Up out of its sight at once, before it arrives: it runs on to look for the animal.
        const SceneObject& top = level.object(perch);
        level.place("Player", {top.position().x, top.position().y + 0.3f});
        support::StrikeWatch bites(10, 0.5f);
        const auto& health = level.script<PlayerHealth>("Player");
        bool patrolled = false;
        level.framesUntil(
            [&] {
                bites.observe(&wolf, level.object("Player"), health.health);
                patrolled = patrolled || wolf.getScript<WolfPatrol>()->enabled();
                return false;
            },
            20.0f);
        EXPECT_EQ(bites.strikes(), 0);
        EXPECT_TRUE(patrolled);
    }
}

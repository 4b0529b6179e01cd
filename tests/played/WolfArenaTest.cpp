// The wolf of the shipped Level 5 sees an animal standing close in front of it: it stops and
// bites instead of running past (the arena probe is in BossArenasTest).
#include <gtest/gtest.h>

#include "tests/support/ShippedLevel.hpp"

namespace {
constexpr float kReleased = 3.0f;  // the animal is held for its start-up wait first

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

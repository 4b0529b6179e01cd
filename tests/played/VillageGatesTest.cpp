// The palisade gates across the shipped Level 3's street: each stops the animal while any of
// its hunters stands, and is gone once the last of them has been bitten to death.
#include <gtest/gtest.h>

#include <string>

#include "enemies/EnemyHealth.hpp"
#include "level/DisableOnEnemiesDead.hpp"
#include "tests/support/ShippedLevel.hpp"

namespace {
// A dead hunter's object goes 1.2 s after its death; the gate follows in the next frame.
constexpr float kRemoval = 1.5f;

// A hunter still waiting for the animal is woken first: its hit points are counted on its first
// frame.
void biteToDeath(support::ShippedLevel& level, SceneObject& hunter) {
    hunter.setActive(true);
    level.frames(2);
    auto* health = hunter.getScript<EnemyHealth>();
    ASSERT_NE(health, nullptr) << hunter.name();
    while (health->getCurrentHealth() > 0) health->ReceiveDamage();
}

std::vector<Handle<SceneObject>> keepers(const SceneObject& gate) {
    return gate.getScript<DisableOnEnemiesDead>()->everyEnemy;
}
}  // namespace

TEST(VillageGates, EachStopsTheAnimalUntilTheLastOfItsHuntersIsGone) {
    const std::size_t count = [] {
        support::ShippedLevel level("Level 3");
        return level.objectsWith<DisableOnEnemiesDead>().size();
    }();
    ASSERT_EQ(count, 4u);
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        // The animal runs at the gate from a little way before it, D held.
        support::ShippedLevel level("Level 3",
                                    std::string(support::kLevel3NoteClosed) + "270 key D down\n");
        level.seconds(support::kLevel3Released);
        SceneObject& gate = *level.objectsWith<DisableOnEnemiesDead>()[i].get();
        const std::vector<Handle<SceneObject>> hunters = keepers(gate);
        ASSERT_FALSE(hunters.empty()) << gate.name();
        level.place("Player", {gate.position().x - 2.0f, gate.position().y + 0.05f});
        // All but the last bitten down: the gate still stands, and the animal stays before it.
        for (std::size_t h = 0; h + 1 < hunters.size(); ++h) biteToDeath(level, *hunters[h].get());
        level.seconds(kRemoval);
        EXPECT_TRUE(gate.activeSelf()) << gate.name();
        EXPECT_LT(level.object("Player").position().x, gate.position().x) << gate.name();
        // The last one: the gate goes.
        biteToDeath(level, *hunters.back().get());
        EXPECT_TRUE(level.framesUntil([&] { return !gate.activeSelf(); }, kRemoval)) << gate.name();
    }
}

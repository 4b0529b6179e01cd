// Level 2's animal names the colliders that an instant death with `disableCols` switches off
// (the buffalo trampling its bush): a box on the animal and its last collider.
#include <gtest/gtest.h>

#include "platform/physics/Collider.hpp"
#include "player/PlayerHealth.hpp"
#include "tests/support/ShippedLevel.hpp"

TEST(InstantDeath, ATrampledAnimalInLevel2LosesItsNamedColliders) {
    support::ShippedLevel level("Level 2");
    level.seconds(3.0f);
    auto& health = level.script<PlayerHealth>("Player");
    ASSERT_EQ(health.cols.size(), 2u);
    for (const Handle<Collider>& c : health.cols) {
        ASSERT_NE(c.get(), nullptr);
        EXPECT_TRUE(c.get()->enabled());
    }
    health.instantDeath({1.0f, 1.0f}, 0.0f, true);
    level.frames();
    for (const Handle<Collider>& c : health.cols) EXPECT_FALSE(c.get()->enabled());
}

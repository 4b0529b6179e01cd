// The guard at the Level 3 gate clubs an animal that stays within its reach once a second, not
// on every frame: a caught animal has time to run.
#include <gtest/gtest.h>

#include "bosses/Chief.hpp"
#include "player/PlayerHealth.hpp"
#include "tests/support/ShippedLevel.hpp"
#include "tests/support/StrikeWatch.hpp"

TEST(GateGuard, ClubsAnAnimalStandingInReachOnceASecond) {
    support::ShippedLevel level("Level 3", support::kLevel3NoteClosed);
    level.seconds(4.5f);
    const SceneObject& club = level.object("Club Point");
    level.place("Player", {club.position().x, 0.05f});
    support::StrikeWatch blows(5, 10.0f);
    const auto& health = level.script<PlayerHealth>("Player");
    for (int frame = 0; frame < 60 * 4; ++frame) {
        level.frames();
        blows.observe(&level.object("Gate Guard"), level.object("Player"), health.health);
    }
    EXPECT_GE(blows.strikes(), 3);
    EXPECT_LE(blows.strikes(), 5);
    EXPECT_GT(health.health, 0);
}

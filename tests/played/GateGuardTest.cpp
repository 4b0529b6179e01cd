// The guard at the Level 3 gate clubs an animal that stays within its reach once a second, not
// on every frame: a caught animal has time to run.
#include <gtest/gtest.h>

#include "bosses/Chief.hpp"
#include "enemies/EnemyMovement.hpp"
#include "platform/render/RenderParts.hpp"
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

// The guard is one of the village's hunters, not a second chief: drawn from a hunter's sheet
// while it stands and while it strikes, so the chief first shows itself in its arena.
TEST(GateGuard, IsDrawnAsAHunterStandingAndStriking) {
    support::ShippedLevel level("Level 3", support::kLevel3NoteClosed);
    level.seconds(support::kLevel3Released);
    const std::vector<Handle<SceneObject>> hunters = level.objectsWith<EnemyMovement>();
    ASSERT_FALSE(hunters.empty());
    const auto* hunterLook = hunters.front().get()->getPartInChildren<SpriteRenderer>();
    const auto* chiefLook = level.object("Chief").getPartInChildren<SpriteRenderer>();
    const auto* guardLook = level.object("Gate Guard").getPart<SpriteRenderer>();
    ASSERT_NE(hunterLook, nullptr);
    ASSERT_NE(chiefLook, nullptr);
    ASSERT_NE(guardLook, nullptr);
    ASSERT_NE(hunterLook->sheet, chiefLook->sheet);
    EXPECT_EQ(guardLook->sheet, hunterLook->sheet) << "standing";

    level.place("Player", {level.object("Club Point").position().x, 0.05f});
    support::StrikeWatch blows(5, 10.0f);
    const auto& health = level.script<PlayerHealth>("Player");
    for (int frame = 0; frame < 90; ++frame) {
        level.frames();
        blows.observe(&level.object("Gate Guard"), level.object("Player"), health.health);
        ASSERT_EQ(guardLook->sheet, hunterLook->sheet) << "striking, frame " << frame;
    }
    EXPECT_GE(blows.strikes(), 1);
}

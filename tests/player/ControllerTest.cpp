/*
 * Checks how the controller holds the listed scripts back for a wait, switches them off at a
 * death, and sets the trail's length at the start and again at the release.
 */
#include <gtest/gtest.h>

#include "tests/player/PlayerRig.hpp"

using player_rig::Rig;
using player_rig::setField;

TEST(Release, ListedScriptsComeOnAfterTheWaitWithTheNormalTrail) {
    Rig rig([](Rig& r) {
        r.movement->setEnabled(false);
        r.hideBush->setEnabled(false);
        setField(*r.controller, "timeBeforeStarting", 1.0);
        setField(*r.controller, "scripts",
                 nlohmann::json::array({{{"object", "Player"}, {"kind", "HideBush"}}}));
    });
    rig.frames();
    EXPECT_FLOAT_EQ(rig.trail->time, 4.5f);
    EXPECT_FALSE(rig.hideBush->enabled());
    // With the frame already run this passes the wait of 1 s, and the release also shortens the
    // trail from 4.5 to 0.6.
    rig.seconds(1.05f);
    EXPECT_TRUE(rig.hideBush->enabled());
    EXPECT_FLOAT_EQ(rig.trail->time, 0.6f);
}

TEST(Release, WithNoWaitAndAnEmptyListTheTrailKeepsItsStartLength) {
    Rig rig;
    rig.frames(3);
    EXPECT_FLOAT_EQ(rig.trail->time, 4.5f);
}

TEST(Release, InLevelFiveTheStartTrailIsNotSet) {
    Rig rig([](Rig& r) {
        setField(*r.controller, "currentLevel", "Level 5");
        // Differs from both 4.5 and 0.6, so a write of either length would show.
        r.trail->time = 2.0f;
    });
    rig.frames(3);
    EXPECT_FLOAT_EQ(rig.trail->time, 2.0f);
}

TEST(Release, ADeathSwitchesTheListOff) {
    Rig rig([](Rig& r) {
        setField(*r.controller, "scripts",
                 nlohmann::json::array({{{"object", "Player"}, {"kind", "EatBerries"}}}));
    });
    rig.settle();
    ASSERT_TRUE(rig.berries->enabled());
    rig.health->takeDamage(200, false, {}, false);
    EXPECT_FALSE(rig.berries->enabled());
}

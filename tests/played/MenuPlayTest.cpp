// Play on the menu: the firefly darts up out of its perch and the forest follows a moment later.
#include <gtest/gtest.h>

#include "tests/support/ShippedLevel.hpp"

TEST(MenuPlay, TheFireflyShootsUpAndLevel1LoadsOnceItIsOnItsWay) {
    support::ShippedLevel menu("MainMenu", "end 600\n300 key Return down\n302 key Return up\n");
    menu.frames(302);
    const float perched = menu.object("Firefly").position().y;
    menu.seconds(0.3f);
    EXPECT_EQ(menu.world().activeSceneName(), "MainMenu") << "the firefly is seen leaving first";
    EXPECT_GT(menu.object("Firefly").position().y, perched + 2.0f);
    menu.seconds(0.5f);
    EXPECT_EQ(menu.world().activeSceneName(), "Level 1");
}

// A bite's splash goes 0.6 s after the bite whether or not the animal can move: one left by a
// bite just before a cutscene (or a note) does not stay on screen.
#include <gtest/gtest.h>

#include "player/PlayerMovement.hpp"
#include "tests/support/ShippedLevel.hpp"

TEST(BloodSplash, GoesAfterItsSplashWhileTheAnimalCanOrCannotMove) {
    // Level 3 opens on a drum note that holds the animal still until it is closed.
    for (const bool noteClosed : {true, false}) {
        SCOPED_TRACE(noteClosed);
        support::ShippedLevel level("Level 3", noteClosed ? support::kLevel3NoteClosed : "");
        level.seconds(4.5f);
        ASSERT_EQ(level.script<PlayerMovement>("Player").enabled(), noteClosed);
        const Handle<SceneObject> splash(&level.placeTemplate("BloodSplash", {0.0f, 0.5f, 0.0f}));
        level.seconds(0.5f);
        EXPECT_NE(splash.get(), nullptr) << "still splashing";
        level.seconds(0.2f);
        EXPECT_EQ(splash.get(), nullptr);
    }
}

// The stealth hunters of the shipped Level 3 catch an animal that hides under their eyes: for
// a moment after hiding starts its last collider is still there, and their hiding ray finds it.
#include <gtest/gtest.h>

#include "enemies/HunterController.hpp"
#include "player/HideBush.hpp"
#include "player/PlayerHealth.hpp"
#include "tests/support/ShippedLevel.hpp"

namespace {
// In front of the hunter, well inside its sight and within the few steps it takes while the
// last collider is still on.
constexpr float kGap = 1.5f;
}  // namespace

TEST(StealthHunters, EachOneInLevel3CatchesAnAnimalThatHidesInFrontOfIt) {
    const std::size_t count = [] {
        support::ShippedLevel level("Level 3");
        return level.objectsWith<HunterController>().size();
    }();
    ASSERT_EQ(count, 10u);
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        support::ShippedLevel level("Level 3", support::kLevel3NoteClosed);
        level.seconds(support::kLevel3Released);
        const Handle<SceneObject> hunter = level.objectsWith<HunterController>()[i];
        SceneObject& h = *hunter.get();
        // Woken as its trigger wakes the crouching one, which then rises for 1.33 s.
        h.setActive(true);
        level.seconds(1.5f);
        // Facing left with a positive scale: the animal goes where the hunter looks.
        const float ahead = h.localScale().x > 0.0f ? -kGap : kGap;
        level.place("Player", {h.position().x + ahead, h.position().y + 0.05f});
        level.frames(2);
        level.script<HideBush>("Player").Hide();
        const bool caught = level.framesUntil([&] { return hunter.get() == nullptr; }, 3.0f);
        EXPECT_TRUE(caught) << h.name();
        level.seconds(1.2f);  // the instant death's delay
        EXPECT_LE(level.script<PlayerHealth>("Player").health, 0);
    }
}

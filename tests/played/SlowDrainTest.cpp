// The slow drain in the shipped levels: each point it takes flashes the health bar for a moment,
// and Level 1 says what the drain is where it starts to matter.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "platform/ui/Widgets.hpp"
#include "player/HealthBar.hpp"
#include "player/PlayerHealth.hpp"
#include "tests/support/ShippedLevel.hpp"

namespace {
struct DrainWatch {
    support::ShippedLevel level{"Level 1"};
    PlayerHealth& health = level.script<PlayerHealth>("Player");
    SceneObject& barObject = level.object("Health Bar");
    HealthBar& bar = *barObject.getScript<HealthBar>();
    UiSlider& slider = *barObject.getPart<UiSlider>();
};
}  // namespace

TEST(SlowDrain, EachPointItTakesFlashesTheBar) {
    DrainWatch w;
    w.level.seconds(2.0f);
    ASSERT_EQ(w.health.health, w.health.maxHealth) << "released, not yet drained";
    const Rgba resting = w.slider.fillColor;
    ASSERT_NE(resting, w.bar.pulseColor) << "a flash must look different";
    for (int tick = 0; tick < 2; ++tick) {
        const int before = w.health.health;
        ASSERT_TRUE(w.level.framesUntil([&] { return w.health.health < before; },
                                        w.health.timeRegularDamage + 0.5f));
        EXPECT_EQ(w.health.health, before - w.health.regularDamage);
        EXPECT_TRUE(w.bar.pulsing());
        EXPECT_EQ(w.slider.fillColor, w.bar.pulseColor) << "tick " << tick;
        w.level.seconds(w.bar.pulseSeconds + 0.1f);
        EXPECT_FALSE(w.bar.pulsing());
        EXPECT_EQ(w.slider.fillColor, resting) << "back to its own colour after tick " << tick;
    }
}

TEST(SlowDrain, AHitTakesHealthWithoutTheDrainsFlash) {
    DrainWatch w;
    w.level.seconds(2.0f);
    const Rgba resting = w.slider.fillColor;
    w.health.takeDamage(10, false, {}, false);
    EXPECT_FALSE(w.bar.pulsing());
    EXPECT_EQ(w.slider.fillColor, resting);
}

// The hint shows while the animal passes its area, in plain words that name no key or button:
// the player sees the bar tick as it reads them.
TEST(SlowDrain, Level1SaysSoWhereTheDrainStartsToMatter) {
    DrainWatch w;
    w.level.seconds(2.0f);
    SceneObject& hint = w.level.object("Hint Drain");
    EXPECT_FALSE(hint.activeInScene());
    const Vec3 area = w.level.object("Hint Drain Area").position();
    w.level.place("Player", {area.x, 0.1f});
    w.level.frames(3);
    EXPECT_TRUE(hint.activeInScene());
    const std::string text = hint.getPart<UiText>()->text;
    EXPECT_FALSE(std::regex_search(text, std::regex(R"(\b[A-Z]\b|Space|button|key)"))) << text;
    w.level.place("Player", {area.x + 10.0f, 0.1f});
    w.level.frames(3);
    EXPECT_FALSE(hint.activeInScene());
}

// The short sounds of the shipped game that nothing played before: the thump of a landing after
// a fall, a spear's thunk as it strikes the animal, the click of an interface button. Each plays
// once, where it belongs, and not where it does not.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Engine.hpp"
#include "platform/audio/Audio.hpp"
#include "player/PlayerHealth.hpp"
#include "tests/support/ShippedLevel.hpp"

namespace {
constexpr float kReleased = 3.0f;  // Level 1's animal is up and free by then
const char* const kLand = "audio/land.ogg";
const char* const kSpearHit = "audio/spearHit.ogg";
const char* const kClick = "audio/buttonClick.ogg";

int played(const support::ShippedLevel& level, const std::string& clip) {
    return level.world().module<Audio>()->timesPlayedOnce(clip);
}
}  // namespace

TEST(EffectSounds, TheAnimalThumpsDownAfterAFallButNotAfterSettling) {
    const struct {
        float drop;  // units above where it stands
        int thumps;
    } cases[] = {{0.1f, 0}, {2.0f, 1}, {4.0f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drop);
        support::ShippedLevel level("Level 1");
        level.seconds(kReleased);
        const int before = played(level, kLand);
        const Vec3 at = level.object("Player").position();
        level.place("Player", {at.x, at.y + c.drop});
        level.seconds(2.0f);
        EXPECT_NEAR(level.object("Player").position().y, at.y, 0.05f) << "it stands again";
        EXPECT_EQ(played(level, kLand) - before, c.thumps);
    }
}

TEST(EffectSounds, ASpearThunksAsItStrikesTheAnimalNotAsItSticksInTheGround) {
    const struct {
        const char* name;
        Vec2 from;  // from the animal's feet
        Vec2 velocity;
        int thunks;
    } cases[] = {{"at the animal", {1.5f, 0.6f}, {-10.0f, 0.0f}, 1},
                 {"into the ground", {4.0f, 0.6f}, {0.0f, -6.0f}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::ShippedLevel level("Level 1");
        level.seconds(kReleased);
        const Vec3 animal = level.object("Player").position();
        const int health = level.script<PlayerHealth>("Player").health;
        SceneObject& spear =
            level.placeTemplate("Spear", {animal.x + c.from.x, animal.y + c.from.y, 0.0f});
        spear.getPart<Rigidbody>()->setVelocity(c.velocity);
        level.seconds(1.0f);
        EXPECT_EQ(played(level, kSpearHit), c.thunks);
        EXPECT_EQ(level.script<PlayerHealth>("Player").health<health, c.thunks> 0);
    }
}

TEST(EffectSounds, TheInterfaceButtonsOfTheShippedTemplatesClick) {
    using Level = support::ShippedLevel;
    // Canvas points (1920 x 1080, origin bottom left) of the buttons the templates place, and
    // what pressing each does besides.
    const struct {
        const char* name;
        bool pausedFirst;
        Vec2 at;
        int clicks;
        std::function<bool(Level&)> done;
    } cases[] = {
        {"Resume", true, {960, 540}, 1, [](Level& l) { return l.world().timeScale() == 1.0f; }},
        {"Menu", true, {960, 259}, 1, [](Level& l) { return l.scenes().back() == "MainMenu"; }},
        {"Settings",
         true,
         {960, 410},
         1,
         [](Level& l) { return l.object("Settings Panel").activeInScene(); }},
        {"Sound",
         false,
         {1800, 960},
         1,
         [](Level& l) { return l.world().module<Audio>()->masterVolume() == 0.0f; }},
        {"nothing under the finger", true, {300, 800}, 0, [](Level& l) {
             return l.world().timeScale() == 0.0f;
         }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pause = c.pausedFirst ? "200 key Escape down\n202 key Escape up\n" : "";
        const std::string x = std::to_string(c.at.x), y = std::to_string(c.at.y);
        support::ShippedLevel level("Level 1", pause + "230 touch 1 began " + x + " " + y +
                                                   "\n232 touch 1 ended " + x + " " + y + "\n");
        level.frames(225);
        EXPECT_EQ(played(level, kClick), 0) << "not before the press";
        level.frames(15);
        EXPECT_EQ(played(level, kClick), c.clicks);
        EXPECT_TRUE(c.done(level));
    }
}

// Thorns in a shipped level: laid under the standing animal they hurt it once a second and make
// it hop; beside it they do nothing; left on them it dies and the level starts again.
#include <gtest/gtest.h>

#include "environment/Thorns.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "player/PlayerHealth.hpp"
#include "tests/support/ShippedLevel.hpp"

namespace {
struct OnThorns {
    support::ShippedLevel level{"Level 1"};
    PlayerHealth& health = level.script<PlayerHealth>("Player");
    SceneObject& animal = level.object("Player");
    Thorns* thorns = nullptr;

    /// Thorns `dx` units beside the animal once it has settled on the ground.
    explicit OnThorns(float dx) {
        level.seconds(2.0f);
        const Vec3 at = animal.position();
        thorns = level.placeTemplate("Thorns", {at.x + dx, at.y, 0.0f}).getScript<Thorns>();
    }
    /// Holds the animal on the thorns (a player who never jumps off).
    void standFor(float seconds) {
        const Vec3 at = animal.position();
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            level.frames();
            level.place("Player", {at.x, at.y});
        }
    }
    /// Thorn hits since `full`: the level's own slow drain takes far less than one hit.
    [[nodiscard]] int hitsSince(int full) const { return (full - health.health) / thorns->damage; }
};
}  // namespace

TEST(Thorns, HurtTheAnimalOnThemOnceASecondAndMakeItHop) {
    OnThorns stage(0.0f);
    ASSERT_NE(stage.thorns, nullptr);
    const int full = stage.health.health;
    stage.level.frames(3);
    EXPECT_EQ(stage.hitsSince(full), 1);
    EXPECT_GT(stage.animal.getPart<Rigidbody>()->velocity().y, 0.0f) << "the hit makes it hop";
    stage.standFor(0.8f);
    EXPECT_EQ(stage.hitsSince(full), 1) << "no second hit within the second";
    stage.standFor(0.4f);
    EXPECT_EQ(stage.hitsSince(full), 2);
}

TEST(Thorns, BesideTheAnimalHurtNothing) {
    OnThorns stage(3.0f);
    const int full = stage.health.health;
    stage.standFor(3.0f);
    EXPECT_EQ(stage.hitsSince(full), 0);
}

TEST(Thorns, AnAnimalLeftOnThemDiesAndTheLevelStartsAgain) {
    OnThorns stage(0.0f);
    stage.standFor(6.0f);
    EXPECT_LE(stage.health.health, 0);
    EXPECT_TRUE(stage.level.framesUntil([&] { return stage.level.scenes().size() == 2; }, 15.0f));
    EXPECT_EQ(stage.level.scenes().back(), "Level 1");
}

TEST(Thorns, AGapOfNoTimeStillHitsAtMostTenTimesASecond) {
    OnThorns stage(0.0f);
    stage.thorns->hurtEvery = 0.0f;
    stage.thorns->damage = 5;
    const int full = stage.health.health;
    stage.standFor(1.0f);
    EXPECT_GE(stage.hitsSince(full), 9);
    EXPECT_LE(stage.hitsSince(full), 11);
}

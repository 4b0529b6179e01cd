// Thorns in a shipped level: laid under the standing animal they hurt it every `hurtEvery`
// seconds and make it hop; beside it they do nothing; left on them it dies and the level starts
// again; an animal that lingers in Level 1's first pit still has the health to climb out.
#include <gtest/gtest.h>

#include <string>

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

TEST(Thorns, HurtTheAnimalOnThemOnceInEachGapAndMakeItHop) {
    OnThorns stage(0.0f);
    ASSERT_NE(stage.thorns, nullptr);
    const float gap = stage.thorns->hurtEvery;
    const int full = stage.health.health;
    stage.level.frames(3);
    EXPECT_EQ(stage.hitsSince(full), 1);
    EXPECT_GT(stage.animal.getPart<Rigidbody>()->velocity().y, 0.0f) << "the hit makes it hop";
    stage.standFor(gap - 0.2f);
    EXPECT_EQ(stage.hitsSince(full), 1) << "no second hit within the gap";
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
    const int hitsToDie = (stage.health.health + stage.thorns->damage - 1) / stage.thorns->damage;
    stage.standFor(static_cast<float>(hitsToDie) * stage.thorns->hurtEvery + 0.5f);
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

// A newcomer who falls into the first pit and freezes there for three seconds, then pushes
// against the step for a second before tapping jump, still has the health to get out.
TEST(Thorns, AnAnimalThreeSecondsInTheFirstPitStillClimbsOut) {
    // Held on the thorns from 2 s to 5 s; east from 5 s; a tap of jump every quarter second
    // from 6 s (the hops off the thorns swallow some of them).
    std::string input = "300 key D down\n";
    for (int f = 360; f < 600; f += 15)
        input +=
            std::to_string(f) + " key Space down\n" + std::to_string(f + 4) + " key Space up\n";
    support::ShippedLevel level("Level 1", input);
    SceneObject& animal = level.object("Player");
    const PlayerHealth& health = level.script<PlayerHealth>("Player");
    const SceneObject& step = level.object("Thorn Pit Step");
    level.seconds(2.0f);
    const Vec2 onThorns = level.object("Thorn Pit Thorns").position().xy();
    for (int f = 0; f < 180; ++f) {
        level.place("Player", onThorns);
        level.frames();
    }
    EXPECT_LT(health.health, 100) << "the thorns hurt it meanwhile";
    EXPECT_TRUE(level.framesUntil(
        [&] {
            return animal.position().x > step.position().x + 1.0f && animal.position().y > -0.1f;
        },
        4.0f))
        << "out of the pit, at " << animal.position().x << ", " << animal.position().y;
    EXPECT_GT(health.health, 0);
    EXPECT_EQ(level.scenes().size(), 1u) << "no death on the way out";
}

/*
 * Checks what hits, gains, the regular drain and instant death do to health, bar, body, movement
 * and time scale, and how the level name changes that. Calls go straight to the health script, so
 * their immediate effects are read before another frame runs and the delayed ones after frames or
 * seconds. Those seconds are real time: a death slows the game to 0.3, which stretches its reload
 * delay.
 */
#include <gtest/gtest.h>

#include "tests/player/PlayerRig.hpp"

using player_rig::Rig;
using player_rig::setField;

namespace {
// Registers the rig's scene so deaths can reload it, and counts the loads and OnDie raises.
struct Watch {
    int reloads = 0;
    int deaths = 0;
    // The handlers keep a pointer to this Watch, so it must stay where it was built and not be
    // copied or moved. Any change of the active scene counts as a reload.
    explicit Watch(Rig& rig) {
        rig.world.scenes().add("Fixture", [](World&) {});
        rig.world.scenes().add("Level 5", [](World&) {});
        rig.world.activeSceneChanged.add([this](World*, const SceneChange&) { ++reloads; });
        rig.health->OnDie.add([this](PlayerHealth*, const NoArgs&) { ++deaths; });
    }
};
}  // namespace

TEST(Health, AHitBelowZeroShowsTheValueAndReloadsThreeSecondsLater) {
    Rig rig;
    Watch watch(rig);
    rig.settle();
    // Health is not stopped at zero: 5 - 10 = -5, and the bar gets the same value.
    rig.health->health = 5;
    rig.health->takeDamage(10, false, {}, false);
    EXPECT_EQ(rig.health->health, -5);
    EXPECT_FLOAT_EQ(rig.bar->value, -5.0f);
    EXPECT_TRUE(rig.animator->getBool("Dead"));
    EXPECT_FLOAT_EQ(rig.world.timeScale(), 0.3f);
    EXPECT_EQ(watch.deaths, 1);
    rig.seconds(9.8f);  // 3 s of game time at 0.3 is 10 s of real time
    EXPECT_EQ(watch.reloads, 0);
    rig.seconds(0.4f);
    EXPECT_EQ(watch.reloads, 1);
    EXPECT_FLOAT_EQ(rig.world.timeScale(), 1.0f);
}

// A second hit neither extends nor replaces the first recovery. With hits at 0 s and 1 s the flag
// still holds at 1.9 s and is cleared by 2.1 s, though the second hit is then only 1.1 s old.
TEST(Health, EachHitSchedulesItsOwnRecovery) {
    Rig rig;
    rig.settle();
    rig.health->takeDamage(1, false, {}, false);
    EXPECT_TRUE(rig.health->getIsBeingHit());
    rig.seconds(1.0f);
    rig.health->takeDamage(1, false, {}, false);
    rig.seconds(0.9f);
    EXPECT_TRUE(rig.health->getIsBeingHit());
    rig.seconds(0.2f);  // 2 s after the first hit, 1 s after the second
    EXPECT_FALSE(rig.health->getIsBeingHit());
}

// GainHealth writes the uncut sum, 90 + 30 = 120, to both health and bar. The frame step cuts
// health alone, so the bar keeps 120.
TEST(Health, GainShowsTheSumAndTheNextFrameCutsItToAHundred) {
    Rig rig;
    rig.settle();
    rig.health->health = 90;
    rig.health->GainHealth(30);
    EXPECT_EQ(rig.health->health, 120);
    EXPECT_FLOAT_EQ(rig.bar->value, 120.0f);
    rig.frames();
    EXPECT_EQ(rig.health->health, 100);
    EXPECT_FLOAT_EQ(rig.bar->value, 120.0f);
}

TEST(Health, APlainHitStopsTheAnimalForTheHurtTime) {
    Rig rig;
    rig.settle();
    rig.key("D", true);
    // The animal has to be running first, or the zero velocity after the hit would prove nothing.
    rig.frames(20);
    rig.health->takeDamage(10, false, {}, false);
    EXPECT_FALSE(rig.movement->enabled());
    EXPECT_EQ(rig.body->velocity(), (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(rig.health->health, 90);
}

TEST(Health, AnInescapableHitInTheAirFreezesOnTheNextGroundContact) {
    Rig rig;
    rig.settle();
    rig.body->setVelocity({0.0f, 8.0f});
    rig.frames(12);  // well clear of the ground probe
    // The last argument makes the hit inescapable. The body stays dynamic so that it can fall, and
    // turns static only on landing; after that even a held D cannot move it.
    rig.health->takeDamage(10, false, {}, true);
    EXPECT_EQ(rig.body->bodyType(), BodyType::Dynamic);
    rig.frames(5);
    EXPECT_EQ(rig.body->bodyType(), BodyType::Dynamic);  // still in the air
    rig.frames(90);
    EXPECT_EQ(rig.body->bodyType(), BodyType::Static);
    const Vec3 at = rig.player->position();
    rig.key("D", true);
    rig.frames(30);
    EXPECT_EQ(rig.player->position(), at);
}

TEST(Health, InstantDeathWithADelayHoldsThenFlingsAndRaisesOnDieTwice) {
    devlog::Capture log;
    Rig rig;
    Watch watch(rig);
    rig.settle();
    // The call raises OnDie at once and holds the body static for the 1 s delay; the end of the
    // hold raises it again, makes the body dynamic and throws it along the given direction.
    rig.health->instantDeath({1.0f, 1.0f}, 1.0f, false);
    EXPECT_EQ(watch.deaths, 1);
    EXPECT_EQ(log.count("instantDeath"), 1);
    EXPECT_EQ(rig.body->bodyType(), BodyType::Static);
    const Vec3 held = rig.player->position();
    rig.seconds(0.95f);
    EXPECT_EQ(rig.player->position(), held);
    EXPECT_EQ(watch.deaths, 1);
    rig.seconds(0.1f);
    EXPECT_EQ(watch.deaths, 2);
    EXPECT_EQ(rig.body->bodyType(), BodyType::Dynamic);
    EXPECT_EQ(rig.health->health, 0);
    EXPECT_TRUE(rig.animator->getBool("Dead"));
    rig.frames(3);
    EXPECT_GT(rig.player->position().x, held.x);  // flung
    rig.health->takeDamage(50, false, {}, false);
    EXPECT_EQ(rig.health->health, 0);  // further hits are ignored
}

TEST(Health, NoDeathRaisesOnDieInLevelFive) {
    Rig rig([](Rig& r) { setField(*r.health, "currentLevel", "Level 5"); });
    Watch watch(rig);
    rig.settle();
    rig.health->instantDeath({0.0f, 1.0f}, 0.0f, false);
    rig.health->takeDamage(500, false, {}, false);
    EXPECT_EQ(watch.deaths, 0);
}

// Here only cinematicStopped brings back the bar and movement; the frame step, which does so in
// other levels, must not undo what was switched off.
TEST(Health, InLevelThreeTheFrameStepLeavesBarAndMovementAlone) {
    Rig rig([](Rig& r) {
        setField(*r.health, "currentLevel", "Level 3");
        r.healthBar->object().setActive(false);
    });
    rig.settle();
    rig.movement->setEnabled(false);
    rig.frames(10);
    EXPECT_FALSE(rig.movement->enabled());
    EXPECT_FALSE(rig.healthBar->object().activeSelf());
    rig.health->cinematicStopped(nullptr);
    EXPECT_TRUE(rig.healthBar->object().activeSelf());
    EXPECT_TRUE(rig.movement->enabled());
}

TEST(Health, OutsideLevelThreeMovementComesBackEveryFrame) {
    Rig rig;
    rig.settle();
    rig.movement->setEnabled(false);
    rig.frames();
    EXPECT_TRUE(rig.movement->enabled());
    EXPECT_TRUE(rig.healthBar->object().activeSelf());
}

TEST(Health, TheDrainTicksAndADrainDeathReloadsAfterOneSecond) {
    // Without settle() the ticks count from the start: 100 falls to 60, 20 and -20 at about 1, 2
    // and 3 s.
    Rig rig([](Rig& r) {
        setField(*r.health, "regularDamage", 40);
        setField(*r.health, "timeRegularDamage", 1.0);
    });
    Watch watch(rig);
    rig.seconds(1.05f);
    EXPECT_EQ(rig.health->health, 60);
    rig.seconds(2.0f);
    EXPECT_EQ(rig.health->health, -20);
    EXPECT_EQ(watch.deaths, 0);  // the drain raises no OnDie
    rig.seconds(3.5f);           // 1 s of game time at 0.3 is 3.3 s
    EXPECT_EQ(watch.reloads, 1);
}

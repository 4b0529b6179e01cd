/*
 * Hurts a real enemy and reads the slider that a health bar script controls. barScene links
 * slider, bar and control by object name in one construction batch. The tests run a frame before
 * they read, because the slider follows the enemy's count from frame to frame.
 */
#include <gtest/gtest.h>

#include "enemies/ControlHealthBar.hpp"
#include "player/HealthBar.hpp"
#include "tests/enemies_health/EnemyRig.hpp"

using enemy_rig::Enemy;
using enemy_rig::Scene;

namespace {
struct BarScene {
    std::unique_ptr<Scene> scene;
    Enemy enemy;
    UiSlider* slider = nullptr;
};

BarScene barScene(int initialHealth) {
    BarScene b;
    b.scene = std::make_unique<Scene>([&](Scene& s) {
        b.enemy = s.addEnemy("Hunter", 0.0f, initialHealth, 0.1f);
        SceneObject& bar = s.world.createObject("Enemy Bar");
        b.slider = bar.addPart<UiSlider>();
        s.set(*bar.addScript<HealthBar>(), "slider", "Enemy Bar");
        auto* control = s.world.createObject("Bar Control").addScript<ControlHealthBar>();
        s.set(*control, "barScript", {{"object", "Enemy Bar"}});
        s.set(*control, "enemyHealth", {{"object", "Hunter"}});
    });
    return b;
}

TEST(ControlHealthBar, ShowsTheFullBarFromTheFirstFrame) {
    BarScene b = barScene(8);
    b.scene->frames();
    EXPECT_FLOAT_EQ(b.slider->maxValue, 8.0f);
    EXPECT_FLOAT_EQ(b.slider->value, 8.0f);
}

TEST(ControlHealthBar, ShowsEveryBiteByTheNextFrame) {
    BarScene b = barScene(4);
    b.scene->frames();
    // Stops at 1 because a fourth bite would kill; the next test covers death.
    for (int left = 3; left >= 1; --left) {
        b.enemy.health->ReceiveDamage();
        b.scene->frames();
        EXPECT_FLOAT_EQ(b.slider->value, static_cast<float>(left));
    }
}

TEST(ControlHealthBar, KeepsItsLastCountOnceTheEnemyIsGone) {
    BarScene b = barScene(1);
    b.scene->frames();
    b.enemy.health->ReceiveDamage();
    // Two seconds outlast the delay before a dead enemy is removed, so the slider is read with its
    // source gone.
    b.scene->seconds(2.0f);
    ASSERT_FALSE(b.scene->exists("Hunter"));
    EXPECT_FLOAT_EQ(b.slider->value, 0.0f);
}
}  // namespace

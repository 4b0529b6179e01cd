/*
 * Checks the buffalo as its template places it in a stage: which scripts it carries and which of
 * them start switched on, that it waits until the player is close before it charges, and that its
 * body does no harm after death. Each test picks the player's x first, because that distance
 * decides whether the buffalo stirs, then places the buffalo and steps the world by frames.
 */
#include <gtest/gtest.h>

#include "bosses/BossKinds.hpp"
#include "enemies/EnemyKinds.hpp"
#include "tests/buffalo/BuffaloScene.hpp"
#include "tests/support/TemplateStage.hpp"

namespace {
struct Level : support::TemplateStage {
    explicit Level(float playerX) : TemplateStage({playerX, 0.4f}) {}
    SceneObject& buffalo() { return place("Buffalo"); }
};
}  // namespace

TEST(BuffaloTemplate, ComesWiredWithItsHeadButtAndControllerOff) {
    Level level(-6.0f);
    SceneObject& buffalo = level.buffalo();
    ASSERT_NE(buffalo.getScript<EnemyHealth>(), nullptr);
    ASSERT_NE(buffalo.getScript<BuffaloCharge>(), nullptr);
    ASSERT_NE(buffalo.getScript<BuffaloController>(), nullptr);
    ASSERT_NE(buffalo.getScript<BuffaloHeadAttack>(), nullptr);
    EXPECT_TRUE(buffalo.getScript<BuffaloCharge>()->enabled());
    EXPECT_FALSE(buffalo.getScript<BuffaloController>()->enabled());
    EXPECT_FALSE(buffalo.getScript<BuffaloHeadAttack>()->enabled());
    ASSERT_FALSE(buffalo.children().empty());
    const SceneObject* gfx = buffalo.children().front();
    EXPECT_NE(gfx->getScript<BuffaloAttack>(), nullptr) << "the graphics carry the horns";
    EXPECT_NE(gfx->getPart<Animator>(), nullptr);
    EXPECT_NE(buffalo.getScriptInChildren<BuffaloDestroyBushes>(), nullptr);
}

TEST(BuffaloTemplate, LurksUntilTheAnimalComesCloseThenCharges) {
    Level level(-12.0f);
    SceneObject& buffalo = level.buffalo();
    frame(*level.world, 30);
    EXPECT_FLOAT_EQ(buffalo.position().x, 0.0f) << "too far to be seen in the dark";
    const Animator* anim = buffalo.children().front()->getPart<Animator>();
    ASSERT_NE(anim->controller(), nullptr) << "the controller file loads";
    EXPECT_EQ(anim->currentState(), "ShakeHead");

    level.player->setPosition({-6.0f, 0.4f, 0.0f});
    // About half a second: out of the dark and charging, not yet through the animal's place.
    frame(*level.world, 32);
    // The buffalo started at x 0, so this asks for more than 3 units of travel towards the player
    // at -6.
    EXPECT_LT(buffalo.position().x, -3.0f);
    EXPECT_TRUE(anim->currentState() == "Emerge" || anim->currentState() == "Charge")
        << anim->currentState();
}

TEST(BuffaloTemplate, ItsDeathAnimationEndsTheContactDamage) {
    Level level(-30.0f);
    SceneObject& buffalo = level.buffalo();
    // Taken before the kill: death detaches the graphics, so the buffalo's children would no
    // longer lead to them.
    SceneObject* gfx = buffalo.children().front();
    PlayerHealth* health = level.player->getScript<PlayerHealth>();
    frame(*level.world, 3);
    auto* enemy = buffalo.getScript<EnemyHealth>();
    for (int i = 0; i < enemy->initialHealth; ++i) {
        buffalo.getScript<BuffaloCharge>()->setEnabled(false);
        enemy->ReceiveDamage();
    }
    frame(*level.world, 5);
    ASSERT_EQ(gfx->parent(), nullptr) << "the body was left lying";
    EXPECT_EQ(gfx->getPart<Animator>()->currentState(), "Dead");

    // The player started 30 units away. Standing right at the body, it can keep its full health
    // only if contact no longer hurts.
    level.player->setPosition(gfx->position() + Vec3{0.0f, 0.4f, 0.0f});
    frame(*level.world, 10);
    EXPECT_EQ(health->health, 100);
}

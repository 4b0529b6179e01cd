/*
 * Places the wolf by its template name and checks that it arrives with its scripts and graphics
 * wired up, then lets it wait, hunt and die. Level puts the animal at a chosen distance, negative
 * being on the side the wolf looks to, and the tests step time and compare the animator's state
 * names.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/TemplateStage.hpp"
#include "tests/wolf/WolfRig.hpp"

namespace {
/// An animal standing `playerX` along the ground from where the wolf is placed.
struct Level : support::TemplateStage {
    explicit Level(float playerX) : TemplateStage({playerX, 0.4f}) {}
    SceneObject& wolf() { return place("Wolf"); }
    void seconds(float s) {
        // Adding 0.5 makes the cast round to the nearest frame, so 0.3 s gives 18 frames even if
        // the product lands just under 18.
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i)
            world->runFrame(wolf_rig::kFrame);
    }
};

Animator* graphicsAnimator(const SceneObject& wolf) {
    // Looks at the first child only, so the graphics must stay first in the template.
    return wolf.children().empty() ? nullptr : wolf.children().front()->getPart<Animator>();
}
}  // namespace

TEST(WolfTemplate, ComesWithThePursuitOnThePatrolOffAndItsGraphicsFirst) {
    Level level(-30.0f);
    SceneObject& wolf = level.wolf();
    ASSERT_NE(wolf.getScript<EnemyHealth>(), nullptr);
    ASSERT_NE(wolf.getScript<WolfMovement>(), nullptr);
    ASSERT_NE(wolf.getScript<WolfPatrol>(), nullptr);
    ASSERT_NE(wolf.getScript<WolfAttack>(), nullptr);
    ASSERT_NE(wolf.getScript<WolfBossMidHealth>(), nullptr);
    ASSERT_NE(wolf.getScript<WolfBossDefeated>(), nullptr);
    EXPECT_TRUE(wolf.getScript<WolfMovement>()->enabled());
    EXPECT_FALSE(wolf.getScript<WolfPatrol>()->enabled());
    EXPECT_GT(wolf.localScale().x, 0.0f) << "placed looking left";
    ASSERT_NE(graphicsAnimator(wolf), nullptr);
    level.seconds(1.0f);
    EXPECT_EQ(graphicsAnimator(wolf)->currentState(), "Idle");  // a waiting wolf stands
    EXPECT_EQ(wolf.position().x, 0.0f);
}

TEST(WolfTemplate, RunsAtTheAnimalItSeesAndBitesItAtItsJaws) {
    Level level(-6.0f);
    SceneObject& wolf = level.wolf();
    level.seconds(0.3f);
    EXPECT_LT(wolf.position().x, 0.0f);
    EXPECT_EQ(graphicsAnimator(wolf)->currentState(), "Run");
    level.seconds(2.0f);
    EXPECT_EQ(graphicsAnimator(wolf)->currentState(), "Bite");
    EXPECT_LT(level.health->health, 100);
}

TEST(WolfTemplate, ItsDeathPlaysTheDeadClip) {
    Level level(-30.0f);
    SceneObject& wolf = level.wolf();
    Animator* anim = graphicsAnimator(wolf);
    level.seconds(0.1f);
    // The loop below rereads the health instead of counting bites, so it suits any starting value,
    // but it ends only if ReceiveDamage keeps lowering it.
    EnemyHealth* health = wolf.getScript<EnemyHealth>();
    while (health->getCurrentHealth() > 0) health->ReceiveDamage();
    level.seconds(0.2f);
    EXPECT_EQ(anim->currentState(), "Dead");
}

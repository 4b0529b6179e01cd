#include <gtest/gtest.h>

#include <stdexcept>

#include "bosses/BossKinds.hpp"
#include "enemies/EnemyKinds.hpp"
#include "platform/animation/AnimationModule.hpp"
#include "platform/level/ProjectLoader.hpp"
#include "platform/level/TemplateLibrary.hpp"
#include "platform/physics/PhysicsReaders.hpp"
#include "platform/render/RenderPartReaders.hpp"
#include "tests/wolf/WolfRig.hpp"

namespace {
std::filesystem::path contentFolder() {
    return std::filesystem::path(TOLVAREN_SOURCE_DIR) / "content";
}

/// The level designer's view: the project's own settings and layers, the shipped template and
/// controller, and an animal standing `playerX` along the ground from where the wolf is placed.
struct Level {
    ProjectSettings project;
    std::unique_ptr<World> world;
    std::unique_ptr<TemplateLibrary> templates;
    SceneObject* player = nullptr;
    PlayerHealth* health = nullptr;

    explicit Level(float playerX) {
        devlog::setStderr(false);
        registerEnemyKinds();
        registerBossKinds();
        static const bool readers = [] {
            registerPhysicsPartReaders();
            registerRenderPartReaders();
            return true;
        }();
        (void)readers;
        FaultList faults;
        project = loadProjectSettings(contentFolder() / "project.json", faults);
        EXPECT_TRUE(faults.empty()) << faults.front();
        world = std::make_unique<World>(project.worldOptions());
        world->addModule(std::make_unique<Physics>(project));
        world->addModule(std::make_unique<AnimationModule>(contentFolder()));
        templates = std::make_unique<TemplateLibrary>(contentFolder() / "templates", &project);
        World::Construction batch(*world);
        player = &world->createObject("Player");
        player->setTag("Player");
        player->setLayer(project.layerNumber("Player"));
        player->setLocalPosition({playerX, 0.4f});
        player->addPart<Rigidbody>(BodyType::Kinematic);
        player->addPart<BoxCollider>()->setSize({0.8f, 0.8f});
        health = player->addScript<PlayerHealth>();
        health->maxHealth = 100;
    }
    ~Level() { devlog::setStderr(true); }

    SceneObject& wolf() {
        FaultList faults;
        const TemplateLibrary::Lookup found = templates->find("Wolf", faults);
        EXPECT_EQ(found.status, TemplateLibrary::Status::Found);
        for (const std::string& f : faults) ADD_FAILURE() << f;
        if (!found.found) throw std::runtime_error("no wolf template");
        return found.found->instantiate(*world, {0.0f, 0.0f}, 0.0f);
    }
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i)
            world->runFrame(wolf_rig::kFrame);
    }
};

Animator* graphicsAnimator(const SceneObject& wolf) {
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
    EnemyHealth* health = wolf.getScript<EnemyHealth>();
    while (health->getCurrentHealth() > 0) health->ReceiveDamage();
    level.seconds(0.2f);
    EXPECT_EQ(anim->currentState(), "Dead");
}

#include <gtest/gtest.h>

#include <filesystem>

#include "enemies/EnemyHealth.hpp"
#include "enemies/EnemyKinds.hpp"
#include "platform/cutscene/InteractionPartReaders.hpp"
#include "platform/level/LevelContent.hpp"
#include "platform/physics/PhysicsReaders.hpp"
#include "platform/render/RenderPartReaders.hpp"
#include "player/PlayerKinds.hpp"
#include "tests/hunters/HunterRig.hpp"

using player_rig::Rig;

namespace {
/// The hunter template of the content folder dropped beside the animal of the player tests.
class HunterTemplate : public testing::Test {
  protected:
    void SetUp() override {
        registerPlayerKinds();
        registerEnemyKinds();
        registerPhysicsPartReaders();
        registerRenderPartReaders();
        // The spear sounds as it is thrown.
        registerInteractionPartReaders(std::string(TOLVAREN_SOURCE_DIR) + "/content");
        FaultList faults;
        content =
            LevelContent::open(std::filesystem::path(TOLVAREN_SOURCE_DIR) / "content", faults);
        ASSERT_TRUE(faults.empty()) << faults.front();
        rig.settle();
        hunter_rig::placePlayer(rig, 0.0f);
        const TemplateLibrary::Lookup found = content->templates().find("Hunter", faults);
        ASSERT_TRUE(found.found) << (faults.empty() ? "no template" : faults.front());
        found.found->instantiate(rig.world, {12.0f, 0.0f, 0.0f}, 0.0f);
        hunter = rig.world.find("Hunter");
        ASSERT_NE(hunter, nullptr);
        movement = hunter->getScript<EnemyMovement>();
        strike = hunter->getScript<HunterShortAttack>();
        health = hunter->getScript<EnemyHealth>();
        ASSERT_NE(movement, nullptr);
        ASSERT_NE(strike, nullptr);
        ASSERT_NE(health, nullptr);
    }

    std::shared_ptr<LevelContent> content;
    Rig rig;
    SceneObject* hunter = nullptr;
    EnemyMovement* movement = nullptr;
    HunterShortAttack* strike = nullptr;
    EnemyHealth* health = nullptr;
};
}  // namespace

// Patrol to the marker nearer the animal, see it there, throw real spears at it, then strike
// it when it comes close; three bites end all of it.
TEST_F(HunterTemplate, PatrolsSeesThrowsStrikesAndDies) {
    devlog::Capture log;
    rig.seconds(1.0f);
    EXPECT_GT(log.count("is patroling"), 0);
    EXPECT_FALSE(movement->chasing());
    EXPECT_LT(hunter->position().x, 12.0f);  // off toward Patrol Point A at 8

    bool threw = false;
    for (int i = 0; i < 6 * 60 && !threw; ++i) {
        rig.frames();
        threw = !hunter_rig::spears(rig.world).empty();
    }
    ASSERT_TRUE(threw);
    EXPECT_TRUE(movement->chasing());
    EXPECT_TRUE(rig.world.find("Launch Point")->activeSelf());

    const int beforeStrike = rig.health->health;
    rig.player->setPosition({hunter->position().x - 0.9f, rig.player->position().y, 0.0f});
    rig.seconds(2.0f);
    EXPECT_TRUE(strike->enabled());
    EXPECT_LE(rig.health->health, beforeStrike - 20);

    for (int bite = 0; bite < 3; ++bite) {
        health->ReceiveDamage();
        rig.seconds(0.05f);
        health->activateEnemyBack();
    }
    EXPECT_FALSE(movement->enabled());
    EXPECT_FALSE(strike->enabled());
    EXPECT_TRUE(strike->dead());
    EXPECT_FALSE(rig.world.find("Launch Point")->activeSelf());
    rig.seconds(1.3f);
    EXPECT_EQ(rig.world.find("Hunter"), nullptr);
    EXPECT_NE(rig.world.find("GFX"), nullptr);  // the body stays where it fell
}

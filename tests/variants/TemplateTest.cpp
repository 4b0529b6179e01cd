/*
 * Runs the hunter encounters as the content folder defines them, instead of hunters assembled in
 * code, so a template and the scripts it carries are tested together. Setup registers the kinds
 * and part readers, opens the content and settles the animal at x = 0. A test then places one
 * template to its right, moves the animal or holds a key, advances time and reads the outcome from
 * the scripts and the world.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "enemies/ActivateHunterWithCub.hpp"
#include "enemies/BushHidingHunter.hpp"
#include "enemies/EnemyKinds.hpp"
#include "enemies/HunterWithCub.hpp"
#include "platform/cutscene/InteractionPartReaders.hpp"
#include "platform/level/LevelContent.hpp"
#include "platform/physics/PhysicsReaders.hpp"
#include "platform/render/RenderPartReaders.hpp"
#include "player/PlayerKinds.hpp"
#include "tests/variants/VariantRig.hpp"

using variant_rig::Rig;

namespace {
/// The encounter templates of the content folder, dropped right of the settled animal at 0.
class EncounterTemplate : public testing::Test {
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
        // A fatal failure in SetUp makes the test framework skip the test body, so nothing runs on
        // content that failed to load. The message is built only on failure, so front() is never
        // called on an empty list.
        ASSERT_TRUE(faults.empty()) << faults.front();
        variant_rig::animate(rig);
        rig.settle();
        variant_rig::placePlayer(rig, 0.0f);
    }

    SceneObject& place(const std::string& name, float x) {
        FaultList faults;
        const TemplateLibrary::Lookup found = content->templates().find(name, faults);
        EXPECT_TRUE(faults.empty()) << faults.front();
        // The function returns a reference, which rules out a fatal ASSERT here. Throwing ends the
        // test before the null lookup result is dereferenced.
        if (found.found == nullptr) throw std::runtime_error("no template " + name);
        return *found.found->instantiate(rig.world, {x, 0.0f, 0.0f}, 0.0f);
    }

    // Declared before the rig, so it is destroyed after it: the world and its instantiated objects
    // go while the content is still held.
    std::shared_ptr<LevelContent> content;
    Rig rig;
};
}  // namespace

// Seen from just beyond its throwing distance, the risen hunter closes in, then throws.
TEST_F(EncounterTemplate, CrouchingHunterRisesAndHunts) {
    SceneObject& hunter = place("HunterCrouch", 8.5f);
    rig.seconds(1.25f);
    // At 1.25 s the hunter has neither moved nor opened its launch point. One second later both
    // have changed, which brackets the rise between the two checks.
    EXPECT_FLOAT_EQ(hunter.position().x, 8.5f);
    EXPECT_FALSE(rig.world.find("Launch Point")->activeSelf());
    rig.seconds(1.0f);
    EXPECT_LT(hunter.position().x, 8.5f);
    EXPECT_TRUE(rig.world.find("Launch Point")->activeSelf());
}

TEST_F(EncounterTemplate, HunterWithCubWakesWhenItSeesTheAnimal) {
    SceneObject& hunter = place("HunterWithCub", 12.0f);
    auto* brain = hunter.getScript<HunterController>();
    ASSERT_NE(brain, nullptr);
    rig.seconds(1.0f);
    EXPECT_FALSE(brain->enabled());
    EXPECT_FLOAT_EQ(hunter.position().x, 12.0f);

    // The gap shrinks from 12 units, where a full second woke nothing, to 12 - 5 = 7.
    variant_rig::placePlayer(rig, 5.0f);
    rig.seconds(1.0f);
    EXPECT_TRUE(brain->enabled());
    EXPECT_FALSE(hunter.getScript<HunterWithCub>()->enabled());
}

// Walked into, the wall slows time and stops the animal; two bites open it at normal speed.
TEST_F(EncounterTemplate, WallEncounterSlowsBlocksAndOpens) {
    SceneObject& encounter = place("ActivateHunterWithCub", 10.0f);
    SceneObject* hunter = rig.world.find("Hunter");
    ASSERT_NE(hunter, nullptr);
    rig.key("D", true);
    rig.seconds(5.0f);
    EXPECT_FLOAT_EQ(rig.world.timeScale(), 0.4f);
    EXPECT_LT(rig.player->position().x, 10.0f);
    EXPECT_GT(rig.player->position().x, 9.0f);

    auto* health = hunter->getScript<EnemyHealth>();
    // Bites are dealt straight to the health script, as the animal is held in front of the wall.
    // The pause after each leaves time for an untouchable spell to end, so the second one counts.
    for (int bite = 0; bite < 2; ++bite) {
        health->ReceiveDamage();
        rig.seconds(3.0f);
    }
    EXPECT_FLOAT_EQ(rig.world.timeScale(), 1.0f);
    EXPECT_FALSE(encounter.getScript<ActivateHunterWithCub>()->enabled());
    EXPECT_EQ(hunter->getScript<HunterShortAttack>()->damage, 50);
}

TEST_F(EncounterTemplate, BushReleasesItsHunterOnTheApproach) {
    SceneObject& bush = place("BushHidingHunter", 8.0f);
    rig.seconds(0.5f);
    // The lookup finds the hunter although it is inactive. The pointer is kept, so the later
    // checks prove that this same object is woken and detached from the bush, not replaced by a
    // new one.
    SceneObject* hunter = rig.world.find("Hunter");
    ASSERT_NE(hunter, nullptr);
    EXPECT_FALSE(hunter->activeSelf());

    variant_rig::placePlayer(rig, 6.0f);
    rig.frames(2);
    EXPECT_TRUE(hunter->activeSelf());
    EXPECT_EQ(hunter->parent(), nullptr);
    EXPECT_FALSE(bush.getScript<BushHidingHunter>()->enabled());
}

/*
 * Takes the wolf to its death with a real key press, so input, the animal's bite, the wolf's
 * health and the defeat are checked as one chain. Each test puts the animal behind the wolf, lets
 * it land, then presses the bite key. Only the hit points beforehand differ: with 1 left the bite
 * ends the fight, with 4 left the hunt goes on.
 */
#include <gtest/gtest.h>

#include "tests/wolf/WolfRig.hpp"

using wolf_rig::Layout;
using wolf_rig::Rig;

namespace {
/// The animal on the ground left of a wolf that looks right: the wolf's back faces the animal,
/// and the animal's bite (facing right) reaches it.
void animalBehindTheWolf(Rig& r) {
    // The ground circle is centred 0.4 below the animal with radius 0.1, so it covers 0.3 to 0.5
    // below the animal's origin.
    SceneObject& check = r.world.createObject("GroundCheck", r.player);
    check.setLocalPosition({0.0f, -0.4f});
    wolf_rig::setField(*r.movement, "groundCheck", "GroundCheck");
    wolf_rig::setField(*r.movement, "groundCheckRadius", 0.1);
    wolf_rig::setField(*r.movement, "isGround", nlohmann::json::array({wolf_rig::kGround}));
    wolf_rig::setField(*r.playerBite, "rayLength", 1.5);
    wolf_rig::setField(*r.playerBite, "isEnemy", nlohmann::json::array({wolf_rig::kEnemyBack}));
    r.pursuit->Face({1.0f, 0.0f});
}

// Press and release are injected a frame apart, so one whole frame runs with the key down. The
// three frames after it let the bite take effect before anything is checked.
void biteKey(Rig& rig) {
    rig.input->inject(InputEvent::key("B", true));
    rig.frames();
    rig.input->inject(InputEvent::key("B", false));
    rig.frames(3);
}
}  // namespace

TEST(WolfLastBite, StopsTheWolfEndsItsBiteLoopAndStartsTheClosingCutscene) {
    Rig rig(Layout{.playerAt = {-1.8f, 0.0f}, .playerBody = BodyType::Dynamic},
            animalBehindTheWolf);
    rig.frames(20);
    // Stops here if the animal has not landed, so a landing problem is not mistaken for a failed
    // bite.
    ASSERT_TRUE(rig.movement->isGrounded());
    rig.biteWolf(3);  // 1 hit point left
    rig.frames(2);    // its untouchable spell (0 s) is over
    biteKey(rig);
    EXPECT_EQ(rig.wolfHealth->getCurrentHealth(), 0);
    EXPECT_FALSE(rig.wolfBite->getCanAttack());
    EXPECT_FALSE(rig.wolfBite->enabled());
    EXPECT_FALSE(rig.pursuit->enabled());
    EXPECT_FALSE(rig.patrol->enabled());
    EXPECT_TRUE(rig.cinematic->activeSelf());
    EXPECT_EQ(rig.playerBody->bodyType(), BodyType::Static);
}

TEST(WolfLastBite, AnEarlierBiteLeavesTheWolfHunting) {
    Rig rig(Layout{.playerAt = {-1.8f, 0.0f}, .playerBody = BodyType::Dynamic},
            animalBehindTheWolf);
    rig.frames(20);
    biteKey(rig);
    EXPECT_EQ(rig.wolfHealth->getCurrentHealth(), 3);
    EXPECT_TRUE(rig.wolfBite->getCanAttack());
    EXPECT_TRUE(rig.pursuit->enabled());
    EXPECT_FALSE(rig.cinematic->activeSelf());
}

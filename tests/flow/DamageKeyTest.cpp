/*
 * Checks that pressing D hurts the player's own health script by ten and freezes the body. A rig
 * builds ground and player in one batch, wires the script fields as level data would, and can
 * leave the health script out. Tests first run twenty frames so that the player settles and health
 * is filled, then send key input and read the health or the body type.
 */
#include <gtest/gtest.h>

#include "level/Test.hpp"
#include "player/CharacterController2D.hpp"
#include "player/PlayerHealth.hpp"
#include "player/PlayerMovement.hpp"
#include "tests/flow/FlowRig.hpp"

using flow_rig::Flow;
using flow_rig::setField;

namespace {
// A player standing on ground, with the movement, health and test scripts; `withHealth` false
// leaves the health script out.
struct Tester {
    Flow flow;
    SceneObject* player = nullptr;
    Rigidbody* body = nullptr;
    PlayerMovement* movement = nullptr;
    PlayerHealth* health = nullptr;

    explicit Tester(bool withHealth = true) {
        // Lives until the constructor ends, so the fields set at the bottom still fall within the
        // batch that creates the objects.
        World::Construction batch(flow.world);
        SceneObject& ground = flow.world.createObject("Ground");
        ground.setLayer(flow_rig::kGround);
        // With a height of 1 and its centre at -0.5, the ground's top lies at y 0. The player's
        // box bottom starts at 0.45 - 0.4 = 0.05, just above it, and the ground check at 0.45 -
        // 0.45 = 0, right on it.
        ground.setLocalPosition({0.0f, -0.5f});
        ground.addPart<BoxCollider>()->setSize({40.0f, 1.0f});

        player = &flow.world.createObject("Player");
        player->setTag("Player");
        player->setLayer(flow_rig::kPlayer);
        player->setLocalPosition({0.0f, 0.45f});
        body = player->addPart<Rigidbody>(BodyType::Dynamic);
        body->setFixedRotation(true);
        player->addPart<BoxCollider>()->setSize({0.8f, 0.8f});
        flow.world.createObject("GroundCheck", player).setLocalPosition({0.0f, -0.45f});

        movement = player->addScript<PlayerMovement>();
        auto* mover = player->addScript<CharacterController2D>();
        if (withHealth) health = player->addScript<PlayerHealth>();
        player->addScript<Test>();

        const nlohmann::json ground_layers = nlohmann::json::array({flow_rig::kGround});
        setField(*movement, "controller", nlohmann::json{{"object", "Player"}});
        setField(*movement, "groundCheck", "GroundCheck");
        setField(*movement, "groundCheckRadius", 0.2);
        setField(*movement, "isGround", ground_layers);
        setField(*mover, "m_WhatIsGround", ground_layers);
        setField(*mover, "m_GroundCheck", "GroundCheck");
        // health is null when the rig was built without the script, so tests of that form must not
        // read it.
        if (health != nullptr) {
            setField(*health, "maxHealth", 100);
            setField(*health, "hurtTime", 0.5);
            setField(*health, "timeRegularDamage", 1000.0);  // no slow drain within a test
            setField(*health, "currentLevel", "Fixture");
        }
    }
};
}  // namespace

// The counts keep health above zero: four presses leave 100 - 40 = 60. Presses after the first
// must count too, although the body may already be frozen.
class PressingD : public testing::TestWithParam<int> {};

TEST_P(PressingD, DealsTenDamagePerPress) {
    Tester t;
    t.flow.frames(20);
    ASSERT_EQ(t.health->health, 100);
    for (int press = 0; press < GetParam(); ++press) t.flow.tapKey("D");
    EXPECT_EQ(t.health->health, 100 - 10 * GetParam());
}

INSTANTIATE_TEST_SUITE_P(Presses, PressingD, testing::Values(1, 2, 4));

TEST(Test, TheHitIsInescapableTheAnimalFreezesOnTheGround) {
    Tester t;
    t.flow.frames(20);
    ASSERT_TRUE(t.movement->enabled());
    t.flow.tapKey("D");
    t.flow.frames(3);
    EXPECT_EQ(t.body->bodyType(), BodyType::Static);
}

TEST(Test, HoldingDHitsOnlyOnTheFrameItGoesDown) {
    Tester t;
    t.flow.frames(20);
    // The key goes down and is never released, so thirty frames with D held must still cost just
    // one hit of ten.
    t.flow.input->inject(InputEvent::key("D", true));
    t.flow.frames(30);
    EXPECT_EQ(t.health->health, 90);
}

// The player has no health script here, but another object does. The key press must neither reach
// that one nor freeze the player, whose body stays dynamic.
TEST(Test, OnlyTheHealthOfItsOwnObjectIsHit) {
    Tester t(false);
    PlayerHealth* elsewhere = t.flow.world.createObject("Other").addScript<PlayerHealth>();
    setField(*elsewhere, "maxHealth", 100);
    t.flow.frames(20);
    t.flow.tapKey("D");
    EXPECT_EQ(elsewhere->health, 100);
    EXPECT_EQ(t.body->bodyType(), BodyType::Dynamic);
}

#pragma once
// The enemy scene with the animal added: its body, colliders, animation, "GroundCheck" and
// "Mouth" children and the scripts the bite works with (movement, health, hiding, the bite).

#include <cmath>
#include <string>

#include "player/Attack.hpp"
#include "player/CharacterController2D.hpp"
#include "player/HideBush.hpp"
#include "player/PlayerHealth.hpp"
#include "player/PlayerMovement.hpp"
#include "tests/enemies_health/EnemyRig.hpp"

namespace bite_rig {
using enemy_rig::Enemy;
using enemy_rig::kEnemy;
using enemy_rig::kGround;
using enemy_rig::kPlayer;

// Facing, as the animal's turns set it.
constexpr float kFacingRight = 0.9f;
constexpr float kFacingLeft = -0.9f;
// The bite's reach in these scenes, metres.
constexpr float kReach = 1.0f;
// Where the animal stands to bite the enemy at x = 0 (its back spans x 0.3 .. 0.6) from behind,
// or to face its front (its body spans x -0.3 .. 0.3).
constexpr float kBehindX = 1.3f;
constexpr float kFrontX = -1.3f;

struct BiteScene : enemy_rig::Scene {
    SceneObject* player = nullptr;
    SceneObject* mouth = nullptr;
    Animator* animator = nullptr;
    PlayerMovement* movement = nullptr;
    HideBush* hideBush = nullptr;
    Attack* attack = nullptr;

    /// `level` is the scene name the player's health compares: outside "Level 3" it switches
    /// movement back on every frame.
    explicit BiteScene(const std::function<void(BiteScene&)>& configure = {},
                       const std::string& level = "Level 3") {
        World::Construction batch(world);
        buildPlayer(level);
        if (configure) configure(*this);
    }

    /// Puts the animal on the ground at `x`, facing by the sign of `facing`, still.
    void standAt(float x, float facing) {
        player->setPosition({x, 0.5f, 0.0f});
        player->setLocalScale({facing, std::fabs(facing), 1.0f});
        player->getPart<Rigidbody>()->setVelocity({0.0f, 0.0f});
        frames(10);
    }
    [[nodiscard]] int bloodCount() const {
        int count = 0;
        for (const SceneObject* o : world.allObjects()) count += o->name() == "Blood" ? 1 : 0;
        return count;
    }
    [[nodiscard]] bool bitAnimationPlayed() const { return animator->currentState() == "Biting"; }
    /// The level events fired so far ("onBite" ...), noise of the journalling object left out.
    [[nodiscard]] std::vector<std::string> events() const {
        std::vector<std::string> fired;
        for (const std::string& entry : journal.entries)
            if (entry.rfind("event:say ", 0) == 0) fired.push_back(entry.substr(10));
        return fired;
    }

  private:
    void buildPlayer(const std::string& level) {
        player = &world.createObject("Player");
        player->setTag("Player");
        player->setLayer(kPlayer);
        player->setLocalPosition({8.0f, 0.6f});
        player->setLocalScale({kFacingRight, kFacingRight, 1.0f});
        auto* body = player->addPart<Rigidbody>(BodyType::Dynamic);
        body->setFixedRotation(true);
        auto* box = player->addPart<BoxCollider>();
        box->setSize({0.8f, 0.4f});
        box->setOffset({0.0f, 0.1f});
        auto* circle = player->addPart<CircleCollider>();
        circle->setRadius(0.3f);
        circle->setOffset({0.0f, -0.2f});
        animator = player->addPart<Animator>();
        animator->setController(enemy_rig::controller());
        world.createObject("GroundCheck", player).setLocalPosition({0.0f, -0.5f});
        mouth = &world.createObject("Mouth", player);
        mouth->setLocalPosition({0.5f, 0.1f});

        movement = player->addScript<PlayerMovement>();
        auto* mover = player->addScript<CharacterController2D>();
        auto* health = player->addScript<PlayerHealth>();
        hideBush = player->addScript<HideBush>();
        attack = player->addScript<Attack>();

        set(*movement, "controller", {{"object", "Player"}});
        set(*movement, "groundCheck", "GroundCheck");
        set(*movement, "groundCheckRadius", 0.2);
        set(*movement, "isGround", nlohmann::json::array({kGround}));
        set(*mover, "m_WhatIsGround", nlohmann::json::array({kGround}));
        set(*mover, "m_GroundCheck", "GroundCheck");
        set(*health, "maxHealth", 100);
        set(*health, "timeRegularDamage", 1000.0);
        set(*health, "currentLevel", level);
        set(*attack, "rayLength", kReach);
        set(*attack, "isEnemy", nlohmann::json::array({kEnemy}));
        set(*attack, "BloodEffect", "Blood");
        set(*attack, "onBite", say("onBite"));
    }
};
}  // namespace bite_rig

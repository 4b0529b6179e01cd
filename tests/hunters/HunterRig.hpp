#pragma once
// Hunters around the complete animal of the player tests: a hunter object as a level would hold
// it (graphics first, sight, strike point, launch point with its thrower, aim marker), built in
// code, its brains' and attacks' fields set by name through reflection, and a spear template
// made in code.

#include <gtest/gtest.h>

#include <string>

#include "enemies/EnemyMovement.hpp"
#include "enemies/HunterController.hpp"
#include "enemies/HunterLongAttack.hpp"
#include "enemies/HunterShortAttack.hpp"
#include "enemies/Spear.hpp"
#include "platform/Template.hpp"
#include "tests/player/PlayerRig.hpp"

namespace hunter_rig {
using player_rig::Rig;
using player_rig::setField;
constexpr int kEnemy = 11;
constexpr int kHidingPlayer = 14;
constexpr int kSpear = 15;

/// A spear as its level template holds it: tag "Spear", a dynamic body, a box and the script.
class SpearTemplate final : public Template {
  public:
    int damage = 7;
    float gravityScale = 1.0f;

    SceneObject* instantiate(World& world, Vec3 position, float rotation,
                             SceneObject* parent) const override {
        World::Construction batch(world);
        SceneObject& spear = world.createObject("Spear", parent);
        spear.setTag("Spear");
        spear.setLayer(kSpear);
        spear.setPosition(position);
        spear.setRotation(rotation);
        spear.addPart<Rigidbody>(BodyType::Dynamic)->setGravityScale(gravityScale);
        spear.addPart<BoxCollider>()->setSize({0.8f, 0.1f});
        setField(*spear.addScript<Spear>(), "damage", damage);
        return &spear;
    }
    [[nodiscard]] const std::string& name() const override { return name_; }

  private:
    std::string name_ = "Spear";
};

/// Which brain drives the hunter; None leaves its attacks to the test.
enum class Brain { None, Patrol, Stealth };

/// One hunter. Objects are named "<name>", "<name> GFX", "<name> Sight", "<name> Strike",
/// "<name> Launch", "<name> Aim"; patrol markers "<name> A" and "<name> B" stand at ±4 around
/// the start.
struct Hunter {
    SceneObject* root = nullptr;
    SceneObject* gfx = nullptr;
    SceneObject* sight = nullptr;
    SceneObject* launch = nullptr;
    SceneObject* aim = nullptr;
    SceneObject* markerA = nullptr;
    SceneObject* markerB = nullptr;
    Animator* anim = nullptr;
    EnemyMovement* movement = nullptr;
    HunterController* controller = nullptr;
    HunterShortAttack* strike = nullptr;
    HunterLongAttack* thrower = nullptr;

    [[nodiscard]] float x() const { return root->position().x; }
    [[nodiscard]] float facing() const { return root->localScale().x; }
    [[nodiscard]] bool moving() const { return anim->getBool("Moving"); }
    [[nodiscard]] bool throwing() const { return anim->getBool("LongAttacking"); }
    [[nodiscard]] bool striking() const { return strike->enabled(); }
};

/// Builds a hunter facing left at `at`; call inside the rig's construction batch.
inline Hunter addHunter(Rig& r, Brain brain, Vec2 at, const std::string& name = "Hunter") {
    World& w = r.world;
    Hunter h;
    h.root = &w.createObject(name);
    h.root->setLayer(kEnemy);
    h.root->setLocalPosition(at);
    h.root->addPart<Rigidbody>(BodyType::Kinematic);
    auto* body = h.root->addPart<BoxCollider>();
    body->setSize({0.8f, 1.8f});
    body->setOffset({0.0f, 0.9f});
    body->setTrigger(true);
    h.gfx = &w.createObject(name + " GFX", h.root);
    h.anim = h.gfx->addPart<Animator>();
    h.sight = &w.createObject(name + " Sight", h.root);
    h.sight->setLocalPosition({0.0f, 0.4f});
    SceneObject& strikePoint = w.createObject(name + " Strike", h.root);
    strikePoint.setLocalPosition({-0.6f, 0.4f});
    h.launch = &w.createObject(name + " Launch", h.root);
    h.launch->setLocalPosition({-0.4f, 1.4f});
    h.launch->setActive(false);
    h.aim = &w.createObject(name + " Aim", h.root);
    h.aim->setLocalPosition({-3.0f, 2.4f});
    h.markerA = &w.createObject(name + " A");
    h.markerA->setLocalPosition({at.x - 4.0f, at.y});
    h.markerB = &w.createObject(name + " B");
    h.markerB->setLocalPosition({at.x + 4.0f, at.y});

    h.strike = h.root->addScript<HunterShortAttack>();
    setField(*h.strike, "attackPoint", name + " Strike");
    setField(*h.strike, "attackRange", 0.6);
    setField(*h.strike, "isPlayer", nlohmann::json::array({player_rig::kPlayer}));
    setField(*h.strike, "launchForce", nlohmann::json::array({-4, 6}));
    setField(*h.strike, "attackRate", 0.5);
    setField(*h.strike, "damage", 10);
    h.thrower = h.launch->addScript<HunterLongAttack>();
    setField(*h.thrower, "launchForce", 1.5);
    setField(*h.thrower, "launchRate", 1.0);
    setField(*h.thrower, "aims", nlohmann::json::array({name + " Aim"}));

    const nlohmann::json playerLayers = nlohmann::json::array({player_rig::kPlayer});
    if (brain == Brain::Patrol) {
        h.movement = h.root->addScript<EnemyMovement>();
        setField(*h.movement, "chaseSpeed", 3.0);
        setField(*h.movement, "patrolSpeed", 1.5);
        setField(*h.movement, "longAttackDistance", 6.0);
        setField(*h.movement, "shortAttackDistance", 2.0);
        setField(*h.movement, "launchPoint", name + " Launch");
        setField(*h.movement, "patrolPoints", nlohmann::json::array({name + " A", name + " B"}));
        setField(*h.movement, "sight", name + " Sight");
        setField(*h.movement, "sightDistance", 12.0);
        setField(*h.movement, "isPlayer", playerLayers);
    } else if (brain == Brain::Stealth) {
        h.controller = h.root->addScript<HunterController>();
        setField(*h.controller, "longAttackDistance", 6.0);
        setField(*h.controller, "chaseSpeed", 3.0);
        setField(*h.controller, "shortAttackDistance", 2.0);
        setField(*h.controller, "sightDistance", 12.0);
        setField(*h.controller, "launchPoint", name + " Launch");
        setField(*h.controller, "sight1", name + " Sight");
        setField(*h.controller, "isPlayer", playerLayers);
        setField(*h.controller, "isHidingCol", nlohmann::json::array({kHidingPlayer}));
    }
    return h;
}

/// Builds a hunter into a running scene (after the player has settled), with `configure` run
/// before any of its creation steps.
inline Hunter spawnHunter(Rig& r, Brain brain, Vec2 at,
                          const std::function<void(Hunter&)>& configure = {}) {
    World::Construction batch(r.world);
    Hunter h = addHunter(r, brain, at);
    if (configure) configure(h);
    return h;
}

/// Puts the settled player exactly on x = `x`, still, so distances to it are exact.
inline void placePlayer(Rig& r, float x) {
    r.player->setPosition({x, r.player->position().y, 0.0f});
    r.body->setVelocity({0.0f, 0.0f});
}

/// Every live spear of the scene.
inline std::vector<SceneObject*> spears(const World& world) {
    return world.findAllWithTag("Spear");
}

/// A bush beside the player's start, on the layer the player's hiding looks for.
inline void addBush(Rig& r, float x) {
    r.addBox("Bush", {x, 0.5f}, {1.0f, 1.0f}, player_rig::kBush, true);
}
}  // namespace hunter_rig

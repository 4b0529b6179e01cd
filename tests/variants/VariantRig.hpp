#pragma once
// Scripted hunter encounters around the complete animal of the player tests: a hunter as a level
// holds it (graphics with the shipped hunter animator first, sight, strike point, launch point
// with its thrower, aim marker), built in code with its fields set by name through reflection,
// plus the content folder's animation module so the animator really plays.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "enemies/EnemyHealth.hpp"
#include "enemies/HunterController.hpp"
#include "enemies/HunterLongAttack.hpp"
#include "enemies/HunterShortAttack.hpp"
#include "platform/Template.hpp"
#include "platform/animation/AnimationModule.hpp"
#include "tests/player/PlayerRig.hpp"

namespace variant_rig {
using player_rig::Rig;
using player_rig::setField;
constexpr int kEnemy = 11;

/// A bare object tagged "Spear": enough to count the throws.
class CountedSpear final : public Template {
  public:
    SceneObject* instantiate(World& world, Vec3 position, float rotation,
                             SceneObject* parent) const override {
        SceneObject& spear = world.createObject("Spear", parent);
        spear.setTag("Spear");
        spear.setPosition(position);
        spear.setRotation(rotation);
        return &spear;
    }
    [[nodiscard]] const std::string& name() const override { return name_; }

  private:
    std::string name_ = "Spear";
};

/// Which of the standard hunter scripts the hunter carries.
struct Parts {
    bool brain = true;
    bool health = true;
    bool thrower = true;
};

/// One hunter. Objects are named "<name>", "<name> GFX", "<name> Sight", "<name> Strike",
/// "<name> Launch", "<name> Aim".
struct Hunter {
    SceneObject* root = nullptr;
    SceneObject* launch = nullptr;
    SceneObject* sight = nullptr;
    SceneObject* strikePoint = nullptr;
    Animator* anim = nullptr;
    BoxCollider* body = nullptr;
    HunterController* controller = nullptr;
    EnemyHealth* health = nullptr;
    HunterShortAttack* strike = nullptr;
    HunterLongAttack* thrower = nullptr;

    [[nodiscard]] float x() const { return root->position().x; }
};

/// Adds the animation module that loads the shipped animators; call once per rig.
inline void animate(Rig& r) {
    r.world.addModule(
        std::make_unique<AnimationModule>(std::filesystem::path(TOLVAREN_SOURCE_DIR) / "content"));
}

/// Builds a hunter facing left at `at` (local to `parent`); call inside a construction batch.
inline Hunter addHunter(Rig& r, Vec2 at, const Parts& parts = {}, SceneObject* parent = nullptr,
                        const std::string& name = "Hunter") {
    World& w = r.world;
    Hunter h;
    h.root = &w.createObject(name, parent);
    h.root->setLayer(kEnemy);
    h.root->setLocalPosition(at);
    h.root->addPart<Rigidbody>(BodyType::Kinematic);
    h.body = h.root->addPart<BoxCollider>();
    h.body->setSize({0.8f, 1.8f});
    h.body->setOffset({0.0f, 0.9f});
    h.body->setTrigger(true);
    SceneObject& gfx = w.createObject(name + " GFX", h.root);
    h.anim = gfx.addPart<Animator>();
    h.anim->controllerPath = "animations/hunter.json";
    h.sight = &w.createObject(name + " Sight", h.root);
    h.sight->setLocalPosition({0.0f, 0.4f});
    h.strikePoint = &w.createObject(name + " Strike", h.root);
    h.strikePoint->setLocalPosition({-0.6f, 0.4f});
    h.launch = &w.createObject(name + " Launch", h.root);
    h.launch->setLocalPosition({-0.4f, 1.4f});
    h.launch->setActive(false);
    w.createObject(name + " Aim", h.root).setLocalPosition({-3.0f, 2.4f});

    const nlohmann::json playerLayers = nlohmann::json::array({player_rig::kPlayer});
    h.strike = h.root->addScript<HunterShortAttack>();
    setField(*h.strike, "attackPoint", name + " Strike");
    setField(*h.strike, "attackRange", 0.6);
    setField(*h.strike, "isPlayer", playerLayers);
    setField(*h.strike, "attackRate", 0.5);
    setField(*h.strike, "damage", 10);
    if (parts.health) {
        h.health = h.root->addScript<EnemyHealth>();
        setField(*h.health, "initialHealth", 3);
        setField(*h.health, "timeNotDamaging", 0.2);
    }
    if (parts.thrower) {
        h.thrower = h.launch->addScript<HunterLongAttack>();
        h.thrower->Spear = std::make_shared<CountedSpear>();
        setField(*h.thrower, "launchForce", 1.5);
        setField(*h.thrower, "launchRate", 1.0);
        setField(*h.thrower, "aims", nlohmann::json::array({name + " Aim"}));
    }
    if (parts.brain) {
        h.controller = h.root->addScript<HunterController>();
        setField(*h.controller, "longAttackDistance", 6.0);
        setField(*h.controller, "chaseSpeed", 3.0);
        setField(*h.controller, "shortAttackDistance", 2.0);
        setField(*h.controller, "sightDistance", 12.0);
        setField(*h.controller, "launchPoint", name + " Launch");
        setField(*h.controller, "sight1", name + " Sight");
        setField(*h.controller, "isPlayer", playerLayers);
    }
    return h;
}

/// Puts the settled player exactly on x = `x`, still.
inline void placePlayer(Rig& r, float x) {
    r.player->setPosition({x, r.player->position().y, 0.0f});
    r.body->setVelocity({0.0f, 0.0f});
}

inline std::size_t spearCount(const World& world) {
    return world.findAllWithTag("Spear").size();
}
}  // namespace variant_rig

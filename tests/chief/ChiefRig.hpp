#pragma once
// Small scenes built in code for the chief fights: a player that can be placed anywhere, and
// either the watching chief (controller, spin, front strike and its health) or the simpler
// chief that turns late and clubs. Fields are set by name, through the reflection the level
// loader uses; the chief's animator has a controller that remembers which triggers were fired.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bosses/ActivateScriptsAfterTime.hpp"
#include "bosses/Chief.hpp"
#include "bosses/ChiefAboveSpin.hpp"
#include "bosses/ChiefController.hpp"
#include "bosses/ChiefFrontAttack.hpp"
#include "enemies/EnemyHealth.hpp"
#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"
#include "platform/Log.hpp"
#include "platform/ProjectSettings.hpp"
#include "platform/animation/AnimatorController.hpp"
#include "player/PlayerHealth.hpp"
#include "tests/support/NameReader.hpp"

namespace chief_rig {
using nlohmann::json;

constexpr int kPlayerLayer = 9;
constexpr int kEnemyLayer = 11;
// One frame is one physics step at normal speed, so tests can speak in steps.
constexpr float kTick = 0.02f;

using support::NameReader;

using support::setField;

inline ProjectSettings settings() {
    ProjectSettings s;
    s.layers[kPlayerLayer] = "Player";
    s.layers[kEnemyLayer] = "Enemy";
    return s;
}

/// A controller with an idle state and one state per trigger, entered from any state: each
/// fired trigger leaves a visit that takeTriggers collects.
inline std::shared_ptr<const AnimatorController> triggerController(
    const std::vector<std::string>& triggers) {
    auto controller = std::make_shared<AnimatorController>();
    AnimState idle;
    idle.name = "Idle";
    controller->states.push_back(idle);
    for (const std::string& name : triggers) {
        controller->parameters.push_back({name, ParamType::Trigger, 0.0f});
        AnimState state;
        state.name = name;
        controller->states.push_back(state);
        AnimTransition fromAny;
        fromAny.to = static_cast<int>(controller->states.size()) - 1;
        fromAny.conditions.push_back({name, ConditionMode::Trigger, 0.0f});
        fromAny.canTransitionToSelf = true;
        controller->transitions.push_back(fromAny);
    }
    return controller;
}

/// The triggers fired since the last call, each once, in the controller's order; clears them.
inline std::vector<std::string> takeTriggers(Animator& animator) {
    std::vector<std::string> fired;
    for (;;) {
        animator.advance(0.0f);
        if (animator.currentState() == "Idle") return fired;
        fired.push_back(animator.currentState());
        animator.play("Idle");
    }
}

inline bool fired(const std::vector<std::string>& triggers, const std::string& name) {
    return std::find(triggers.begin(), triggers.end(), name) != triggers.end();
}

/// The world, its modules and the player: a small box on the player layer, without gravity so
/// it stays wherever a test puts it.
struct Stage {
    ProjectSettings project = settings();
    World world{project.worldOptions()};
    Physics* physics = &world.addModule(std::make_unique<Physics>(project));
    Input* input = &world.addModule(std::make_unique<Input>());
    devlog::Capture log;

    SceneObject* player = nullptr;
    Rigidbody* playerBody = nullptr;
    PlayerHealth* playerHealth = nullptr;

    Stage() { devlog::setStderr(false); }
    ~Stage() { devlog::setStderr(true); }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    void addPlayer(Vec2 at) {
        player = &world.createObject("Player");
        player->setTag("Player");
        player->setLayer(kPlayerLayer);
        player->setLocalPosition(at);
        playerBody = player->addPart<Rigidbody>(BodyType::Dynamic);
        playerBody->setGravityScale(0.0f);
        playerBody->setFixedRotation(true);
        player->addPart<BoxCollider>()->setSize({0.5f, 0.5f});
        playerHealth = player->addScript<PlayerHealth>();
        setField(*playerHealth, "maxHealth", 100);
        setField(*playerHealth, "currentLevel", "Fixture");
    }

    SceneObject& addPoint(const std::string& name, SceneObject& parent, Vec2 local) {
        SceneObject& o = world.createObject(name, &parent);
        o.setLocalPosition(local);
        return o;
    }

    /// Puts the player somewhere else; its body stops so it stays there.
    void movePlayer(Vec2 to) {
        player->setPosition(to);
        playerBody->setVelocity({0.0f, 0.0f});
    }

    void tick(int count = 1) {
        for (int i = 0; i < count; ++i) world.runFrame(kTick);
    }
    [[nodiscard]] int kills() const { return log.count("instantDeath"); }
    [[nodiscard]] float now() const { return static_cast<float>(world.time().time); }
};

// Where the watching chief looks, for a chief at the origin facing left (scale 1.1): the world
// positions of its detector and kill points and the player positions that reach them.
constexpr Vec2 kJumpPoint{0.0f, 2.0f};    // child 0, local
constexpr Vec2 kFrontPoint{-1.2f, 0.8f};  // child 1, local
constexpr Vec2 kKillFront{-1.6f, 0.8f};   // local
constexpr Vec2 kKillMiddle{-0.8f, 0.8f};  // local
constexpr Vec2 kPlayerInFront{-1.32f, 0.88f};
constexpr Vec2 kPlayerAbove{0.0f, 2.2f};
constexpr Vec2 kPlayerFarLeft{-6.0f, 0.5f};
constexpr Vec2 kPlayerFarRight{6.0f, 0.5f};
constexpr float kStrikeSeconds = 0.5f;

/// The watching chief at the origin: controller, spin and front strike (both off, as level
/// data must leave them) and its health; children: jump point, front point, the two kill
/// points and its back.
struct Guard : Stage {
    SceneObject* chief = nullptr;
    Animator* animator = nullptr;
    EnemyHealth* health = nullptr;
    ChiefController* controller = nullptr;
    ChiefAboveSpin* spin = nullptr;
    ChiefFrontAttack* strike = nullptr;

    struct Options {
        int health = 20;
        Vec2 player = kPlayerFarLeft;
        bool withPlayer = true;
        bool withChildren = true;
        bool withHealth = true;
    };

    Guard() : Guard(Options{}) {}
    explicit Guard(const Options& o) {
        World::Construction batch(world);
        if (o.withPlayer) addPlayer(o.player);
        chief = &world.createObject("Chief");
        chief->setLayer(kEnemyLayer);
        chief->setLocalScale({1.1f, 1.1f, 1.0f});
        animator = chief->addPart<Animator>();
        animator->setController(triggerController({"SpinAbove", "FrontAttack", "Collapse"}));
        if (o.withChildren) {
            addPoint("Jump Detector", *chief, kJumpPoint);
            addPoint("Front Detector", *chief, kFrontPoint);
            addPoint("Kill Front", *chief, kKillFront);
            addPoint("Kill Middle", *chief, kKillMiddle);
            addPoint("Chief Back", *chief, {0.6f, 0.8f});
        }
        if (o.withHealth) {
            health = chief->addScript<EnemyHealth>();
            setField(*health, "initialHealth", o.health);
            setField(*health, "timeNotDamaging", 0.5);
            if (o.withChildren) setField(*health, "EnemyBack", "Chief Back");
        }
        controller = chief->addScript<ChiefController>();
        spin = chief->addScript<ChiefAboveSpin>(false);
        strike = chief->addScript<ChiefFrontAttack>(false);
        setField(*controller, "DetectionRadius", 0.4);
        setField(*controller, "playerLayer", json::array({kPlayerLayer}));
        setField(*strike, "AttackDuration", kStrikeSeconds);
        setField(*strike, "DetectionRadius", 0.3);
        setField(*strike, "PlayerLayer", json::array({kPlayerLayer}));
        if (o.withChildren) {
            setField(*strike, "detectFront", "Kill Front");
            setField(*strike, "detectMiddle", "Kill Middle");
        }
    }

    std::vector<std::string> triggers() { return takeTriggers(*animator); }
    [[nodiscard]] float facing() const { return chief->localScale().x; }
    /// Ticks until the front strike is switched on (at most a second); false if it never is.
    bool untilStrike() {
        for (int i = 0; i < 50 && !strike->enabled(); ++i) tick();
        return strike->enabled();
    }
};

constexpr Vec2 kStrikePoint{-1.0f, 0.5f};  // local to the simple chief
constexpr Vec2 kPlayerInReach{-1.0f, 0.5f};

/// The simpler chief at the origin facing left (scale 1), its strike point as its only child,
/// and the script that holds it back.
struct Brute : Stage {
    SceneObject* chief = nullptr;
    Animator* animator = nullptr;
    Chief* brute = nullptr;

    explicit Brute(Vec2 playerAt = kPlayerFarLeft, float turnAroundDelay = 0.5f) {
        World::Construction batch(world);
        addPlayer(playerAt);
        chief = &world.createObject("Chief");
        chief->setLayer(kEnemyLayer);
        animator = chief->addPart<Animator>();
        animator->setController(triggerController({"Attack"}));
        addPoint("Strike Point", *chief, kStrikePoint);
        brute = chief->addScript<Chief>();
        setField(*brute, "attackDetection", "Strike Point");
        setField(*brute, "radius", 0.5);
        setField(*brute, "isPlayer", json::array({kPlayerLayer}));
        setField(*brute, "damage", 3);
        setField(*brute, "launchForceX", 5);
        setField(*brute, "launchForce", json::array({7, 4}));
        setField(*brute, "turnAroundDelay", turnAroundDelay);
    }

    std::vector<std::string> triggers() { return takeTriggers(*animator); }
    [[nodiscard]] float facing() const { return chief->localScale().x; }
};
}  // namespace chief_rig

#pragma once
// A small night plain built in code: ground, the animal (health, bush hiding, movement) and a
// complete buffalo with its five scripts, its enemy health, its back, a contact area and
// trampling hooves. Tests set authored fields by name, through the reflection the level loader
// uses; the flattened bush comes from the real template library.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bosses/BuffaloAttack.hpp"
#include "bosses/BuffaloCharge.hpp"
#include "bosses/BuffaloController.hpp"
#include "bosses/BuffaloDestroyBushes.hpp"
#include "bosses/BuffaloHeadAttack.hpp"
#include "enemies/EnemyHealth.hpp"
#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"
#include "platform/Log.hpp"
#include "platform/ProjectSettings.hpp"
#include "platform/animation/AnimationModule.hpp"
#include "platform/level/TemplateLibrary.hpp"
#include "platform/physics/PhysicsReaders.hpp"
#include "platform/render/RenderPartReaders.hpp"
#include "player/HideBush.hpp"
#include "player/PlayerHealth.hpp"
#include "player/PlayerMovement.hpp"
#include "tests/support/NameReader.hpp"
#include "tests/support/Recorder.hpp"

namespace buffalo_scene {
constexpr int kGround = 8;
constexpr int kPlayer = 9;
constexpr int kEnemy = 11;
constexpr int kBush = 12;
constexpr int kEnemyBack = 17;

// Seconds of one headless frame.
constexpr float kFrame = 1.0f / 60.0f;
// Where the animal rests on the ground: its circle's bottom touches the ground's top at y = 0.
constexpr float kRestingY = 0.5f;

inline std::filesystem::path contentFolder() {
    return std::filesystem::path(TOLVAREN_SOURCE_DIR) / "content";
}

/// Counts the buffalo's animation cues: its controller plays a state with an event at its
/// start on each trigger, so every fired trigger reaches this script once.
class Cues : public Script {
  public:
    static constexpr std::string_view kindName = "BuffaloTestCues";
    static void describe(KindBuilder<Cues>& k) {
        k.method("Emerged", &Cues::Emerged).method("Butted", &Cues::Butted);
    }
    int emerged = 0;
    int butted = 0;
    void Emerged() { ++emerged; }
    void Butted() { ++butted; }
};

inline std::shared_ptr<const AnimatorController> buffaloController() {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"ShakeHead", ParamType::Bool, 0.0f},
                     {"Running", ParamType::Bool, 0.0f},
                     {"EmergeFromDark", ParamType::Trigger, 0.0f},
                     {"HeadAttack", ParamType::Trigger, 0.0f},
                     {"Dead", ParamType::Bool, 0.0f},
                     {"Die", ParamType::Trigger, 0.0f}};
    const auto cue = [](const std::string& name, const std::string& method) {
        AnimState s;
        s.name = name;
        s.loop = false;  // one cue per entry
        if (!method.empty()) s.events.push_back({0.0f, method, {}});
        return s;
    };
    c->states = {cue("Dark", ""), cue("Emerge", "Emerged"), cue("Butt", "Butted")};
    const auto onTrigger = [](int to, const std::string& trigger) {
        AnimTransition t;
        t.to = to;
        t.conditions.push_back({trigger, ConditionMode::Trigger, 0.0f});
        t.canTransitionToSelf = true;
        return t;
    };
    c->transitions = {onTrigger(1, "EmergeFromDark"), onTrigger(2, "HeadAttack")};
    return c;
}

/// The part readers the buffalo's and the bushes' templates use, registered once per run.
inline void registerTemplateParts() {
    static const bool registered = [] {
        registerPhysicsPartReaders();
        registerRenderPartReaders();
        return true;
    }();
    (void)registered;
}

inline ProjectSettings settings() {
    ProjectSettings s;
    s.layers[kGround] = "Ground";
    s.layers[kPlayer] = "Player";
    s.layers[kEnemy] = "Enemy";
    s.layers[kBush] = "Bush";
    s.layers[kEnemyBack] = "EnemyBack";
    return s;
}

struct Scene {
    ProjectSettings project = settings();
    TemplateLibrary templates{contentFolder() / "templates", &project};
    World world{project.worldOptions()};
    Physics* physics = &world.addModule(std::make_unique<Physics>(project));
    Input* input = &world.addModule(std::make_unique<Input>());
    AnimationModule* animation = &world.addModule(std::make_unique<AnimationModule>(nullptr));

    SceneObject* player = nullptr;
    PlayerHealth* health = nullptr;
    HideBush* hideBush = nullptr;
    PlayerMovement* movement = nullptr;

    SceneObject* buffalo = nullptr;
    SceneObject* graphics = nullptr;
    EnemyHealth* enemyHealth = nullptr;
    BuffaloCharge* charge = nullptr;
    BuffaloController* controller = nullptr;
    BuffaloHeadAttack* headAttack = nullptr;
    BuffaloAttack* contact = nullptr;
    BuffaloDestroyBushes* hooves = nullptr;
    Animator* anim = nullptr;
    Cues* cues = nullptr;

    /// The buffalo stands at `buffaloAt` looking left, the animal rests at `playerX`.
    /// `configure` runs inside the construction batch, before any creation step.
    explicit Scene(Vec2 buffaloAt = {20.0f, 0.0f}, float playerX = 10.0f,
                   const std::function<void(Scene&)>& configure = {}) {
        devlog::setStderr(false);
        registerTemplateParts();
        World::Construction batch(world);
        addBox("Ground", {20.0f, -0.5f}, {100.0f, 1.0f}, kGround);
        buildPlayer(playerX);
        buildBuffalo(buffaloAt);
        if (configure) configure(*this);
    }
    ~Scene() { devlog::setStderr(true); }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void set(Script& script, const std::string& field, const nlohmann::json& value) {
        support::setField(script, field, value, [this](const std::string& name) -> TemplateRef {
            FaultList faults;
            return templates.find(name, faults).found;
        });
    }

    SceneObject& addBox(const std::string& name, Vec2 at, Vec2 size, int layer,
                        bool trigger = false) {
        SceneObject& o = world.createObject(name);
        o.setLayer(layer);
        o.setLocalPosition(at);
        auto* c = o.addPart<BoxCollider>();
        c->setSize(size);
        c->setTrigger(trigger);
        return o;
    }

    /// A bush as level 2 has them: a trigger area tagged "Bush" on the bush layer.
    SceneObject& addBush(const std::string& name, Vec2 at) {
        World::Construction inner(world);
        SceneObject& bush = addBox(name, at, {1.6f, 1.0f}, kBush, true);
        bush.setTag("Bush");
        return bush;
    }

    /// What the animal's bite does to a buffalo: its charge goes off, then one hit point.
    void bite() {
        charge->setEnabled(false);
        enemyHealth->ReceiveDamage();
    }

    void frames(int count = 1) { frame(world, count); }
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
    [[nodiscard]] float x() const { return buffalo->position().x; }
    [[nodiscard]] float facing() const { return buffalo->localScale().x; }
    /// Runs frames until the buffalo has turned `turns` times (at most `limit` frames).
    bool runUntilTurned(int turns = 1, int limit = 600) {
        float last = facing();
        for (int i = 0; i < limit && turns > 0; ++i) {
            frames();
            if (facing() != last) --turns;
            last = facing();
        }
        return turns == 0;
    }

  private:
    void buildPlayer(float playerX) {
        player = &world.createObject("Player");
        player->setTag("Player");
        player->setLayer(kPlayer);
        player->setLocalPosition({playerX, kRestingY});
        auto* body = player->addPart<Rigidbody>(BodyType::Dynamic);
        body->setFixedRotation(true);
        auto* box = player->addPart<BoxCollider>();
        box->setSize({0.8f, 0.4f});
        box->setOffset({0.0f, 0.1f});
        auto* circle = player->addPart<CircleCollider>();
        circle->setRadius(0.3f);
        circle->setOffset({0.0f, -0.2f});
        player->addPart<Animator>();
        movement = player->addScript<PlayerMovement>();
        health = player->addScript<PlayerHealth>();
        hideBush = player->addScript<HideBush>();
        set(*health, "maxHealth", 100);
        set(*health, "hurtTime", 0.2);
        set(*health, "launchTime", 1.0);
        // "Level 3" keeps the health script from switching movement back on every frame, so a
        // stun shows as movement switched off for its whole length.
        set(*health, "currentLevel", "Level 3");
        set(*hideBush, "isBush", nlohmann::json::array({kBush}));
        set(*hideBush, "detectionRadius", 1.0);
    }

    void buildBuffalo(Vec2 at) {
        buffalo = &world.createObject("Buffalo");
        buffalo->setLayer(kEnemy);
        buffalo->setLocalPosition(at);
        buffalo->addPart<Rigidbody>(BodyType::Kinematic);
        // The body is a trigger: the charge runs through the animal's place instead of
        // shoving it ahead.
        auto* body = buffalo->addPart<BoxCollider>();
        body->setSize({2.0f, 1.2f});
        body->setOffset({0.0f, 0.6f});
        body->setTrigger(true);

        graphics = &world.createObject("Graphics", buffalo);
        graphics->setLayer(kEnemy);
        anim = graphics->addPart<Animator>();
        anim->setController(buffaloController());
        auto* horns = graphics->addPart<BoxCollider>();
        horns->setSize({2.2f, 1.0f});
        horns->setOffset({0.0f, 0.5f});
        horns->setTrigger(true);
        contact = graphics->addScript<BuffaloAttack>();
        cues = graphics->addScript<Cues>();

        SceneObject& eye = world.createObject("Sight Point", buffalo);
        eye.setLocalPosition({-1.2f, 0.5f});
        SceneObject& back = world.createObject("Back", buffalo);
        back.setTag("EnemyBack");
        back.setLayer(kEnemyBack);
        back.setLocalPosition({0.7f, 1.1f});
        auto* backCol = back.addPart<BoxCollider>();
        backCol->setSize({0.6f, 0.3f});
        backCol->setTrigger(true);
        SceneObject& feet = world.createObject("Hooves", buffalo);
        feet.setLayer(kEnemy);
        auto* trample = feet.addPart<BoxCollider>();
        trample->setSize({2.4f, 0.6f});
        trample->setOffset({0.0f, 0.3f});
        trample->setTrigger(true);
        hooves = feet.addScript<BuffaloDestroyBushes>();

        enemyHealth = buffalo->addScript<EnemyHealth>();
        charge = buffalo->addScript<BuffaloCharge>();
        controller = buffalo->addScript<BuffaloController>();
        headAttack = buffalo->addScript<BuffaloHeadAttack>(false);
        configureBuffalo();
    }

    void configureBuffalo() {
        set(*enemyHealth, "initialHealth", 3);
        set(*enemyHealth, "timeNotDamaging", 0.5);
        set(*enemyHealth, "EnemyBack", "Back");
        set(*enemyHealth, "backCol", "Back");
        set(*enemyHealth, "mainCol", "Buffalo");
        set(*enemyHealth, "scripts",
            nlohmann::json::array(
                {nlohmann::json{{"object", "Buffalo"}, {"kind", "BuffaloCharge"}},
                 nlohmann::json{{"object", "Buffalo"}, {"kind", "BuffaloController"}}}));
        set(*charge, "startSightDistance", 12.0);
        set(*charge, "normalSightDistance", 30.0);
        set(*charge, "isPlayer", nlohmann::json::array({kPlayer}));
        set(*charge, "sightPoint", "Sight Point");
        set(*charge, "stopDistance", 0.5);
        set(*charge, "speed", 6.0);
        set(*charge, "offset", 3.0);
        set(*controller, "maxHealth", 3);
        set(*controller, "chargeAfterAttackDelay", 1.0);
        set(*headAttack, "attackDamage", 20);
        set(*headAttack, "launchStrength", nlohmann::json::array({4.0, 3.0}));
        set(*contact, "damage", 10);
        set(*hooves, "bushDestroyed", "BushFlattened");
    }
};
}  // namespace buffalo_scene

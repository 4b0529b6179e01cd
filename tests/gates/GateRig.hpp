#pragma once
// A small scene built in code around a real World (physics, input, animation, cutscenes and
// camera rigs): a floating player tagged "Player" with its movement script, enemies that die
// from real bites of EnemyHealth, cutscene objects that play when switched on, and trigger
// areas. Fields are set by name, through the same reflection the level loader uses.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "enemies/EnemyHealth.hpp"
#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"
#include "platform/Log.hpp"
#include "platform/ProjectSettings.hpp"
#include "platform/animation/AnimationModule.hpp"
#include "platform/animation/AnimatorController.hpp"
#include "platform/camera/CameraModule.hpp"
#include "player/PlayerMovement.hpp"
#include "tests/support/NameReader.hpp"
#include "tests/support/Recorder.hpp"

namespace gate_rig {
constexpr int kPlayer = 9;
constexpr int kEnemy = 11;
// Seconds from a death to the enemy's removal, as the enemy health script waits.
constexpr float kRemovalSeconds = 1.2f;

using support::NameReader;

using support::setField;

/// A script reference naming its kind, as level data writes one.
inline nlohmann::json scriptRef(const std::string& object, const std::string& kind) {
    return {{"object", object}, {"kind", kind}};
}

inline std::shared_ptr<const AnimatorController> playerAnimations() {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Speed", ParamType::Float, 0.0f}, {"IsJumping", ParamType::Bool, 0.0f}};
    AnimState idle;
    idle.name = "Idle";
    c->states.push_back(idle);
    return c;
}

inline ProjectSettings settings() {
    ProjectSettings s;
    s.layers[kPlayer] = "Player";
    s.layers[10] = "Drum";
    s.layers[kEnemy] = "Enemy";
    return s;
}

struct Scene {
    ProjectSettings project = settings();
    Journal journal;  // outlives the world: teardown still records
    World world{project.worldOptions()};
    Physics* physics = &world.addModule(std::make_unique<Physics>(project));
    Input* input = &world.addModule(std::make_unique<Input>());
    AnimationModule* animation = &world.addModule(std::make_unique<AnimationModule>(nullptr));
    Cutscenes* cutscenes = &world.addModule(std::make_unique<Cutscenes>());
    CameraModule* cameras = &world.addModule(std::make_unique<CameraModule>());

    SceneObject* player = nullptr;
    Rigidbody* body = nullptr;
    Animator* animator = nullptr;
    PlayerMovement* movement = nullptr;

    /// `configure` runs inside the construction batch, before any creation step.
    explicit Scene(const std::function<void(Scene&)>& configure = {}, Vec2 playerAt = {0, 0}) {
        devlog::setStderr(false);
        World::Construction batch(world);
        buildPlayer(playerAt);
        if (configure) configure(*this);
    }
    ~Scene() { devlog::setStderr(true); }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// An enemy with one hit point: a single bite kills it, and its object goes 1.2 s later.
    EnemyHealth* addEnemy(const std::string& name, float x, bool isChief = false) {
        SceneObject& root = world.createObject(name);
        root.setLayer(kEnemy);
        root.setLocalPosition({x, 0.0f});
        auto* health = root.addScript<EnemyHealth>();
        setField(*health, "initialHealth", 1);
        setField(*health, "isChief", isChief);
        return health;
    }

    /// A cutscene object with a timeline of `seconds`, playing when it becomes active.
    CutscenePlayer* addCutscene(const std::string& name, float seconds = 5.0f) {
        SceneObject& o = world.createObject(name);
        auto* cutscene = o.addPart<CutscenePlayer>();
        auto timeline = std::make_shared<CutsceneTimeline>();
        timeline->duration = seconds;
        cutscene->timeline = timeline;
        return cutscene;
    }

    /// A static trigger box; the player inside it is reported every physics step.
    SceneObject& addArea(const std::string& name, Vec2 at, Vec2 size) {
        SceneObject& o = world.createObject(name);
        o.setLocalPosition(at);
        auto* box = o.addPart<BoxCollider>();
        box->setSize(size);
        box->setTrigger(true);
        return o;
    }

    void frames(int count = 1) { frame(world, count); }
    /// Runs frames until `s` seconds of unscaled time have passed.
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
    /// Runs frames one by one until `done` holds; returns the frames run, or -1 past `limit`.
    int framesUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            frames();
            if (done()) return i;
        }
        return -1;
    }
    [[nodiscard]] bool exists(const std::string& name) const { return world.find(name) != nullptr; }

  private:
    // The player floats (no gravity) so a test places it exactly where an area is or is not.
    void buildPlayer(Vec2 at) {
        player = &world.createObject("Player");
        player->setTag("Player");
        player->setLayer(kPlayer);
        player->setLocalPosition(at);
        body = player->addPart<Rigidbody>(BodyType::Dynamic);
        body->setGravityScale(0.0f);
        body->setFixedRotation(true);
        player->addPart<BoxCollider>()->setSize({0.8f, 0.8f});
        animator = player->addPart<Animator>();
        animator->setController(playerAnimations());
        movement = player->addScript<PlayerMovement>();
    }
};
}  // namespace gate_rig

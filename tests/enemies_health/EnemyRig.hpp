#pragma once
// A small scene built in code around a real World (physics, input and animation): ground, an
// object that journals the level events it is sent, and hunter-like enemies with the parts and
// scripts that EnemyHealth expects. Fields are set by name, through the same reflection the
// level loader uses. The bite tests add a player to the same scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "enemies/EnemyHealth.hpp"
#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"
#include "platform/Log.hpp"
#include "platform/ProjectSettings.hpp"
#include "platform/animation/AnimationModule.hpp"
#include "platform/animation/AnimatorController.hpp"
#include "tests/support/NameReader.hpp"
#include "tests/support/Recorder.hpp"

namespace enemy_rig {
constexpr int kGround = 8;
constexpr int kPlayer = 9;
constexpr int kEnemy = 11;

/// A script that only carries a kind name: it stands in for the behaviour scripts of enemies
/// built elsewhere (hunter movement, buffalo, wolf, chief), which are found by that name.
template <std::size_t N>
struct KindLabel {
    char text[N];
    constexpr KindLabel(const char (&s)[N]) { std::copy_n(s, N, text); }  // NOLINT: a literal
};
template <KindLabel Label>
class StandIn : public Script {
  public:
    static constexpr std::string_view kindName{Label.text, sizeof(Label.text) - 1};
};

/// A template that leaves an empty object named after it; its copies are counted by name.
class MarkerTemplate final : public Template {
  public:
    explicit MarkerTemplate(std::string name) : name_(std::move(name)) {}
    SceneObject* instantiate(World& world, Vec3 position, float rotation,
                             SceneObject* parent) const override {
        World::Construction batch(world);
        SceneObject& copy = world.createObject(name_, parent);
        copy.setPosition(position);
        copy.setRotation(rotation);
        return &copy;
    }
    [[nodiscard]] const std::string& name() const override { return name_; }

  private:
    std::string name_;
};

inline ProjectSettings settings() {
    ProjectSettings s;
    s.layers[kGround] = "Ground";
    s.layers[kPlayer] = "Player";
    s.layers[kEnemy] = "Enemy";
    return s;
}

/// Parameters of the enemies' and the player's animations, and one state per trigger, so a
/// test sees a trigger fire as the state it leads to.
inline std::shared_ptr<const AnimatorController> controller() {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Dead", ParamType::Bool, 0.0f},      {"Die", ParamType::Trigger, 0.0f},
                     {"Attack", ParamType::Trigger, 0.0f}, {"Speed", ParamType::Float, 0.0f},
                     {"IsJumping", ParamType::Bool, 0.0f}, {"Hurt", ParamType::Trigger, 0.0f}};
    for (const char* name : {"Idle", "Dying", "Biting"}) {
        AnimState state;
        state.name = name;
        state.length = 100.0f;  // seconds: long enough that no test sees a clip end
        c->states.push_back(state);
    }
    c->transitions.push_back({-1, 1, {{"Die", ConditionMode::Trigger, 0.0f}}, {}, false});
    c->transitions.push_back({-1, 2, {{"Attack", ConditionMode::Trigger, 0.0f}}, {}, false});
    return c;
}

/// One enemy as level data lays it out: a body facing left with its main box, graphics as the
/// first child, a back object behind it (to the right) whose trigger box is tagged "EnemyBack".
struct Enemy {
    SceneObject* root = nullptr;
    SceneObject* gfx = nullptr;
    SceneObject* back = nullptr;
    BoxCollider* mainCol = nullptr;
    BoxCollider* backCol = nullptr;
    Animator* anim = nullptr;
    EnemyHealth* health = nullptr;
};

struct Scene {
    ProjectSettings project = settings();
    Journal journal;  // outlives the world: teardown still records
    World world{project.worldOptions()};
    Physics* physics = &world.addModule(std::make_unique<Physics>(project));
    Input* input = &world.addModule(std::make_unique<Input>());
    AnimationModule* animation = &world.addModule(std::make_unique<AnimationModule>(nullptr));
    std::map<std::string, TemplateRef> templates{
        {"Blood", std::make_shared<MarkerTemplate>("Blood")}};
    SceneObject* events = nullptr;

    /// `configure` runs inside the construction batch, before any creation step.
    explicit Scene(const std::function<void(Scene&)>& configure = {}) {
        devlog::setStderr(false);
        World::Construction batch(world);
        SceneObject& ground = world.createObject("Ground");
        ground.setLayer(kGround);
        ground.setLocalPosition({0.0f, -0.5f});
        ground.addPart<BoxCollider>()->setSize({60.0f, 1.0f});
        events = &world.createObject("Events");
        auto* recorder = events->addScript<Recorder>();
        recorder->journal = &journal;
        recorder->label = "event";
        if (configure) configure(*this);
    }
    ~Scene() { devlog::setStderr(true); }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void set(Script& script, const std::string& field, const nlohmann::json& value) {
        support::setField(script, field, value, [this](const std::string& name) -> TemplateRef {
            const auto it = templates.find(name);
            return it != templates.end() ? it->second : nullptr;
        });
    }

    /// An event-list entry that journals "event:say <word>" when invoked.
    static nlohmann::json say(const std::string& word) {
        return nlohmann::json::array(
            {{{"target", "Events"}, {"script", "Recorder"}, {"method", "Say"}, {"arg", word}}});
    }

    /// A hunter-like enemy standing on the ground at `x`, facing left. Call inside a batch.
    Enemy addEnemy(const std::string& name, float x, int initialHealth, float timeNotDamaging) {
        Enemy e;
        e.root = &world.createObject(name);
        e.root->setLayer(kEnemy);
        e.root->setLocalPosition({x, 0.5f});
        auto* body = e.root->addPart<Rigidbody>(BodyType::Dynamic);
        body->setFixedRotation(true);
        e.mainCol = e.root->addPart<BoxCollider>();
        e.mainCol->setSize({0.6f, 1.0f});
        e.gfx = &world.createObject(name + " GFX", e.root);
        e.gfx->setLocalPosition({0.0f, 0.1f});
        e.gfx->addPart<SpriteRenderer>();
        e.anim = e.gfx->addPart<Animator>();
        e.anim->setController(controller());
        e.back = &world.createObject(name + " Back", e.root);
        e.back->setLayer(kEnemy);
        e.back->setLocalPosition({0.45f, 0.0f});
        e.backCol = e.back->addPart<BoxCollider>();
        e.backCol->setSize({0.3f, 0.8f});
        e.backCol->setTrigger(true);
        e.back->setTag("EnemyBack");
        e.health = e.root->addScript<EnemyHealth>();
        set(*e.health, "initialHealth", initialHealth);
        set(*e.health, "timeNotDamaging", timeNotDamaging);
        set(*e.health, "EnemyBack", e.back->name());
        set(*e.health, "mainCol", {{"object", name}});
        set(*e.health, "backCol", {{"object", e.back->name()}});
        return e;
    }

    void frames(int count = 1) { frame(world, count); }
    /// Runs frames until `s` seconds of unscaled time have passed.
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
    [[nodiscard]] bool exists(const std::string& name) const { return world.find(name) != nullptr; }
};
}  // namespace enemy_rig

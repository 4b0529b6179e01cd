#pragma once
// A small scene built in code for the environment scripts: a real World with the Physics and
// Input modules and a player object (named and tagged "Player", kinematic, with a box and a
// circle collider side by side). Tests add the decorations they need inside the construction
// batch and set authored fields by name, through the reflection the level loader uses.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"
#include "platform/Log.hpp"
#include "platform/ProjectSettings.hpp"

namespace environment_scene {

/// Resolves references by object name: "Name" is an object, {"object": "Name"} a script of the
/// asked kind on it or its first part of the asked type.
class NameReader final : public FieldReader {
  public:
    explicit NameReader(World& world) : world_(world) {}
    std::vector<std::string> faults;

    void fault(const std::string& message) override { faults.push_back(message); }
    SceneObject* object(const nlohmann::json& ref) override {
        if (ref.is_null()) return nullptr;
        SceneObject* o = ref.is_string() ? world_.find(ref.get<std::string>()) : nullptr;
        if (o == nullptr) fault("no object " + ref.dump());
        return o;
    }
    Script* script(const nlohmann::json& ref, const ScriptKind& kind) override {
        SceneObject* o = object(ref.is_object() ? ref.at("object") : ref);
        return o != nullptr ? o->getScript(kind) : nullptr;
    }
    Part* part(const nlohmann::json& ref, const std::type_info& type) override {
        SceneObject* o = object(ref.is_object() ? ref.at("object") : ref);
        if (o == nullptr) return nullptr;
        for (const auto& p : o->parts())
            if (typeid(*p) == type) return p.get();
        fault("no part on " + o->name());
        return nullptr;
    }
    TemplateRef templ(const nlohmann::json&) override { return nullptr; }
    void eventList(const nlohmann::json&, EventList& out) override { out = EventList{}; }

  private:
    World& world_;
};

inline void setField(Script& script, const std::string& field, const nlohmann::json& value) {
    NameReader reader(script.world());
    const FieldInfo* info = script.kind().field(field);
    ASSERT_NE(info, nullptr) << script.kind().name << "." << field;
    info->read(script, value, reader);
    ASSERT_TRUE(reader.faults.empty()) << reader.faults.front();
}

/// Frames of 1/60 s: three frames make five physics steps of 0.02 s.
constexpr float kFrameSeconds = 1.0f / 60.0f;

struct Scene {
    ProjectSettings project;
    World world{project.worldOptions()};
    Physics* physics = &world.addModule(std::make_unique<Physics>(project));
    Input* input = &world.addModule(std::make_unique<Input>());
    SceneObject* player = nullptr;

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

    void frames(int count = 1) {
        for (int i = 0; i < count; ++i) world.runFrame(kFrameSeconds);
    }
    /// Runs frames until `s` seconds of real time have passed.
    void seconds(float s) { frames(static_cast<int>(s / kFrameSeconds + 0.5f)); }
    /// Runs until the game clock (scaled time) reaches `t` seconds.
    void untilGameTime(float t) {
        while (world.time().time < t) world.runFrame(kFrameSeconds);
    }
    /// One frame of exactly one physics step, so tests can look between steps.
    void physicsStep() { world.runFrame(project.physicsStep); }

    SceneObject& add(const std::string& name, Vec2 at, SceneObject* parent = nullptr) {
        SceneObject& o = world.createObject(name, parent);
        o.setLocalPosition(at);
        return o;
    }

  private:
    void buildPlayer(Vec2 at) {
        player = &add("Player", at);
        player->setTag("Player");
        player->addPart<Rigidbody>(BodyType::Kinematic);
        auto* box = player->addPart<BoxCollider>();
        box->setSize({0.4f, 0.4f});
        box->setOffset({-0.5f, 0.0f});
        auto* circle = player->addPart<CircleCollider>();
        circle->setRadius(0.2f);
        circle->setOffset({0.5f, 0.0f});
    }
};
}  // namespace environment_scene

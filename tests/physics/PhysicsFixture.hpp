#pragma once
// A headless World with the physics module, small scene builders, and a script that journals
// the trigger and collision calls it receives.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/World.hpp"
#include "platform/physics/Physics.hpp"

/// Journals "enter:<other object>", "stay:...", "exit:...", "hit:..." and keeps the last
/// Collision; `physicsAction` runs in each per-physics-step call.
class Probe : public Script {
  public:
    static constexpr std::string_view kindName = "PhysicsProbe";

    std::vector<std::string> calls;
    Collision lastCollision;
    std::function<void(Probe&)> physicsAction;
    std::function<void(Probe&, Collider&)> enterAction;

    void onPhysicsStep() override {
        if (physicsAction) physicsAction(*this);
    }
    void onTriggerEnter(Collider& other) override {
        calls.push_back("enter:" + other.object().name());
        if (enterAction) enterAction(*this, other);
    }
    void onTriggerStay(Collider& other) override {
        calls.push_back("stay:" + other.object().name());
    }
    void onTriggerExit(Collider& other) override {
        calls.push_back("exit:" + other.object().name());
    }
    void onCollision(const Collision& c) override {
        calls.push_back("hit:" + c.object->name());
        lastCollision = c;
    }
    /// The calls since the last take, then forgets them.
    std::vector<std::string> take() { return std::exchange(calls, {}); }
};

class PhysicsWorld {
  public:
    explicit PhysicsWorld(const ProjectSettings& settings = {})
        : world(settings.worldOptions()),
          physics(world.addModule(std::make_unique<Physics>(settings))) {}

    /// Runs frames of exactly one physics step each (the default step is 0.02 s).
    void steps(int count) {
        for (int i = 0; i < count; ++i) {
            world.runFrame(world.time().fixedDelta);
            ASSERT_EQ(world.physicsStepsLastFrame(), 1);
        }
    }

    SceneObject& object(const std::string& name, Vec2 position, int layer = 0,
                        SceneObject* parent = nullptr) {
        SceneObject& o = world.createObject(name, parent);
        o.setPosition({position.x, position.y, 0});
        o.setLayer(layer);
        return o;
    }
    /// An object with a box collider and, unless `type` is null, a body of that type.
    SceneObject& box(const std::string& name, Vec2 position, Vec2 size, const BodyType* type,
                     int layer = 0) {
        SceneObject& o = object(name, position, layer);
        if (type != nullptr) o.addPart<Rigidbody>(*type);
        o.addPart<BoxCollider>(size);
        return o;
    }
    SceneObject& circle(const std::string& name, Vec2 position, float radius, int layer = 0) {
        SceneObject& o = object(name, position, layer);
        o.addPart<CircleCollider>(radius);
        return o;
    }
    Probe& probe(SceneObject& o) {
        World::Construction batch(world);
        return *o.addScript<Probe>();
    }

    World world;
    Physics& physics;
};

inline constexpr BodyType kDynamic = BodyType::Dynamic;
inline constexpr BodyType kKinematic = BodyType::Kinematic;
inline constexpr BodyType kStatic = BodyType::Static;

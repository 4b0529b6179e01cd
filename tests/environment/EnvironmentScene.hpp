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
#include "tests/support/NameReader.hpp"

namespace environment_scene {

using support::NameReader;

using support::setField;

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

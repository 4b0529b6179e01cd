/*
 * Builds a complete scene inside a constructor and hands tests plain pointers into it.
 * Construction goes ground, interface, player, then the test's own callback, all in one batch, so
 * the scripts start with their fields and references already set. After that a test drives the
 * scene by injecting keys, setting the joystick and running frames of 1/60 s. The world owns the
 * objects, parts and scripts, so the pointers are good as long as the Rig lives.
 */
#pragma once
// A small scene built in code around a complete player object: ground, the player with its
// body, colliders, parts and scripts, an on-screen joystick and a health bar. Tests set the
// scripts' authored fields by name, through the same reflection the level loader uses.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"
#include "platform/Log.hpp"
#include "platform/ProjectSettings.hpp"
#include "player/CharacterController2D.hpp"
#include "player/EatBerries.hpp"
#include "player/HealthBar.hpp"
#include "player/HideBush.hpp"
#include "player/OnDestroySpawnObject.hpp"
#include "player/OpenDrums.hpp"
#include "player/PlayerController.hpp"
#include "player/PlayerHealth.hpp"
#include "player/PlayerMovement.hpp"
#include "tests/support/NameReader.hpp"
#include "tests/support/Recorder.hpp"

namespace player_rig {
// These numbers serve twice: as indexes for the layer names in settings() and as entries of the
// masks the scripts search with. Both uses must agree, or a script looks for its objects on the
// wrong layer.
constexpr int kGround = 8;
constexpr int kPlayer = 9;
constexpr int kDrum = 10;
constexpr int kBush = 12;
constexpr int kBerry = 13;

using support::NameReader;

using support::setField;

inline ProjectSettings settings() {
    ProjectSettings s;
    s.layers[kGround] = "Ground";
    s.layers[kPlayer] = "Player";
    s.layers[kDrum] = "Drum";
    s.layers[kBush] = "Bush";
    s.layers[kBerry] = "Berry";
    return s;
}

/// The player object, with the parts its scripts take at creation.
struct Rig {
    // Members are initialised in the order they stand in: project first, because the world takes
    // its options from it, and the world before the modules that are added to it.
    ProjectSettings project = settings();
    Journal journal;  // outlives the world: teardown still records
    World world{project.worldOptions()};
    // addModule takes over the module and returns a reference to it; the pointer kept here only
    // borrows it.
    Physics* physics = &world.addModule(std::make_unique<Physics>(project));
    Input* input = &world.addModule(std::make_unique<Input>());

    // Null until the build functions fill them in. They are not owned here, so nothing deletes
    // them.
    SceneObject* player = nullptr;
    Rigidbody* body = nullptr;
    Animator* animator = nullptr;
    TrailRenderer* trail = nullptr;
    SpriteRenderer* sprite = nullptr;
    UiJoystick* joystick = nullptr;
    UiSlider* bar = nullptr;
    UiText* noteText = nullptr;
    SceneObject* note = nullptr;
    SceneObject* lastColliderObject = nullptr;
    PlayerMovement* movement = nullptr;
    CharacterController2D* mover = nullptr;
    PlayerHealth* health = nullptr;
    HealthBar* healthBar = nullptr;
    HideBush* hideBush = nullptr;
    EatBerries* berries = nullptr;
    OpenDrums* drums = nullptr;
    PlayerController* controller = nullptr;

    /// `configure` runs inside the construction batch, before any creation step.
    explicit Rig(const std::function<void(Rig&)>& configure = {}, Vec2 start = {0.0f, 0.6f}) {
        devlog::setStderr(false);
        // The batch lasts until the constructor body ends, so the field settings below and those
        // in configure all fall inside it.
        World::Construction batch(world);
        // One unit thick and centred at -0.5, which puts the walking surface at y = 0.
        addBox("Ground", {0.0f, -0.5f}, {60.0f, 1.0f}, kGround);
        buildInterface();
        buildPlayer(start);
        // Runs last, so it can replace any default set above and use any object by pointer or
        // name. An empty callback is skipped, since calling it would throw.
        if (configure) configure(*this);
    }
    ~Rig() { devlog::setStderr(true); }

    // Adds a box with no Rigidbody. Tests use it for extra ground; with trigger set it makes a
    // trigger collider instead.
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

    void frames(int count = 1) { frame(world, count); }
    /// Runs frames until `seconds` of unscaled time have passed.
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
    // Injects one event, so a key pressed here stays down over later frames until a release is
    // injected.
    void key(const std::string& name, bool down) { input->inject(InputEvent::key(name, down)); }
    // Press and release get a frame each. Injected in the same frame, they would leave no frame
    // that ends with the key held.
    void tapKey(const std::string& name) {
        key(name, true);
        frames();
        key(name, false);
        frames();
    }
    /// Lets the body settle on the ground and the release happen.
    void settle() { frames(30); }

  private:
    void buildInterface() {
        SceneObject& canvas = world.createObject("Controls");
        // Starts hidden so that a test can see a script turn it on. The joystick is a child, so it
        // is inactive along with the canvas.
        canvas.setActive(false);
        SceneObject& stick = world.createObject("Joystick", &canvas);
        joystick = stick.addPart<UiJoystick>();
        SceneObject& barObject = world.createObject("Health Bar");
        bar = barObject.addPart<UiSlider>();
        healthBar = barObject.addScript<HealthBar>();
        setField(*healthBar, "slider", "Health Bar");
        note = &world.createObject("Note");
        noteText = note->addPart<UiText>();
        note->setActive(false);
    }

    // Parts and child objects come before the scripts, and the fields last, because the fields
    // name objects and parts that must exist to be found.
    void buildPlayer(Vec2 start) {
        player = &world.createObject("Player");
        player->setTag("Player");
        player->setLayer(kPlayer);
        player->setLocalPosition(start);
        body = player->addPart<Rigidbody>(BodyType::Dynamic);
        body->setFixedRotation(true);
        auto* box = player->addPart<BoxCollider>();
        box->setSize({0.8f, 0.4f});
        box->setOffset({0.0f, 0.1f});
        // The circle reaches from -0.5 to 0.1 and the box from -0.1 to 0.3, so the player stands
        // on the circle with its origin about 0.5 above the ground. The default start of 0.6
        // leaves a drop of 0.1.
        auto* circle = player->addPart<CircleCollider>();
        circle->setRadius(0.3f);
        circle->setOffset({0.0f, -0.2f});
        animator = player->addPart<Animator>();
        trail = player->addPart<TrailRenderer>();
        sprite = player->addPart<SpriteRenderer>();
        SceneObject& check = world.createObject("GroundCheck", player);
        // Level with the bottom of the circle. With the radius of 0.2 set below, the probe reaches
        // into the ground while the player stands and leaves it soon after a jump.
        check.setLocalPosition({0.0f, -0.5f});
        lastColliderObject = &world.createObject("LastCollider", player);
        lastColliderObject->addPart<BoxCollider>()->setSize({0.3f, 0.3f});

        movement = player->addScript<PlayerMovement>();
        mover = player->addScript<CharacterController2D>();
        health = player->addScript<PlayerHealth>();
        hideBush = player->addScript<HideBush>();
        berries = player->addScript<EatBerries>();
        drums = player->addScript<OpenDrums>();
        controller = player->addScript<PlayerController>();

        // References come in two shapes here: a bare object name, or an object holding the name
        // under "object".
        setField(*movement, "controller", nlohmann::json{{"object", "Player"}});
        setField(*movement, "groundCheck", "GroundCheck");
        setField(*movement, "groundCheckRadius", 0.2);
        setField(*movement, "isGround", nlohmann::json::array({kGround}));
        // At 60 frames a second this takes 1 unit off the command per decay, the figure the
        // movement tests count with.
        setField(*movement, "slideSpeed", 60.0);
        // The mover has a ground mask and probe of its own, apart from those of the movement
        // script. Both are pointed at the same layer and child.
        setField(*mover, "m_WhatIsGround", nlohmann::json::array({kGround}));
        setField(*mover, "m_GroundCheck", "GroundCheck");
        setField(*health, "healthBar", nlohmann::json{{"object", "Health Bar"}});
        setField(*health, "maxHealth", 100);
        setField(*health, "hurtTime", 0.5);
        setField(*health, "launchTime", 1.0);
        setField(*health, "currentLevel", "Fixture");
        setField(*hideBush, "isBush", nlohmann::json::array({kBush}));
        setField(*hideBush, "detectionRadius", 1.0);
        setField(*hideBush, "lastCollider", nlohmann::json{{"object", "LastCollider"}});
        setField(*hideBush, "timeToDisableLastCollider", 1.0);
        setField(*berries, "isBerry", nlohmann::json::array({kBerry}));
        setField(*berries, "detectionRadius", 1.0);
        setField(*berries, "healthRestoredBerry", 20);
        setField(*drums, "isDrum", nlohmann::json::array({kDrum}));
        setField(*drums, "detectionRadius", 1.0);
        // Both drum fields lead to the one "Note" object, which holds the text and starts
        // inactive.
        setField(*drums, "drumText", nlohmann::json{{"object", "Note"}});
        setField(*drums, "drumNote", "Note");
        setField(*controller, "trailRend", nlohmann::json{{"object", "Player"}});
        setField(*controller, "currentLevel", "Fixture");
        setField(*controller, "normalTimeTrail", 0.6);
    }
};
}  // namespace player_rig

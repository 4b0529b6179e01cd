#pragma once
// A small wolf-fight scene built in code: a player with the scripts the wolf reaches (health,
// movement, hiding, bite, start-up) and a wolf with its pursuit, patrol, bite, health and
// milestones, a dialog and a cutscene object. Fields are set by name, through the reflection the
// level loader uses.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "bosses/WolfAttack.hpp"
#include "bosses/WolfBossDefeated.hpp"
#include "bosses/WolfBossMidHealth.hpp"
#include "bosses/WolfMovement.hpp"
#include "bosses/WolfPatrol.hpp"
#include "enemies/EnemyHealth.hpp"
#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"
#include "platform/Log.hpp"
#include "platform/ProjectSettings.hpp"
#include "platform/animation/ContentAssets.hpp"
#include "player/Attack.hpp"
#include "player/CharacterController2D.hpp"
#include "player/HideBush.hpp"
#include "player/PlayerController.hpp"
#include "player/PlayerHealth.hpp"
#include "player/PlayerMovement.hpp"
#include "tests/support/NameReader.hpp"
#include "tests/support/Recorder.hpp"

namespace wolf_rig {
constexpr int kGround = 8;
constexpr int kPlayer = 9;
constexpr int kEnemy = 11;
constexpr int kEnemyBack = 17;
constexpr int kPlayerHealth = 100;
constexpr float kFrame = 1.0f / 60.0f;

using support::NameReader;

using support::setField;

inline ProjectSettings settings() {
    ProjectSettings s;
    s.layers[kGround] = "Ground";
    s.layers[kPlayer] = "Player";
    s.layers[kEnemy] = "Enemy";
    s.layers[kEnemyBack] = "EnemyBack";
    return s;
}

/// How the scene is laid out. The wolf stands with its feet at `wolfAt`, looking left; its
/// sight point is 0.9 units ahead of it at 0.4 up, its jaws 1.2 units ahead. It stops 2 units
/// from its target, where its jaws (reach 0.5) touch the player's box (0.8 wide).
struct Layout {
    Vec2 wolfAt{0.0f, 0.0f};
    Vec2 playerAt{-5.0f, 0.0f};
    /// Kinematic: the player hangs where a test puts it. Dynamic: it stands on a ground.
    BodyType playerBody = BodyType::Kinematic;
    bool withCutscene = true;
    bool withPatrol = true;
};

struct Rig {
    ProjectSettings project = settings();
    Journal journal;  // outlives the world: teardown still records
    World world{project.worldOptions()};
    Physics* physics = &world.addModule(std::make_unique<Physics>(project));
    Input* input = &world.addModule(std::make_unique<Input>());
    ContentAssets assets{std::filesystem::path(TOLVAREN_SOURCE_DIR) / "content"};

    SceneObject* player = nullptr;
    Rigidbody* playerBody = nullptr;
    BoxCollider* playerBox = nullptr;
    PlayerHealth* health = nullptr;
    PlayerMovement* movement = nullptr;
    HideBush* hideBush = nullptr;
    Attack* playerBite = nullptr;
    PlayerController* controller = nullptr;

    SceneObject* wolf = nullptr;
    SceneObject* sight = nullptr;
    SceneObject* jaws = nullptr;
    Animator* wolfAnim = nullptr;
    EnemyHealth* wolfHealth = nullptr;
    WolfMovement* pursuit = nullptr;
    WolfPatrol* patrol = nullptr;
    WolfAttack* wolfBite = nullptr;
    WolfBossMidHealth* midHealth = nullptr;
    WolfBossDefeated* defeated = nullptr;
    SceneObject* dialog = nullptr;
    SceneObject* cinematic = nullptr;

    /// `configure` runs inside the construction batch, before any creation step.
    explicit Rig(const Layout& layout = {}, const std::function<void(Rig&)>& configure = {}) {
        devlog::setStderr(false);
        World::Construction batch(world);
        buildPlayer(layout);
        buildMilestoneObjects(layout);
        buildWolf(layout);
        if (configure) configure(*this);
    }
    ~Rig() { devlog::setStderr(true); }

    void frames(int count = 1) {
        for (int i = 0; i < count; ++i) world.runFrame(kFrame);
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
    /// Runs single frames until `done` holds (true) or `limit` frames pass (false).
    bool framesUntil(const std::function<bool()>& done, int limit = 1200) {
        for (int i = 0; i < limit; ++i) {
            frames();
            if (done()) return true;
        }
        return false;
    }
    /// Hides the player from every ray and circle without moving it.
    void setPlayerVisible(bool visible) { playerBox->setEnabled(visible); }
    void placePlayer(float x) { player->setPosition({x, player->position().y, 0.0f}); }
    [[nodiscard]] float wolfX() const { return wolf->position().x; }
    /// Bites the wolf `count` times, waiting out its untouchable spell is not needed: the count
    /// falls with each call.
    void biteWolf(int count) {
        for (int i = 0; i < count; ++i) wolfHealth->ReceiveDamage();
    }

  private:
    void buildPlayer(const Layout& layout) {
        if (layout.playerBody == BodyType::Dynamic) {
            SceneObject& ground = world.createObject("Ground");
            ground.setLayer(kGround);
            ground.setLocalPosition({layout.playerAt.x, -0.5f});
            ground.addPart<BoxCollider>()->setSize({40.0f, 1.0f});
        }
        player = &world.createObject("Player");
        player->setTag("Player");
        player->setLayer(kPlayer);
        player->setLocalPosition({layout.playerAt.x, layout.playerAt.y + 0.4f});
        playerBody = player->addPart<Rigidbody>(layout.playerBody);
        playerBody->setFixedRotation(true);
        playerBox = player->addPart<BoxCollider>();
        playerBox->setSize({0.8f, 0.8f});
        player->addPart<Animator>();

        movement = player->addScript<PlayerMovement>();
        player->addScript<CharacterController2D>();
        health = player->addScript<PlayerHealth>();
        hideBush = player->addScript<HideBush>();
        playerBite = player->addScript<Attack>();
        controller = player->addScript<PlayerController>();
        setField(*movement, "controller", nlohmann::json{{"object", "Player"}});
        setField(*health, "maxHealth", kPlayerHealth);
        setField(*health, "hurtTime", 0.5);
        setField(*health, "currentLevel", "Fixture");
        setField(*controller, "currentLevel", "Fixture");
        // As in the levels, the start-up list holds the health script too, so a switched-off
        // player stays off (health switches movement back on each frame otherwise).
        setField(
            *controller, "scripts",
            nlohmann::json::array({nlohmann::json{{"object", "Player"}, {"kind", "PlayerHealth"}},
                                   nlohmann::json{{"object", "Player"}, {"kind", "PlayerMovement"}},
                                   nlohmann::json{{"object", "Player"}, {"kind", "HideBush"}},
                                   nlohmann::json{{"object", "Player"}, {"kind", "Attack"}}}));
    }

    void buildMilestoneObjects(const Layout& layout) {
        dialog = &world.createObject("Wolf Dialog");
        dialog->setActive(false);
        if (!layout.withCutscene) return;
        cinematic = &world.createObject("Cinematic3");
        auto* rec = cinematic->addScript<Recorder>();
        rec->journal = &journal;
        rec->label = "cinematic";
    }

    void buildWolf(const Layout& layout) {
        wolf = &world.createObject("Wolf");
        wolf->setLayer(kEnemy);
        wolf->setLocalPosition(layout.wolfAt);
        wolf->addPart<Rigidbody>(BodyType::Kinematic);
        auto* main = wolf->addPart<BoxCollider>();
        main->setSize({1.6f, 0.9f});
        main->setOffset({0.0f, 0.55f});
        main->setTrigger(true);
        SceneObject& gfx = world.createObject("Wolf GFX", wolf);
        wolfAnim = gfx.addPart<Animator>();
        std::vector<std::string> faults;
        wolfAnim->setController(assets.controller("animations/wolf.json", &faults));
        EXPECT_TRUE(faults.empty()) << faults.front();
        SceneObject& back = world.createObject("Wolf Back", wolf);
        back.setTag("EnemyBack");
        back.setLayer(kEnemyBack);
        back.setLocalPosition({0.65f, 0.7f});
        auto* backBox = back.addPart<BoxCollider>();
        backBox->setSize({0.5f, 0.6f});
        backBox->setTrigger(true);
        sight = &world.createObject("Sight Point", wolf);
        sight->setLocalPosition({-0.9f, 0.4f});
        jaws = &world.createObject("Jaws", wolf);
        jaws->setLocalPosition({-1.2f, 0.4f});

        wolfHealth = wolf->addScript<EnemyHealth>();
        pursuit = wolf->addScript<WolfMovement>();
        if (layout.withPatrol) patrol = wolf->addScript<WolfPatrol>(false);
        wolfBite = wolf->addScript<WolfAttack>();
        midHealth = wolf->addScript<WolfBossMidHealth>();
        defeated = wolf->addScript<WolfBossDefeated>();

        setField(*wolfHealth, "initialHealth", 4);
        setField(*wolfHealth, "EnemyBack", "Wolf Back");
        setField(*wolfHealth, "backCol", "Wolf Back");
        setField(*wolfHealth, "mainCol", "Wolf");
        setField(*pursuit, "chaseSpeed", 3.0);
        setField(*pursuit, "stopDistance", 2.0);
        setField(*pursuit, "sightPoint", "Sight Point");
        setField(*pursuit, "sightDistance", 10.0);
        setField(*pursuit, "offset", 2.0);
        setField(*pursuit, "isPlayer", nlohmann::json::array({kPlayer}));
        if (patrol != nullptr) {
            setField(*patrol, "sightPoint", "Sight Point");
            setField(*patrol, "sightDistance", 5.0);
            setField(*patrol, "isPlayer", nlohmann::json::array({kPlayer}));
            setField(*patrol, "stopDistance", 0.25);
            setField(*patrol, "speed", 3.0);
        }
        setField(*wolfBite, "attackPoint", "Jaws");
        setField(*wolfBite, "attackRange", 0.5);
        setField(*wolfBite, "isPlayer", nlohmann::json::array({kPlayer}));
        setField(*wolfBite, "attackRate", 1.0);
        setField(*wolfBite, "damage", 10);
        setField(*midHealth, "dialog", "Wolf Dialog");
        if (cinematic != nullptr) setField(*defeated, "Cinematic3", "Cinematic3");
    }
};
}  // namespace wolf_rig

#pragma once
// The level designer's view of a shipped template: the project's own settings and layers, the
// content folder's templates and animator controllers, and a plain animal (named and tagged
// "Player", with its health) standing where the test puts it.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/registration/GameSetup.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/animation/AnimationModule.hpp"
#include "platform/level/ContentCheck.hpp"
#include "platform/level/ProjectLoader.hpp"
#include "platform/level/TemplateLibrary.hpp"
#include "player/PlayerHealth.hpp"

namespace support {
inline std::filesystem::path contentFolder() {
    return std::filesystem::path(TOLVAREN_SOURCE_DIR) / "content";
}

struct TemplateStage {
    ProjectSettings project;
    std::unique_ptr<World> world;
    std::unique_ptr<TemplateLibrary> templates;
    SceneObject* player = nullptr;
    PlayerHealth* health = nullptr;

    explicit TemplateStage(Vec2 playerAt) {
        devlog::setStderr(false);
        // Every kind and part reader the shipped templates name.
        contentCheckHooks(contentFolder().string());
        FaultList faults;
        project = loadProjectSettings(contentFolder() / "project.json", faults);
        EXPECT_TRUE(faults.empty()) << faults.front();
        world = std::make_unique<World>(project.worldOptions());
        world->addModule(std::make_unique<Physics>(project));
        world->addModule(std::make_unique<AnimationModule>(contentFolder()));
        templates = std::make_unique<TemplateLibrary>(contentFolder() / "templates", &project);
        World::Construction batch(*world);
        player = &world->createObject("Player");
        player->setTag("Player");
        player->setLayer(project.layerNumber("Player"));
        player->setLocalPosition(playerAt);
        player->addPart<Rigidbody>(BodyType::Kinematic);
        player->addPart<BoxCollider>()->setSize({0.8f, 0.8f});
        health = player->addScript<PlayerHealth>();
        health->maxHealth = 100;
    }
    ~TemplateStage() { devlog::setStderr(true); }
    TemplateStage(const TemplateStage&) = delete;
    TemplateStage& operator=(const TemplateStage&) = delete;

    /// A copy of the named template at `at`; a template that is missing or faulty fails the test.
    SceneObject& place(const std::string& name, Vec3 at = {}) {
        FaultList faults;
        const TemplateLibrary::Lookup found = templates->find(name, faults);
        EXPECT_EQ(found.status, TemplateLibrary::Status::Found);
        for (const std::string& f : faults) ADD_FAILURE() << f;
        if (!found.found) throw std::runtime_error("no template " + name);
        return *found.found->instantiate(*world, at, 0.0f);
    }
};
}  // namespace support

#include "app/registration/GameSetup.hpp"

#include "app/registration/RegisterScripts.hpp"
#include "platform/Log.hpp"
#include "platform/World.hpp"
#include "platform/backends/Presentation.hpp"
#include "platform/level/LevelContent.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/PhysicsReaders.hpp"
#include "platform/replay/Interaction.hpp"

std::unique_ptr<World> buildGame(const std::string& contentDir, bool headless) {
    registerGameScripts();
    FaultList faults;
    auto content = LevelContent::open(contentDir, faults);
    const ProjectSettings& settings = content->settings();
    auto world = std::make_unique<World>(settings.worldOptions());
    registerPhysicsPartReaders();
    world->addModule(std::make_unique<Physics>(settings));
    addPresentation(*world, contentDir);
    installInteraction(*world, {headless, contentDir, settings.inputBindings});
    // Faulty scenes are left out (and logged) so the rest of the game still plays.
    LevelContent::registerScenes(*world, content, faults);
    for (const std::string& fault : faults) devLog(fault);
    if (world->scenes().names().empty()) {
        devLog("no playable scene in " + contentDir + "/scenes.json");
        return nullptr;
    }
    return world;
}

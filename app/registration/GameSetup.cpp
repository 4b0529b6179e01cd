#include "app/registration/GameSetup.hpp"

#include "app/registration/RegisterScripts.hpp"
#include "platform/Log.hpp"
#include "platform/World.hpp"
#include "platform/animation/AnimationModule.hpp"
#include "platform/animation/ContentAssets.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/backends/Presentation.hpp"
#include "platform/cutscene/InteractionPartReaders.hpp"
#include "platform/level/ContentCheck.hpp"
#include "platform/level/LevelContent.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/PhysicsReaders.hpp"
#include "platform/render/RenderPartReaders.hpp"
#include "platform/replay/Interaction.hpp"

std::unique_ptr<World> buildGame(const std::string& contentDir, bool headless, bool sound) {
    registerGameScripts();
    FaultList faults;
    auto content = LevelContent::open(contentDir, faults);
    const ProjectSettings& settings = content->settings();
    auto world = std::make_unique<World>(settings.worldOptions());
    registerPhysicsPartReaders();
    world->addModule(std::make_unique<Physics>(settings));
    addPresentation(*world, contentDir);
    installInteraction(*world, {headless, contentDir, settings.inputBindings, sound});
    // A faulty scene is refused (and logged) when it is loaded, so the rest of the game still
    // plays; a scene whose sheets or animators are faulty is faulty.
    LevelContent::registerScenes(*world, content, faults);
    for (const std::string& fault : faults) devLog(fault);
    if (world->scenes().names().empty()) {
        devLog("no playable scene in " + contentDir + "/scenes.json");
        return nullptr;
    }
    return world;
}

CheckHooks contentCheckHooks(const std::string& contentDir) {
    // Every part key the game reads must be known, or each would be reported as unknown.
    registerGameScripts();
    registerPhysicsPartReaders();
    registerRenderPartReaders();
    registerInteractionPartReaders(contentDir);
    CheckHooks hooks;
    // Trial builds get the animation module, so sprites and animators naming a sheet or a
    // controller that does not exist (or does not parse) are faults of the scene. One cache of
    // sheets and controllers serves the whole check: each is read once, however many scenes
    // use it.
    auto assets = std::make_shared<ContentAssets>(contentDir);
    hooks.scratchWorld = [assets] {
        auto world = std::make_unique<World>();
        world->addModule(std::make_unique<AnimationModule>(assets.get()));
        return world;
    };
    hooks.animation = [assets](const std::string& relative, FaultList& faults) {
        std::vector<std::string> found;
        assets->controller(relative, &found);
        faults.insert(faults.end(), found.begin(), found.end());
    };
    // One Audio for the whole check, with no device: each clip's file is read and its headers
    // decoded once.
    auto audio = std::make_shared<std::unique_ptr<Audio>>();
    hooks.audio = [contentDir, audio](const std::string& relative, FaultList& faults) {
        if (*audio == nullptr) *audio = std::make_unique<Audio>(Audio::Options{contentDir, true});
        if (auto fault = (*audio)->clipFault(relative)) faults.push_back(relative + ": " + *fault);
    };
    return hooks;
}

// libFuzzer entry: any bytes as a scene, a template, project settings and a scene list. The
// loader must report faults, never crash, hang or leak, whatever it is given; what it keeps
// then runs a few frames in a world with physics and animation, as a scene load does.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/Log.hpp"
#include "platform/World.hpp"
#include "platform/animation/AnimationModule.hpp"
#include "platform/level/LevelBuild.hpp"
#include "platform/level/LevelContent.hpp"
#include "platform/level/LevelFile.hpp"
#include "platform/level/ProjectLoader.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/PhysicsReaders.hpp"
#include "tests/level/LevelTestKinds.hpp"

namespace {
const std::filesystem::path kFixtureContent =
    std::filesystem::path(TOLVAREN_SOURCE_DIR) / "tests/level/fixtures/content";

LevelContent& content() {
    static std::shared_ptr<LevelContent> opened = [] {
        devlog::setStderr(false);
        registerLevelTestKinds();
        registerPhysicsPartReaders();
        FaultList ignored;
        return LevelContent::open(kFixtureContent, ignored);
    }();
    return *opened;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LevelContent& levels = content();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FaultList faults;
    auto file = LevelFile::parse(text, "fuzz.json", faults);
    if (file == nullptr) return 0;
    {
        World world(levels.settings().worldOptions());
        world.addModule(std::make_unique<Physics>(levels.settings()));
        world.addModule(std::make_unique<AnimationModule>(kFixtureContent));
        buildLevel(world, *file, levels.context(), LevelShape::Scene, FaultPolicy::RefuseFaulty,
                   faults);
        buildLevel(world, *file, levels.context(), LevelShape::Template, FaultPolicy::KeepAndLog,
                   faults);
        // Enough frames for several physics steps, trigger passes and delayed calls.
        for (int frame = 0; frame < 6; ++frame) world.runFrame(1.0f / 60.0f);
    }
    readProjectSettings(file->json(), "fuzz.json", faults);
    readSceneList(file->json(), "fuzz.json", kFixtureContent, faults);
    return 0;
}

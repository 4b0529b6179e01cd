#pragma once
// Shared set-up of the level data tests: the fixture content folder (its project settings and
// templates) and a World to build into.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Log.hpp"
#include "platform/World.hpp"
#include "platform/level/LevelBuild.hpp"
#include "platform/level/LevelContent.hpp"
#include "platform/level/LevelFile.hpp"
#include "tests/level/LevelTestKinds.hpp"

inline std::filesystem::path levelFixtures() {
    return std::filesystem::path(TOLVAREN_SOURCE_DIR) / "tests" / "level" / "fixtures";
}

class LevelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        devlog::setStderr(false);
        registerLevelTestKinds();
        FaultList projectFaults;
        content = LevelContent::open(levelFixtures() / "content", projectFaults);
        ASSERT_TRUE(projectFaults.empty()) << projectFaults.front();
    }
    void TearDown() override { devlog::setStderr(true); }

    /// Builds a fixture file (relative to the fixtures folder) as a scene into `world`.
    std::vector<SceneObject*> buildFixture(const std::string& relative, FaultList& faults,
                                           FaultPolicy policy = FaultPolicy::RefuseFaulty) {
        auto file = LevelFile::read(levelFixtures() / relative, relative, faults);
        if (file == nullptr) return {};
        return buildLevel(world, *file, content->context(), LevelShape::Scene, policy, faults);
    }

    std::shared_ptr<LevelContent> content;
    World world;
};

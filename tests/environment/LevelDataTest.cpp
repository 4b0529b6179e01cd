/*
 * Takes decorations from level text to a running world: the fixture parses the text, builds it
 * into its world and steps frames, after which positions and trails are checked. Kinds and part
 * readers are registered before any build, because the text refers to them by name. A second test
 * changes the name of one kind in the same text and expects the build to report it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "environment/EnvironmentKinds.hpp"
#include "environment/MakeTrailInfite.hpp"
#include "environment/Parallax.hpp"
#include "environment/TrailManager.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/level/LevelBuild.hpp"
#include "platform/level/LevelContent.hpp"
#include "platform/level/LevelFile.hpp"
#include "platform/physics/PhysicsReaders.hpp"
#include "platform/render/RenderPartReaders.hpp"

namespace {
// The decorations as a level author writes them: backdrops with parallax behind a camera, a
// comet whose spark travels with its trail hidden, and a streak that never fades.
constexpr const char* kBackdrops = R"({
  "objects": [
    { "name": "Main Camera", "id": "camera", "tag": "MainCamera", "position": [0, 2.5],
      "camera": { "size": 5.5 } },
    { "name": "Far Hills", "id": "far", "position": [0, -3.7],
      "sprite": { "sheet": "art/backdrop_dawnForest.json", "frame": 0, "sortingOrder": -90 },
      "scripts": [ { "kind": "Parallax", "fields": { "cam": "camera", "parallaxEffect": 0.15 } } ] },
    { "name": "Forest Mid", "id": "mid", "position": [2, -1.2],
      "scripts": [ { "kind": "Parallax", "fields": { "cam": "camera", "parallaxEffect": 0.4 } } ] },
    { "name": "Comet", "id": "comet", "position": [0, 4],
      "trail": { "time": 0.8 },
      "children": [
        { "name": "Spark", "id": "spark",
          "scripts": [ { "kind": "TrailManager",
                         "fields": { "destination": "goal", "movementSpeed": 0.05 } } ] } ] },
    { "name": "Goal", "id": "goal", "position": [6, 4] },
    { "name": "Streak", "id": "streak", "trail": { "time": 0.5 },
      "scripts": [ { "kind": "MakeTrailInfite", "fields": { "trail": "streak" } } ] }
  ]
})";

class EnvironmentLevelData : public ::testing::Test {
  protected:
    // A fatal failure here makes GoogleTest skip the test body, so no level is built on a project
    // that reported faults. TearDown still runs and turns the stderr log back on.
    void SetUp() override {
        devlog::setStderr(false);
        registerEnvironmentKinds();
        registerPhysicsPartReaders();
        registerRenderPartReaders();
        FaultList projectFaults;
        content = LevelContent::open(std::filesystem::path(TOLVAREN_SOURCE_DIR) / "content",
                                     projectFaults);
        ASSERT_TRUE(projectFaults.empty()) << projectFaults.front();
    }
    void TearDown() override { devlog::setStderr(true); }

    // Gathers parse and build faults in one list. When parsing gives no file the build step is
    // skipped, so callers must check the list before they look anything up in the world.
    FaultList build(const std::string& text) {
        FaultList faults;
        auto file = LevelFile::parse(text, "scenes/backdrops.json", faults);
        if (file != nullptr)
            buildLevel(world, *file, content->context(), LevelShape::Scene,
                       FaultPolicy::RefuseFaulty, faults);
        return faults;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.runFrame(1.0f / 60.0f);
    }

    // Declared before the world, so it is destroyed after it.
    std::shared_ptr<LevelContent> content;
    World world;
};

TEST_F(EnvironmentLevelData, AuthoredBackdropsAndTrailsBuildAndRun) {
    const FaultList faults = build(kBackdrops);
    ASSERT_TRUE(faults.empty()) << faults.front();
    frames(1);
    world.find("Main Camera")->setPosition({20.0f, 2.5f, 0.0f});
    frames(1);
    // The camera's x times the effect is added to the layer's own start: 0 + 20 * 0.15 = 3 for the
    // far layer, 2 + 20 * 0.4 = 10 for the middle one.
    EXPECT_FLOAT_EQ(world.find("Far Hills")->position().x, 3.0f);
    EXPECT_FLOAT_EQ(world.find("Forest Mid")->position().x, 2.0f + 8.0f);
    EXPECT_FLOAT_EQ(world.find("Forest Mid")->position().y, -1.2f);

    EXPECT_FALSE(world.find("Comet")->getPart<TrailRenderer>()->enabled);
    // Two frames have run at 0.05 units each; the goal at x 6 is still far off.
    EXPECT_NEAR(world.find("Spark")->position().x, 0.1f, 1e-5f);
    EXPECT_GE(world.find("Streak")->getPart<TrailRenderer>()->time, 99999.0f);
}

TEST_F(EnvironmentLevelData, OnlyTheGamesOwnSpellingOfTheTrailKeeperIsKnown) {
    std::string text = kBackdrops;
    const std::string kept = "MakeTrailInfite";
    // The name occurs once in the text. Were it missing, find would return npos and replace would
    // throw std::out_of_range.
    text.replace(text.find(kept), kept.size(), "MakeTrailInfinite");
    const FaultList faults = build(text);
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(faults.front().find("MakeTrailInfinite"), std::string::npos) << faults.front();
}
}  // namespace

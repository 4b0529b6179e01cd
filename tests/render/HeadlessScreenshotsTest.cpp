/*
 * Runs presentation without a window and checks which screenshots reach the disk, how an unusable
 * folder is refused, and that a sprite takes its sheet and frame from the animator. Each test
 * works in its own temporary folder and silences the log's stderr output for its duration. For
 * screenshots, beforeFrame has to come before the world's frame and afterFrame after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/Log.hpp"
#include "platform/World.hpp"
#include "platform/animation/AnimationModule.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/animation/ContentAssets.hpp"
#include "platform/backends/Presentation.hpp"
#include "platform/render/RenderParts.hpp"

namespace fs = std::filesystem;

namespace {
// Clears what an earlier run may have left, and returns the path without creating the folder.
fs::path freshFolder(const std::string& name) {
    const fs::path folder = fs::temp_directory_path() / ("tolvaren_shots_" + name);
    fs::remove_all(folder);
    return folder;
}
}  // namespace

TEST(HeadlessScreenshots, WritesEveryKthFrameAndTheLast) {
    devlog::setStderr(false);
    const fs::path folder = freshFolder("every");
    World world;
    addPresentation(world, folder / "content");
    HeadlessScreenshots shots(world, folder / "shots", 2, 1280, 720);
    ASSERT_TRUE(shots.ready());
    constexpr long kFrames = 5;
    for (long f = 1; f <= kFrames; ++f) {
        // With an interval of 2, frames 2 and 4 are due by count; frame 5 is written because it is
        // flagged as the last.
        shots.beforeFrame(f, f == kFrames);
        world.runFrame(1.0f / 60.0f);
        ASSERT_TRUE(shots.afterFrame(f));
    }
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder / "shots"))
        names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order. The zero-padded numbers make the sorted names follow
    // the frames.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"frame_000002.png", "frame_000004.png",
                                               "frame_000005.png"}));
    EXPECT_EQ(shots.written(), 3);
    fs::remove_all(folder);
    devlog::setStderr(true);
}

TEST(HeadlessScreenshots, AFolderThatCannotBeMadeIsRefused) {
    devlog::setStderr(false);
    const fs::path folder = freshFolder("blocked");
    fs::create_directories(folder);
    // The temporary stream closes at the end of the statement, leaving a plain file where the path
    // below needs a folder.
    std::ofstream(folder / "file") << "not a folder";
    World world;
    addPresentation(world, folder);
    // Must exist before the screenshots object, whose constructor logs the message.
    devlog::Capture log;
    HeadlessScreenshots shots(world, folder / "file" / "shots", 60, 1280, 720);
    EXPECT_FALSE(shots.ready());
    EXPECT_TRUE(log.contains("screenshots: cannot make the folder"));
    fs::remove_all(folder);
    devlog::setStderr(true);
}

TEST(AnimatedSprites, ShowTheAnimatorsPose) {
    devlog::setStderr(false);
    const fs::path folder = freshFolder("pose");
    fs::create_directories(folder / "art");
    nlohmann::json frames = nlohmann::json::array();
    // Four 4 x 4 frames side by side, at x = 0, 4, 8 and 12, shown for 250 ms each.
    for (int i = 0; i < 4; ++i)
        frames.push_back(
            {{"frame", {{"x", i * 4}, {"y", 0}, {"w", 4}, {"h", 4}}}, {"duration", 250}});
    std::ofstream(folder / "art/walk.json")
        << nlohmann::json{{"frames", frames}, {"meta", {{"image", "walk.png"}}}}.dump();
    std::ofstream(folder / "walker.json")
        << R"({"states": [{"name": "Walk", "sheet": "art/walk.json"}]})";
    World world;
    addPresentation(world, folder);
    HeadlessScreenshots shots(world, folder / "shots", 1000, 1280, 720);  // adds the render module
    SceneObject& walker = world.createObject("walker");
    auto* sprite = walker.addPart<SpriteRenderer>();
    walker.addPart<Animator>()->controllerPath = "walker.json";
    for (int i = 0; i < 40; ++i) world.runFrame(1.0f / 60.0f);  // 0.67 s: the third 0.25 s frame
    EXPECT_EQ(sprite->sheet, "art/walk.json");
    // 0.67 / 0.25 is about 2.7, so two frames are over and index 2, counted from 0, is showing.
    EXPECT_EQ(sprite->frame, 2);
    fs::remove_all(folder);
    devlog::setStderr(true);
}

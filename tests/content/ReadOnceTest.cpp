// A run reads each content file it draws from once: a start reads no sheet, and the loads that
// follow (a level, its sections, a death's reload, another level with the same hunters) read
// each sheet, picture header and animator controller they use once between them.
#include <gtest/gtest.h>

#include "app/registration/GameSetup.hpp"
#include "platform/Log.hpp"
#include "platform/World.hpp"
#include "platform/animation/AnimationModule.hpp"
#include "platform/animation/ContentAssets.hpp"
#include "tests/support/ShippedLevel.hpp"

TEST(ReadOnce, EverySheetPictureAndControllerIsOpenedOnceInARun) {
    devlog::setStderr(false);
    const std::unique_ptr<World> world = buildGame(support::shippedContent(), true);
    ASSERT_NE(world, nullptr);
    const ContentAssets& assets = *world->module<AnimationModule>()->assets();
    EXPECT_TRUE(assets.reads().empty()) << "a start opens no sheet";

    for (const char* scene :
         {"MainMenu", "Level 1", "Level 1 · the camp", "Level 1", "Level 3", "Level 1"}) {
        ASSERT_TRUE(world->loadSceneNow(scene)) << scene;
        world->runFrame(support::kFrame);
    }
    devlog::setStderr(true);
    for (const auto& [file, times] : assets.reads()) EXPECT_EQ(times, 1) << file;
    // The hunters', the animal's and the interface's files are among them: each level has them.
    for (const char* file : {"art/hunter.json", "art/hunter.png", "animations/hunter.json",
                             "art/animal.json", "art/animal.png", "art/ui.png"})
        EXPECT_EQ(assets.reads().count(file), 1u) << file;
}

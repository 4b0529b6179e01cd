// One song at a time along the shipped chain, and music managers that leave nothing behind: a
// copy removed because the song of an earlier scene plays on is silent at once and listens to
// no scene change.
#include <gtest/gtest.h>

#include "audio_ui/MusicManager.hpp"
#include "audio_ui/Mute.hpp"
#include "platform/audio/AudioSource.hpp"
#include "tests/support/ShippedLevel.hpp"
#include "tests/support/SongsPlaying.hpp"

namespace {
using support::songsPlaying;
}  // namespace

TEST(MusicChain, EachSceneFromTheMenuToTheWolfPlaysOneSong) {
    support::ShippedLevel game("MainMenu");
    game.seconds(1.0f);
    EXPECT_EQ(songsPlaying(game.world()), 1);
    for (const char* scene : {"Level 1", "Level 2", "Level 3", "Level 4", "Level 5", "MainMenu"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(game.world().loadSceneNow(scene));
        EXPECT_EQ(songsPlaying(game.world()), 1) << "as the scene loads";
        game.seconds(1.0f);
        EXPECT_EQ(songsPlaying(game.world()), 1) << "a second later";
    }
}

TEST(MusicChain, ReloadingALevelLeavesNoSceneChangeHandlerBehind) {
    support::ShippedLevel game("MainMenu");
    game.frames(2);
    ASSERT_TRUE(game.world().loadSceneNow("Level 1"));
    game.frames(2);
    const std::size_t handlers = game.world().activeSceneChanged.size();
    devlog::Capture log;  // a removed copy does not announce itself either
    for (int reload = 0; reload < 20; ++reload) {
        ASSERT_TRUE(game.world().loadSceneNow("Level 1"));
        game.frames(2);
    }
    EXPECT_EQ(game.world().activeSceneChanged.size(), handlers);
    EXPECT_EQ(songsPlaying(game.world()), 1);
    EXPECT_EQ(log.count("Music Manager"), 0);
}

TEST(MusicChain, AManagerThatGoesTakesItsSceneChangeHandlerWithIt) {
    // The menu's surviving manager removes itself in Level 5, where the scene's own plays.
    support::ShippedLevel game("MainMenu");
    game.frames(2);
    const std::size_t handlers = game.world().activeSceneChanged.size();
    ASSERT_TRUE(game.world().loadSceneNow("Level 5"));
    game.frames(3);
    // The survivor's handler is gone; the scene's own manager added its one.
    EXPECT_EQ(game.world().activeSceneChanged.size(), handlers);
}

TEST(SoundButton, EverySceneOfTheChainHasOne) {
    for (const char* scene : {"MainMenu", "Level 1", "Level 2", "Level 3", "Level 4", "Level 5"}) {
        support::ShippedLevel level(scene);
        bool found = false;
        for (const SceneObject* o : level.world().allObjects())
            found |= o->getScript<Mute>() != nullptr;
        EXPECT_TRUE(found) << scene;
    }
}

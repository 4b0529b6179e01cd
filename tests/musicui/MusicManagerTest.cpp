/*
 * Checks how a music object is carried over scene loads, changes its song in "Level 4", is muffled
 * by a filter when the player dies and is removed in "Level 5". Scenes get their content from
 * callbacks in Stage::extras, which must be set before the scene of that name is loaded. MenuMusic
 * starts an untagged manager in the menu, while tests about tags or a direct start use a plain
 * Stage and put the manager where they need it. Results are read from the audio source, the
 * filter, the pending delayed calls and the log, where "Player Died" shows that a manager heard a
 * death.
 */
#include <gtest/gtest.h>

#include "tests/musicui/Stage.hpp"

using namespace musicui;

namespace {
// Null is a normal answer when no object has the name, since a manager may be gone after a load.
// Tests that go on to use the result of this function assert on it first.
MusicManager* managerNamed(const World& world, const std::string& name) {
    SceneObject* o = world.find(name);
    return o != nullptr ? o->getScript<MusicManager>() : nullptr;
}

// The surviving manager starts in the menu, as in the game.
struct MenuMusic : Stage {
    MenuMusic() {
        extras["MainMenu"] = [](World& w) { addMusic(w, "Untagged"); };
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor. A failed load therefore shows up here, but the test still runs
        // on.
        EXPECT_TRUE(world.loadSceneNow("MainMenu"));
        // Lets the manager do its first-frame work before a test loads another scene or kills a
        // player.
        frames();
    }
    [[nodiscard]] MusicManager* music() const { return managerNamed(world, "Music"); }
};

// A death takes 3 s of game time to reload at 0.3 speed: 10 s of frames, plus a margin.
constexpr float kPastTheReload = 3.2f;
}  // namespace

// ---- main paths ------------------------------------------------------------------------------

TEST(MusicManager, TheFirstFrameLogsTheObjectNameAndTheFilterStartsOff) {
    MenuMusic stage;
    EXPECT_EQ(stage.log.count("Music"), 1);
    ASSERT_NE(stage.music(), nullptr);
    EXPECT_FALSE(filterOf(*stage.music())->enabled());
    EXPECT_TRUE(stage.music()->object().survivesSceneLoads());
}

TEST(MusicManager, OneSongRunsOnFromTheMenuIntoALevel) {
    MenuMusic stage;
    // This pointer is used again after the load, which holds only because the manager's object
    // survives it.
    AudioSource* source = sourceOf(*stage.music());
    stage.load("Level 1");
    // Going through the old source proves that this is the same object, not a new one that happens
    // to have the same name.
    ASSERT_EQ(stage.music(), source->object().getScript<MusicManager>());
    EXPECT_EQ(source->clip(), kMenuTheme);
    EXPECT_TRUE(source->isPlaying());
}

TEST(MusicManager, ADeathMuffles_TheReloadLiftsIt_AndTheSongRestartsThreeSecondsLater) {
    MenuMusic stage;
    stage.load("Level 1");
    MusicManager* music = stage.music();
    AudioSource* source = sourceOf(*music);
    Stage::kill(*stage.player());
    EXPECT_EQ(stage.log.count("Player Died"), 1);
    EXPECT_TRUE(filterOf(*music)->enabled());
    source->stop();  // so that the restart shows
    // 2.9 s stops short of the 3 s wait, so the song is silent and the filter still on. The 0.3 s
    // that follow make 3.2 s, past both the restart and the reload that lifts the filter.
    stage.gameSeconds(2.9f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(filterOf(*music)->enabled());
    stage.gameSeconds(0.3f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip(), kMenuTheme);
    EXPECT_FALSE(filterOf(*music)->enabled());
    EXPECT_EQ(stage.world.activeSceneName(), "Level 1");
}

TEST(MusicManager, TheReloadedLevelsPlayerIsFollowedToo) {
    MenuMusic stage;
    stage.load("Level 1");
    PlayerHealth* first = stage.player();
    // Taken while the first player is alive, because the raw pointer must not be used after the
    // reload.
    const Handle<PlayerHealth> firstHandle(first);
    Stage::kill(*first);
    stage.gameSeconds(kPastTheReload);
    PlayerHealth* second = stage.player();
    ASSERT_NE(second, nullptr);
    // The first player is gone with its scene (its memory may be reused, so no address test).
    ASSERT_FALSE(firstHandle);
    Stage::kill(*second);
    // One report from each player. A total of 2 also shows that the second player was not
    // subscribed to twice.
    EXPECT_EQ(stage.log.count("Player Died"), 2);
    EXPECT_TRUE(filterOf(*stage.music())->enabled());
}

TEST(MusicManager, Level4SwitchesToItsSongAndStartsItAgainWheneverItStops) {
    MenuMusic stage;
    AudioSource* source = sourceOf(*stage.music());
    stage.load("Level 4");
    EXPECT_EQ(source->clip(), kLevel4Song);
    EXPECT_TRUE(source->isPlaying());
    // In "Level 4" a stopped source plays again within the next frames() call. In "Level 1" it
    // stays silent until the restart that follows a death.
    source->stop();
    stage.frames();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip(), kLevel4Song);
}

// The tag decides survival, death handling and the "Level 5" rule; "Level 4" ignores it.
struct TagCase {
    const char* tag;
    // True for a manager that goes away with its scene, ignores deaths and stays in "Level 5".
    // False for one that survives loads, reacts to deaths and is removed in "Level 5".
    bool belongsToItsScene;
};

class ManagerTag : public ::testing::TestWithParam<TagCase> {};

TEST_P(ManagerTag, DecidesWhetherTheManagerSurvivesALoad) {
    Stage stage;
    stage.extras["Level 1"] = [](World& w) { addMusic(w, GetParam().tag); };
    ASSERT_TRUE(stage.world.loadSceneNow("Level 1"));
    stage.frames();
    // This test adds no music to the second scene, so an object named "Music" found there must
    // have come over from "Level 1".
    stage.load("No Player");
    EXPECT_EQ(stage.world.find("Music") == nullptr, GetParam().belongsToItsScene);
}

TEST_P(ManagerTag, DecidesWhetherADeathMufflesTheMusic) {
    Stage stage;
    stage.extras["Level 1"] = [](World& w) { addMusic(w, GetParam().tag); };
    ASSERT_TRUE(stage.world.loadSceneNow("Level 1"));
    stage.frames();
    MusicManager* music = managerNamed(stage.world, "Music");
    ASSERT_NE(music, nullptr);
    Stage::kill(*stage.player());
    EXPECT_EQ(filterOf(*music)->enabled(), !GetParam().belongsToItsScene);
    EXPECT_EQ(stage.log.count("Player Died"), GetParam().belongsToItsScene ? 0 : 1);
}

// Reached directly (a scene manager never subscribes), a death report still muffles, but only the
// surviving manager asks for the song to start again.
TEST_P(ManagerTag, DecidesWhetherADeathReportRestartsTheSong) {
    Stage stage;
    stage.extras["No Player"] = [](World& w) { addMusic(w, GetParam().tag); };
    ASSERT_TRUE(stage.world.loadSceneNow("No Player"));
    stage.frames();
    MusicManager* music = managerNamed(stage.world, "Music");
    ASSERT_NE(music, nullptr);
    // The sender is null and the arguments are empty, so the handler must not depend on either.
    music->OnPlayerDied(nullptr, {});
    EXPECT_TRUE(filterOf(*music)->enabled());
    // The delayed call is looked up by a string, which has to follow if the method is renamed.
    EXPECT_EQ(music->hasDelayedCall("restartSongAfterTime"), !GetParam().belongsToItsScene);
}

TEST_P(ManagerTag, DecidesWhetherLevel5RemovesIt) {
    Stage stage;
    stage.extras["Level 5"] = [](World& w) { addMusic(w, GetParam().tag); };
    ASSERT_TRUE(stage.world.loadSceneNow("Level 5"));
    stage.frames(2);
    // The reverse of the survival test: here the manager tied to its scene stays, and the one that
    // would outlive a load is removed.
    EXPECT_EQ(stage.world.find("Music") == nullptr, !GetParam().belongsToItsScene);
}

TEST_P(ManagerTag, Level4SwitchesTheSongWhateverTheTag) {
    Stage stage;
    stage.extras["Level 4"] = [](World& w) { addMusic(w, GetParam().tag); };
    ASSERT_TRUE(stage.world.loadSceneNow("Level 4"));
    stage.frames();
    MusicManager* music = managerNamed(stage.world, "Music");
    ASSERT_NE(music, nullptr);
    AudioSource* source = sourceOf(*music);
    // Neither expectation reads belongsToItsScene, so all four tags must give the same result.
    EXPECT_EQ(source->clip(), kLevel4Song);
    EXPECT_TRUE(source->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Tags, ManagerTag,
                         ::testing::Values(TagCase{"Untagged", false}, TagCase{"Music", false},
                                           TagCase{"Manager 1", true}, TagCase{"Manager 2", true}),
                         [](const auto& info) {
                             std::string name = info.param.tag;
                             // Test names may hold only letters, digits and underscores, so
                             // "Manager 1" becomes "Manager1". The names must still differ from
                             // one another after this.
                             std::erase(name, ' ');
                             return name;
                         });

// ---- edge cases ------------------------------------------------------------------------------

TEST(MusicManager, AnInstantDeathRaisesTwiceAndRestartsTheSongTwice) {
    MenuMusic stage;
    stage.load("Level 1");
    AudioSource* source = sourceOf(*stage.music());
    stage.player()->instantDeath({1.0f, 0.0f}, 0.0f, false);
    // One death reaches the manager as two reports, so its handler must bear being run twice in a
    // row.
    EXPECT_EQ(stage.log.count("Player Died"), 2);
    EXPECT_TRUE(filterOf(*stage.music())->enabled());
    EXPECT_TRUE(stage.music()->hasDelayedCall("restartSongAfterTime"));
    source->stop();
    stage.gameSeconds(kPastTheReload);
    EXPECT_TRUE(source->isPlaying());
    // After 3.2 s both 3 s waits are over, and no call may be left that would start the song again
    // later.
    EXPECT_FALSE(stage.music()->hasDelayedCall("restartSongAfterTime"));
}

TEST(MusicManager, TheSurvivingManagerIsGoneAfterItsFirstFrameInLevel5) {
    MenuMusic stage;
    // The level's own manager has another object name, so that find can tell it from the surviving
    // one, and a scene tag, so that it is allowed to stay.
    stage.extras["Level 5"] = [](World& w) { addMusic(w, "Manager 1", "Level 5 Music"); };
    stage.load("Level 5");
    stage.frames();
    EXPECT_EQ(stage.world.find("Music"), nullptr);
    SceneObject* own = stage.world.find("Level 5 Music");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->getPart<AudioSource>()->clip(), kMenuTheme);
    // Gone for good: later scene changes reach nothing of it.
    stage.load("Level 1");
    Stage::kill(*stage.player());
    // No manager is added to "Level 1" here, so a logged death could come only from one left over
    // from before.
    EXPECT_EQ(stage.log.count("Player Died"), 0);
}

TEST(MusicManager, ADeathInLevel5NeitherMufflesNorRestarts) {
    Stage stage;
    stage.extras["Level 5"] = [](World& w) { addMusic(w, "Manager 2"); };
    ASSERT_TRUE(stage.world.loadSceneNow("Level 5"));
    stage.frames();
    MusicManager* music = managerNamed(stage.world, "Music");
    ASSERT_NE(music, nullptr);
    Stage::kill(*stage.player());
    EXPECT_FALSE(filterOf(*music)->enabled());
    EXPECT_FALSE(music->hasDelayedCall());
}

TEST(MusicManager, ADeathRaisingNothingLeavesTheMusicUnmuffledThroughTheReload) {
    MenuMusic stage;
    stage.load("Level 1");
    // Must be set before the damage, which is what would otherwise raise the event.
    stage.player()->currentLevel = "Level 5";  // its health script raises no OnDie then
    stage.player()->takeDamage(1000, false, {}, false);
    EXPECT_FALSE(filterOf(*stage.music())->enabled());
    EXPECT_FALSE(stage.music()->hasDelayedCall());
    EXPECT_TRUE(sourceOf(*stage.music())->isPlaying());
}

TEST(MusicManager, ASceneWithoutAPlayerStillLiftsTheMuffling) {
    MenuMusic stage;
    stage.load("Level 1");
    Stage::kill(*stage.player());
    // The filter starts off, so without this check the last expectation would pass even if the
    // death had muffled nothing.
    ASSERT_TRUE(filterOf(*stage.music())->enabled());
    // Loads another scene at once instead of waiting for the reload, to show that the scene change
    // lifts the filter even with no new player to follow.
    stage.load("No Player");
    EXPECT_FALSE(filterOf(*stage.music())->enabled());
}

TEST(MusicManager, AnInactivePlayerIsNotTheOneFollowed) {
    MenuMusic stage;
    stage.extras["No Player"] = [](World& w) {
        addPlayer(w, "No Player")->object().setActive(false);
    };
    stage.load("No Player");
    PlayerHealth* sleeping = stage.player();
    ASSERT_NE(sleeping, nullptr);
    // Woken only after the load, when the manager has already looked for a player. The count of 0
    // shows that it does not pick up one that becomes active later.
    sleeping->object().setActive(true);
    Stage::kill(*sleeping);
    EXPECT_EQ(stage.log.count("Player Died"), 0);
}

// A manager started straight in a level (not from the menu) follows that level's deaths at
// once; one started in the menu waits for the first scene change.
TEST(MusicManager, StartedInALevelItFollowsThatLevelsPlayerFromItsFirstFrame) {
    // A plain Stage, because MenuMusic would start the manager in the menu and the level would
    // then come as a scene change.
    Stage stage;
    stage.extras["Level 1"] = [](World& w) { addMusic(w, "Untagged"); };
    ASSERT_TRUE(stage.world.loadSceneNow("Level 1"));
    stage.frames();
    Stage::kill(*stage.player());
    EXPECT_EQ(stage.log.count("Player Died"), 1);
}

TEST(MusicManager, StartedInTheMenuItIgnoresAPlayerThereUntilTheSceneChanges) {
    Stage stage;
    stage.extras["MainMenu"] = [](World& w) {
        // Gives the manager somebody to follow, so that the silence below is due to the scene it
        // started in.
        addPlayer(w, "MainMenu");
        addMusic(w, "Untagged");
    };
    ASSERT_TRUE(stage.world.loadSceneNow("MainMenu"));
    stage.frames();
    Stage::kill(*stage.player());
    EXPECT_EQ(stage.log.count("Player Died"), 0);
}

TEST(MusicManager, WithoutItsPartsItStillFollowsScenesAndDeaths) {
    Stage stage;
    stage.extras["MainMenu"] = [](World& w) {
        World::Construction batch(w);
        w.createObject("Bare").addScript<MusicManager>();
    };
    ASSERT_TRUE(stage.world.loadSceneNow("MainMenu"));
    stage.frames();
    // Each step reaches for a part that is absent: "Level 4" for the source, the change to "Level
    // 1" and the death for the filter, and the wait after it for the source again.
    stage.load("Level 4");
    stage.load("Level 1");
    Stage::kill(*stage.player());
    stage.gameSeconds(kPastTheReload);
    EXPECT_EQ(stage.log.count("Player Died"), 1);
    EXPECT_NE(stage.world.find("Bare"), nullptr);
}

TEST(MusicManager, WithoutALevel4SongTheMusicPlayingGoesOn) {
    MenuMusic stage;
    // Cleared before the load, since the switch to this song is made when "Level 4" is entered.
    stage.music()->gatewayToTheTruth = {};
    stage.load("Level 4");
    EXPECT_EQ(sourceOf(*stage.music())->clip(), kMenuTheme);
    EXPECT_TRUE(sourceOf(*stage.music())->isPlaying());
}

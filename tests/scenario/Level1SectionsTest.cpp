// Level 1 in four sections: running over a boundary, the animal goes on in the next section
// where it left the last; a death there costs only that section; the menu's song runs on over
// every boundary and still hears the animal's death.
#include <gtest/gtest.h>

#include "audio_ui/MusicManager.hpp"
#include "platform/physics/Collider.hpp"
#include "player/OpenDrums.hpp"
#include "player/PlayerController.hpp"
#include "player/PlayerHealth.hpp"
#include "tests/support/ShippedLevel.hpp"
#include "tests/support/SongsPlaying.hpp"

namespace {
struct Section {
    const char* scene;
    /// The scene before it, and the boundary there that leads into it.
    const char* from;
    const char* boundary;
    /// The top of the ground the boundary stands on.
    float groundY;
};
const Section kSections[] = {
    {"Level 1 · the camp", "Level 1", "To The Camp", 0},
    {"Level 1 · the ravine", "Level 1 · the camp", "To The Ravine", 7.5f},
    {"Level 1 · the palisade", "Level 1 · the ravine", "To The Palisade", 0},
};
// Both levels' animals are up and free by then (1.5 s at the level's start, 0.3 s later on).
constexpr float kReleased = 2.0f;

class Level1Sections : public ::testing::TestWithParam<Section> {};

float leftEdge(const SceneObject& area) {
    return area.position().x - 0.5f * area.getPart<BoxCollider>()->size().x;
}
}  // namespace

TEST_P(Level1Sections, RunningOverTheBoundaryTheAnimalGoesOnWhereItLeft) {
    const Section& s = GetParam();
    support::ShippedLevel level(s.from, "1 key D down\n");
    level.seconds(kReleased);
    const SceneObject& boundary = level.object(s.boundary);
    const float edge = leftEdge(boundary);
    // On the ground (or the rock) the boundary stands on, two strides before it.
    level.place("Player", {edge - 2.0f, s.groundY + 0.05f});
    float lastX = 0;
    ASSERT_TRUE(level.framesUntil(
        [&] {
            if (level.world().activeSceneName() == s.scene) return true;
            lastX = level.object("Player").position().x;
            return false;
        },
        3.0f));
    const SceneObject& player = level.object("Player");
    const float startX = player.position().x;
    EXPECT_NEAR(startX, lastX, 1.0f) << "it enters where it left";
    EXPECT_NEAR(startX, edge, 0.5f) << "at the boundary's edge";
    EXPECT_FALSE(level.object(s.boundary).activeInScene()) << "walking back does not reload";
    EXPECT_EQ(player.getScript<PlayerHealth>()->currentLevel, s.scene);
    EXPECT_EQ(player.getScript<PlayerController>()->currentLevel, s.scene);
    // The first drum was read on the way: the last drum's note is the second, and leads on.
    EXPECT_EQ(player.getScript<OpenDrums>()->noteNum, 1);
    EXPECT_TRUE(player.getScript<OpenDrums>()->changeLevelOnClose);
    level.seconds(1.0f);
    EXPECT_GT(player.position().x, startX + 3.0f) << "with the key still held it runs on";
}

TEST_P(Level1Sections, ADeathCostsOnlyTheSectionAndTheSongHearsIt) {
    const Section& s = GetParam();
    support::ShippedLevel game("MainMenu");
    game.seconds(1.0f);
    ASSERT_TRUE(game.world().loadSceneNow("Level 1"));
    game.seconds(1.0f);
    const Handle<SceneObject> song(game.objectsWith<MusicManager>().front());
    ASSERT_TRUE(game.world().loadSceneNow(s.scene));
    for (int frame = 0; frame < 60; ++frame) {
        game.frames();
        EXPECT_EQ(support::songsPlaying(game.world()), 1) << "frame " << frame;
    }
    EXPECT_TRUE(song.get() != nullptr) << "the menu's song runs on over the boundary";
    game.seconds(kReleased);
    devlog::Capture log;
    game.script<PlayerHealth>("Player").takeDamage(500, false, {0, 0}, false);
    ASSERT_TRUE(game.framesUntil(
        [&] { return game.scenes().size() > 3 && game.scenes().back() == s.scene; }, 15.0f));
    EXPECT_EQ(log.count("Player Died"), 1) << "the song is muffled for the death";
    EXPECT_TRUE(song.get() != nullptr);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevel1, Level1Sections, ::testing::ValuesIn(kSections));

// The end of the shipped Level 5: once the wolf is dead and its last drum played, putting the
// note away starts the ending (the animal walks home, the camera rises to the moon, the credits
// card), and the card leads to the menu by itself or, after a moment, at a tap or E.
#include <gtest/gtest.h>

#include "bosses/WolfBossDefeated.hpp"
#include "enemies/EnemyHealth.hpp"
#include "player/OpenDrums.hpp"
#include "tests/support/ShippedLevel.hpp"

namespace {
constexpr float kReleased = 3.0f;
// The closing cutscene raises the drum 5 s after the wolf's death.
constexpr float kDrumRaisedWithin = 8.0f;
// From the closed note: the walk, the rise to the moon, then the card.
constexpr float kCardShownAfter = 6.0f;
constexpr float kCardHeld = 8.0f;

SceneObject* wolfIn(World& world) {
    for (SceneObject* o : world.allObjects())
        if (o->getScript<WolfBossDefeated>() != nullptr) return o;
    return nullptr;
}

bool shown(const support::ShippedLevel& level, const std::string& name) {
    const SceneObject* o = level.world().find(name);
    return o != nullptr && o->activeInScene();
}

void pressKey(support::ShippedLevel& level, const std::string& key) {
    Input* input = level.world().module<Input>();
    input->inject(InputEvent::key(key, true));
    level.frames();
    input->inject(InputEvent::key(key, false));
    level.frames();
}

void tapScreen(support::ShippedLevel& level) {
    Input* input = level.world().module<Input>();
    const Vec2 middle{kCanvasWidth / 2, kCanvasHeight / 2};
    input->inject(InputEvent::touch(1, TouchPhase::Began, middle));
    level.frames();
    input->inject(InputEvent::touch(1, TouchPhase::Ended, middle));
    level.frames();
}

// The wolf dies where it waits, the closing cutscene raises the last drum beside the animal,
// and the animal opens it.
void readTheLastNote(support::ShippedLevel& level) {
    level.seconds(kReleased);
    SceneObject* wolf = wolfIn(level.world());
    ASSERT_NE(wolf, nullptr);
    auto* health = wolf->getScript<EnemyHealth>();
    while (health->getCurrentHealth() > 0) health->ReceiveDamage();
    ASSERT_TRUE(level.framesUntil([&] { return shown(level, "Final Drum"); }, kDrumRaisedWithin));
    level.frames(2);  // the animal may move again a moment after the drum rises
    pressKey(level, "E");
    ASSERT_TRUE(level.script<OpenDrums>("Player").isNoteOpened());
}

float cameraAboveTheAnimal(const support::ShippedLevel& level) {
    return level.object("Main Camera").position().y - level.object("Player").position().y;
}
}  // namespace

TEST(Level5Ending, PuttingTheLastNoteAwayPlaysTheWalkHomeTheRiseAndTheCreditsThenTheMenu) {
    // The wolf's clearing is the level's last section: its ending plays there as in the level.
    for (const char* scene : {"Level 5", "Level 5 · the clearing"}) {
        SCOPED_TRACE(scene);
        support::ShippedLevel level(scene);
        readTheLastNote(level);
        const float readAt = level.object("Player").position().x;
        const float cameraBefore = cameraAboveTheAnimal(level);
        pressKey(level, "E");
        EXPECT_FALSE(level.script<OpenDrums>("Player").isNoteOpened());

        level.seconds(kCardShownAfter - 0.5f);
        EXPECT_EQ(level.world().activeSceneName(), scene);
        EXPECT_FALSE(shown(level, "Credits"));
        EXPECT_FALSE(shown(level, "HUD"));
        EXPECT_LT(level.object("Player").position().x, readAt - 5.0f);  // gone home, westwards
        EXPECT_GT(cameraAboveTheAnimal(level), cameraBefore + 5.0f);    // up to the moon

        level.seconds(1.0f);
        EXPECT_TRUE(shown(level, "Credits"));
        level.seconds(kCardHeld - 1.0f);
        EXPECT_EQ(level.world().activeSceneName(), scene);  // the card is held a while
        EXPECT_TRUE(
            level.framesUntil([&] { return level.world().activeSceneName() == "MainMenu"; }, 2.0f));
    }
}

TEST(Level5Ending, WaitsForAsLongAsTheLastNoteIsRead) {
    support::ShippedLevel level("Level 5");
    readTheLastNote(level);
    const float readAt = level.object("Player").position().x;
    level.seconds(30.0f);
    EXPECT_EQ(level.world().activeSceneName(), "Level 5");
    EXPECT_TRUE(level.script<OpenDrums>("Player").isNoteOpened());
    EXPECT_FALSE(shown(level, "Credits"));
    EXPECT_TRUE(shown(level, "HUD"));
    EXPECT_TRUE(shown(level, "Dawn"));  // only the moonlight brightens while it is read
    EXPECT_NEAR(level.object("Player").position().x, readAt, 0.01f);
}

struct PauseAsked {
    const char* name;
    void (*ask)(support::ShippedLevel&);
};

class PauseDuringTheEnding : public testing::TestWithParam<PauseAsked> {};

TEST_P(PauseDuringTheEnding, DoesNotPauseItNorBringTheButtonsBack) {
    support::ShippedLevel level("Level 5");
    readTheLastNote(level);
    pressKey(level, "E");
    level.seconds(2.0f);
    ASSERT_FALSE(shown(level, "HUD"));
    GetParam().ask(level);
    level.seconds(0.5f);
    EXPECT_FALSE(shown(level, "HUD"));
    EXPECT_FALSE(shown(level, "Controls"));
    EXPECT_FALSE(shown(level, "Pause Panel"));
    EXPECT_FLOAT_EQ(level.world().timeScale(), 1.0f) << "not paused";
    EXPECT_TRUE(
        level.framesUntil([&] { return level.world().activeSceneName() == "MainMenu"; }, 15.0f));
}

// Escape, and the game coming back from another app or a hidden tab.
INSTANTIATE_TEST_SUITE_P(
    Level5Ending, PauseDuringTheEnding,
    testing::Values(PauseAsked{"Escape", [](support::ShippedLevel& l) { pressKey(l, "Escape"); }},
                    PauseAsked{"ComingBack",
                               [](support::ShippedLevel& l) {
                                   l.world().module<Input>()->inject(InputEvent::returned());
                                   l.frames();
                               }}),
    [](const testing::TestParamInfo<PauseAsked>& info) { return std::string(info.param.name); });

struct Skip {
    const char* name;
    void (*press)(support::ShippedLevel&);
};

class CreditsSkip : public testing::TestWithParam<Skip> {};

TEST_P(CreditsSkip, GoesToTheMenuAfterAMomentButNotAtOnce) {
    support::ShippedLevel level("Level 5");
    readTheLastNote(level);
    pressKey(level, "E");
    ASSERT_TRUE(level.framesUntil([&] { return shown(level, "Credits"); }, kCardShownAfter + 1));
    GetParam().press(level);
    level.seconds(0.5f);
    EXPECT_EQ(level.world().activeSceneName(), "Level 5");  // not while the card comes up
    level.seconds(1.5f);
    GetParam().press(level);
    level.frames();  // the load asked for happens at the start of the next frame
    EXPECT_EQ(level.world().activeSceneName(), "MainMenu");
}

INSTANTIATE_TEST_SUITE_P(
    Level5Ending, CreditsSkip,
    testing::Values(Skip{"KeyE", [](support::ShippedLevel& l) { pressKey(l, "E"); }},
                    Skip{"Tap", [](support::ShippedLevel& l) { tapScreen(l); }}),
    [](const testing::TestParamInfo<Skip>& info) { return std::string(info.param.name); });

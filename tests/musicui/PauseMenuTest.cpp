/*
 * Checks that Escape pauses a level only while time runs at exactly normal speed, and that a pause
 * swaps the regular canvas for the pause canvas and sets the time scale to 0. PausableLevel adds
 * both canvases and the menu to a Stage world. Its pressKey injects a key-down, runs one frame and
 * queues the release for the next, so the order of speed change, frame and key decides what the
 * menu sees.
 */
#include <gtest/gtest.h>

#include "tests/musicui/Stage.hpp"

using namespace musicui;

namespace {
struct PausableLevel : Stage {
    SceneObject* pausePanel = nullptr;
    SceneObject* interface = nullptr;
    PauseMenu* menu = nullptr;

    PausableLevel() {
        World::Construction batch(world);
        interface = &world.createObject("Regular Canvas");
        pausePanel = &world.createObject("Pause Canvas");
        // Starts hidden, so that finding it active later proves the menu showed it.
        pausePanel->setActive(false);
        menu = world.createObject("Pause Menu").addScript<PauseMenu>();
        setField(*menu, "pauseCanvas", "Pause Canvas");
        setField(*menu, "regularCanvas", "Regular Canvas");
    }
    [[nodiscard]] bool paused() const {
        return pausePanel->activeSelf() && !interface->activeSelf() && world.timeScale() == 0.0f;
    }
};
}  // namespace

TEST(PauseMenu, EscapeAtNormalSpeedSwapsThePanelsAndStopsTime) {
    PausableLevel level;
    level.frames();
    level.pressKey("Escape");
    EXPECT_FALSE(level.interface->activeSelf());
    EXPECT_TRUE(level.pausePanel->activeSelf());
    EXPECT_FLOAT_EQ(level.world.timeScale(), 0.0f);
}

TEST(PauseMenu, NoEscapeNoPause) {
    PausableLevel level;
    level.frames(10);
    level.pressKey("Space");
    EXPECT_TRUE(level.interface->activeSelf());
    EXPECT_FALSE(level.pausePanel->activeSelf());
    EXPECT_FLOAT_EQ(level.world.timeScale(), 1.0f);
}

// Any speed but exactly 1 (a dying player, a level script's slow motion, already paused).
class PauseAtSpeed : public ::testing::TestWithParam<float> {};

TEST_P(PauseAtSpeed, EscapeDoesNothing) {
    PausableLevel level;
    level.world.setTimeScale(GetParam());
    level.frames();
    level.pressKey("Escape");
    EXPECT_TRUE(level.interface->activeSelf());
    EXPECT_FALSE(level.pausePanel->activeSelf());
    EXPECT_FLOAT_EQ(level.world.timeScale(), GetParam());
}

// 0.999 shows that the speed must be 1 itself and not merely close to it; 2 shows that faster time
// blocks the pause too.
INSTANTIATE_TEST_SUITE_P(Speeds, PauseAtSpeed, ::testing::Values(0.3f, 0.0f, 0.5f, 0.999f, 2.0f));

TEST(PauseMenu, ASecondEscapeWhilePausedChangesNothing) {
    PausableLevel level;
    level.frames();
    level.pressKey("Escape");
    // Takes in the release that pressKey left queued, so the next press is a fresh key-down rather
    // than a held key.
    level.frames();
    // The designer's panel shows its own pages; a second Escape must not bring back the first.
    level.pausePanel->setActive(false);
    level.pressKey("Escape");
    EXPECT_FALSE(level.pausePanel->activeSelf());
    EXPECT_FALSE(level.interface->activeSelf());
    EXPECT_FLOAT_EQ(level.world.timeScale(), 0.0f);
}

TEST(PauseMenu, AKeyHeldFromBeforeNormalSpeedReturnsDoesNotPause) {
    PausableLevel level;
    level.world.setTimeScale(0.3f);
    // No release follows, so the key goes down in the 0.3 frame and is merely held once the speed
    // is 1.
    level.input->inject(InputEvent::key("Escape", true));
    level.frames();
    level.world.setTimeScale(1.0f);
    level.frames(5);  // still held, but it went down long ago
    EXPECT_FALSE(level.paused());
}

TEST(PauseMenu, ADyingPlayersSlowMotionCannotBePaused) {
    Stage stage;
    // Must be set before the scene loads, because the scene's builder looks up its extras while it
    // runs.
    stage.extras["Level 1"] = [](World& w) {
        World::Construction batch(w);
        w.createObject("Pause Menu").addScript<PauseMenu>();
    };
    ASSERT_TRUE(stage.world.loadSceneNow("Level 1"));
    stage.frames();
    Stage::kill(*stage.player());
    stage.pressKey("Escape");
    EXPECT_FLOAT_EQ(stage.world.timeScale(), 0.3f);
}

TEST(PauseMenu, WithoutItsPanelsEscapeStillStopsTime) {
    Stage stage;
    {
        World::Construction batch(stage.world);
        // Neither canvas field is set, so the swap has nothing to act on.
        stage.world.createObject("Pause Menu").addScript<PauseMenu>();
    }
    stage.frames();
    stage.pressKey("Escape");
    EXPECT_FLOAT_EQ(stage.world.timeScale(), 0.0f);
}

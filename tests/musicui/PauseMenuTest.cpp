/*
 * Runs a pause menu in a small scene, feeds it key and window-return events, and checks the time
 * scale and which canvas is active. Injected input takes effect only when a frame runs, so each
 * test injects, steps frames and then looks. Escape pauses only from a time scale of exactly 1,
 * and the same holds for the window's return, which also needs a panel to show. Most tests share
 * one fixture with both canvases; two build a bare menu on a plain stage instead.
 */
#include <gtest/gtest.h>

#include "tests/musicui/Stage.hpp"

using namespace musicui;

namespace {
// The two panels are tied to the menu by object name, so the names given to createObject and to
// setField must match. The pause panel starts inactive, as in live play.
struct PausableLevel : Stage {
    SceneObject* pausePanel = nullptr;
    SceneObject* interface = nullptr;
    PauseMenu* menu = nullptr;

    PausableLevel() {
        World::Construction batch(world);
        interface = &world.createObject("Regular Canvas");
        pausePanel = &world.createObject("Pause Canvas");
        pausePanel->setActive(false);
        menu = world.createObject("Pause Menu").addScript<PauseMenu>();
        setField(*menu, "pauseCanvas", "Pause Canvas");
        setField(*menu, "regularCanvas", "Regular Canvas");
    }
    // Demands all three signs at once, so a half-done pause, such as stopped time with the regular
    // canvas still showing, counts as not paused.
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

// 0.999 sits in the list to pin an exact comparison: a tolerance around 1 would let it pause.
INSTANTIATE_TEST_SUITE_P(Speeds, PauseAtSpeed, ::testing::Values(0.3f, 0.0f, 0.5f, 0.999f, 2.0f));

TEST(PauseMenu, ASecondEscapeWhilePausedChangesNothing) {
    PausableLevel level;
    level.frames();
    level.pressKey("Escape");
    // pressKey queues the release after its own frame, so this frame takes it in and the next
    // Escape counts as a fresh press.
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
    // No release is injected, so the frame at 0.3 uses up the moment of the press. When the speed
    // is back at 1 the key is merely held, which must not pause.
    level.input->inject(InputEvent::key("Escape", true));
    level.frames();
    level.world.setTimeScale(1.0f);
    level.frames(5);  // still held, but it went down long ago
    EXPECT_FALSE(level.paused());
}

TEST(PauseMenu, ADyingPlayersSlowMotionCannotBePaused) {
    Stage stage;
    // Must be filled in before the load, because the scene's builder looks up its extras while it
    // runs, after adding the player.
    stage.extras["Level 1"] = [](World& w) {
        World::Construction batch(w);
        w.createObject("Pause Menu").addScript<PauseMenu>();
    };
    ASSERT_TRUE(stage.world.loadSceneNow("Level 1"));
    stage.frames();
    // 1000 damage against a maximum health of 100 kills at once, and the death drops the time
    // scale to 0.3.
    Stage::kill(*stage.player());
    stage.pressKey("Escape");
    EXPECT_FLOAT_EQ(stage.world.timeScale(), 0.3f);
}

// Escape stops time even with neither canvas set, whereas the window's return leaves a menu
// without a pause panel running.
TEST(PauseMenu, WithoutItsPanelsEscapeStillStopsTime) {
    Stage stage;
    {
        World::Construction batch(stage.world);
        stage.world.createObject("Pause Menu").addScript<PauseMenu>();
    }
    stage.frames();
    stage.pressKey("Escape");
    EXPECT_FLOAT_EQ(stage.world.timeScale(), 0.0f);
}

// Back from another app, a hidden tab or a phone turned upright: the window's return reaches the
// game as input of its own.
namespace {
void comeBack(Stage& stage) {
    stage.input->inject(InputEvent::returned());
    stage.frames();
}
}  // namespace

TEST(PauseMenu, ComingBackToLivePlayShowsThePausePanel) {
    PausableLevel level;
    level.frames(10);
    comeBack(level);
    EXPECT_TRUE(level.paused());
    level.frames(10);  // and it waits there: only the panel's buttons resume
    EXPECT_TRUE(level.paused());
}

TEST(PauseMenu, ComingBackLeavesAGameNotInLivePlayAsItWas) {
    struct Case {
        const char* what;
        std::function<void(PausableLevel&)> before;
        float timeScale;  // afterwards
        bool panel;
    };
    const std::vector<Case> cases = {
        {"already paused: it stays paused, not resumed",
         [](PausableLevel& l) { l.pressKey("Escape"); }, 0.0f, true},
        {"a dying player's slow motion", [](PausableLevel& l) { l.world.setTimeScale(0.3f); }, 0.3f,
         false},
        {"stopped by a level script", [](PausableLevel& l) { l.world.setTimeScale(0.0f); }, 0.0f,
         false},
        {"the menu switched off (the ending)",
         [](PausableLevel& l) { l.menu->object().setActive(false); }, 1.0f, false},
        {"a menu with no panel to resume from", [](PausableLevel& l) { l.menu->pauseCanvas = {}; },
         1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PausableLevel level;
        level.frames();
        c.before(level);
        // Lets the change settle first; in the Escape case this also takes in the key's release,
        // so the return event is the only new input.
        level.frames(2);
        comeBack(level);
        level.frames(2);
        EXPECT_FLOAT_EQ(level.world.timeScale(), c.timeScale);
        EXPECT_EQ(level.pausePanel->activeSelf(), c.panel);
    }
}

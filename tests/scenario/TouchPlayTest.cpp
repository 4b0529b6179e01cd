// Touch play on the shipped Level 1, with fingers only: the stick's jump matches the keyboard's,
// the on-screen buttons do what their keys do, and fingers on the controls are no taps on the
// world.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "player/OpenDrums.hpp"
#include "player/PlayerMovement.hpp"
#include "tests/support/DemoRun.hpp"

namespace {
// Frames until the level's player is released and stands on the ground (it is released 1.5 s
// in).
constexpr int kSettleFrames = 120;

class TouchLevel {
  public:
    TouchLevel() {
        devlog::setStderr(false);
        world_ = buildGame(support::shippedContent(), true);
        EXPECT_NE(world_, nullptr);
        EXPECT_TRUE(world_->loadSceneNow("Level 1"));
        frames(kSettleFrames);
    }
    ~TouchLevel() { devlog::setStderr(true); }
    TouchLevel(const TouchLevel&) = delete;
    TouchLevel& operator=(const TouchLevel&) = delete;

    World& world() { return *world_; }
    SceneObject& player() { return *world_->find("Player"); }
    Input& input() { return *world_->module<Input>(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world_->runFrame(1.0f / 60.0f);
            highest_ = std::max(highest_, player().position().y);
        }
    }
    /// The highest the animal got since the last call, above where it stood then.
    float riseSince(float standingY) const { return highest_ - standingY; }
    void resetHighest() { highest_ = player().position().y; }

    /// The centre of the widget on the object named `name`, in the canvas touches use.
    Vec2 widgetCentre(const std::string& name) {
        SceneObject* o = world_->find(name);
        EXPECT_NE(o, nullptr) << name;
        const auto* w = o != nullptr ? o->getPart<UiWidget>() : nullptr;
        return w != nullptr ? w->rect.centre(input().canvas()) : Vec2{};
    }
    void touch(long long finger, TouchPhase phase, Vec2 at) {
        input().inject(InputEvent::touch(finger, phase, at));
    }
    /// A finger down and up again on `at`, a frame apart.
    void tap(long long finger, Vec2 at) {
        touch(finger, TouchPhase::Began, at);
        frames(1);
        touch(finger, TouchPhase::Ended, at);
        frames(1);
    }
    void key(const std::string& name) {
        input().inject(InputEvent::key(name, true));
        frames(1);
        input().inject(InputEvent::key(name, false));
        frames(1);
    }

  private:
    std::unique_ptr<World> world_;
    float highest_ = -1e9f;
};

// Two seconds of flight is more than any jump takes.
constexpr int kJumpFrames = 120;

float spaceJumpHeight() {
    TouchLevel level;
    const float standing = level.player().position().y;
    level.resetHighest();
    level.key("Space");
    level.frames(kJumpFrames);
    return level.riseSince(standing);
}

float stickJumpHeight(int heldFrames) {
    TouchLevel level;
    const Vec2 stick = level.widgetCentre("Joystick");
    const float standing = level.player().position().y;
    level.resetHighest();
    level.touch(1, TouchPhase::Began, stick);
    level.touch(1, TouchPhase::Moved, stick + Vec2{0, 200});
    level.frames(heldFrames);
    level.touch(1, TouchPhase::Ended, stick);
    level.frames(kJumpFrames);
    return level.riseSince(standing);
}
}  // namespace

TEST(StickJump, AShortPushRisesAsHighAsOneSpacePress) {
    const float space = spaceJumpHeight();
    ASSERT_GT(space, 0.5f);
    for (int held : {1, 5, 10}) EXPECT_NEAR(stickJumpHeight(held), space, space * 0.05f) << held;
}

TEST(StickJump, HeldUpItJumpsAgainOnLanding) {
    TouchLevel level;
    const Vec2 stick = level.widgetCentre("Joystick");
    level.touch(1, TouchPhase::Began, stick);
    level.touch(1, TouchPhase::Moved, stick + Vec2{0, 200});
    int takeOffs = 0;
    bool wasGrounded = true;
    for (int f = 0; f < 240; ++f) {
        level.frames(1);
        const bool grounded = level.player().getScript<PlayerMovement>()->isGrounded();
        if (wasGrounded && !grounded) ++takeOffs;
        wasGrounded = grounded;
    }
    EXPECT_GE(takeOffs, 2);
}

namespace {
// Puts the animal beside the first drum of the level, standing.
void standAtFirstDrum(TouchLevel& level) {
    const SceneObject* drum = nullptr;
    for (const SceneObject* o : level.world().allObjects())
        if (o->layer() == 10 && o->activeInScene()) {
            drum = o;
            break;
        }
    ASSERT_NE(drum, nullptr);
    level.player().setPosition({drum->position().x - 0.5f, drum->position().y + 0.5f, 0});
    level.frames(30);
}

bool noteOpen(TouchLevel& level) {
    return level.player().getScript<OpenDrums>()->isNoteOpened();
}
}  // namespace

TEST(TouchOnControls, SteeringNearADrumDoesNotOpenIt) {
    TouchLevel level;
    standAtFirstDrum(level);
    const Vec2 stick = level.widgetCentre("Joystick");
    level.touch(1, TouchPhase::Began, stick);
    level.frames(2);
    EXPECT_FALSE(noteOpen(level));
    // With the stick still held, a tap of the other thumb on the world opens it.
    level.tap(2, {960, 700});
    EXPECT_TRUE(noteOpen(level));
}

TEST(TouchOnControls, TheBiteButtonIsNoTapOnTheWorld) {
    TouchLevel level;
    standAtFirstDrum(level);
    level.tap(1, level.widgetCentre("Bite Button"));
    EXPECT_FALSE(noteOpen(level));
}

TEST(TouchOnControls, TheActionButtonOpensAndClosesADrumNote) {
    TouchLevel level;
    standAtFirstDrum(level);
    level.tap(1, level.widgetCentre("Action Button"));
    EXPECT_TRUE(noteOpen(level));
    level.tap(1, level.widgetCentre("Action Button"));
    EXPECT_FALSE(noteOpen(level));
}

TEST(TouchOnControls, ThePauseButtonPauses) {
    TouchLevel level;
    level.tap(1, level.widgetCentre("Pause Button"));
    EXPECT_EQ(level.world().timeScale(), 0.0f);
    EXPECT_TRUE(level.world().find("Pause Panel")->activeSelf());
}

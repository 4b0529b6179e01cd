// The end-of-level area: deaf until its delay has passed, then starting the closing cutscene
// whenever the player stands in it.

#include <gtest/gtest.h>

#include "level/Ending.hpp"
#include "tests/gates/GateRig.hpp"

namespace {
using gate_rig::Scene;
using gate_rig::setField;

// EndArea wires a trigger box to a cutscene object, both switched off, and puts the player inside
// or outside. After the delay the script enables the box; physics then reports the player inside,
// and the script activates the cutscene object, which starts it playing. The tests watch that
// object's active state to tell when this chain has completed.
constexpr Vec2 kInsideArea{0.0f, 0.0f};
// The 4 by 4 box reaches 2 units from the origin, so a player 0.8 wide at x = 10 is well clear of
// it.
constexpr Vec2 kOutsideArea{10.0f, 0.0f};

/// The area at the origin, its box switched off as the level data authors it.
struct EndArea {
    explicit EndArea(float timeToActivate, Vec2 playerAt = kInsideArea)
        : scene(
              [&](Scene& s) {
                  cutscene = s.addCutscene("Closing Cutscene");
                  // A CutscenePlayer plays when its object becomes active, so it has to start off
                  // for the script to be what starts it.
                  cutscene->object().setActive(false);
                  SceneObject& area = s.addArea("End Area", {0.0f, 0.0f}, {4.0f, 4.0f});
                  box = area.getPart<BoxCollider>();
                  box->setEnabled(false);
                  ending = area.addScript<Ending>();
                  setField(*ending, "timeline", "Closing Cutscene");
                  setField(*ending, "timeToActivate", timeToActivate);
              },
              playerAt) {}

    CutscenePlayer* cutscene = nullptr;
    BoxCollider* box = nullptr;
    Ending* ending = nullptr;
    Scene scene;
};

// ---- main paths -------------------------------------------------------------------------------

class EndingDelay : public testing::TestWithParam<float> {};

TEST_P(EndingDelay, IgnoresThePlayerUntilTheDelayHasPassedThenStartsTheCutscene) {
    const float delay = GetParam();
    EndArea end(delay);
    const double firstFrameAt =
        0.0;  // game time of the script's first frame: before the clock moves
    // Gives -1 if nothing happens within 600 frames, about 10 s, which is ample for the longest
    // delay of 2 s; the assertion then stops the test before the times are compared.
    const int frames = end.scene.framesUntil([&] { return end.cutscene->object().activeSelf(); });
    ASSERT_GT(frames, 0);
    const double startedAt = end.scene.world.time().time;
    EXPECT_GE(startedAt - firstFrameAt, delay - 1e-4) << "started before the area woke up";
    // The next physics step after the wake-up starts it: at most two frames of 1/60 s later.
    EXPECT_LE(startedAt - firstFrameAt, delay + 3.0 / 60.0 + 1e-4);
    EXPECT_TRUE(end.box->enabled());
    EXPECT_TRUE(end.cutscene->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Delays, EndingDelay, testing::Values(0.0f, 0.5f, 2.0f));

TEST(Ending, DelayCountsScaledTime) {
    EndArea end(1.0f);
    end.scene.world.setTimeScale(0.5f);
    end.scene.seconds(1.5f);
    EXPECT_FALSE(end.cutscene->object().activeSelf()) << "only 0.75 s of game time have passed";
    // Brings the total to 2.2 s of real time, or 1.1 s of game time: past the 1 s delay, with a
    // little left for a physics step to report the player.
    end.scene.seconds(0.7f);
    EXPECT_TRUE(end.cutscene->object().activeSelf());
}

TEST(Ending, PlayerArrivingLaterStartsIt) {
    EndArea end(0.2f, kOutsideArea);
    end.scene.seconds(1.0f);
    EXPECT_FALSE(end.cutscene->object().activeSelf());
    end.scene.player->setPosition(Vec3(kInsideArea));
    end.scene.frames(3);
    EXPECT_TRUE(end.cutscene->object().activeSelf());
}

TEST(Ending, SwitchesTheCutsceneBackOnWhileThePlayerStaysInside) {
    EndArea end(0.0f);
    end.scene.frames(4);
    ASSERT_TRUE(end.cutscene->object().activeSelf());
    // The player has not moved, so a reaction to entering alone would leave the cutscene off.
    end.cutscene->object().setActive(false);
    end.scene.frames(3);
    EXPECT_TRUE(end.cutscene->object().activeSelf());
}

// ---- errors -----------------------------------------------------------------------------------

TEST(Ending, OtherBodiesInTheAreaChangeNothing) {
    EndArea end(0.0f, kOutsideArea);
    SceneObject& crate = end.scene.world.createObject("Crate");
    auto* body = crate.addPart<Rigidbody>(BodyType::Dynamic);
    // Without gravity the crate stays at the origin, inside the area, for the whole wait.
    body->setGravityScale(0.0f);
    crate.addPart<BoxCollider>()->setSize({0.5f, 0.5f});
    end.scene.seconds(0.5f);
    EXPECT_TRUE(end.box->enabled());
    EXPECT_FALSE(end.cutscene->object().activeSelf());
}

// The player stands at the origin by default, so once awake the area reports it while `timeline`
// is unset.
TEST(Ending, AreaWithoutACutsceneStillWakesUp) {
    BoxCollider* box = nullptr;
    Scene scene([&](Scene& s) {
        SceneObject& area = s.addArea("End Area", {0.0f, 0.0f}, {4.0f, 4.0f});
        box = area.getPart<BoxCollider>();
        box->setEnabled(false);
        setField(*area.addScript<Ending>(), "timeToActivate", 0.1f);
    });
    scene.seconds(0.5f);
    EXPECT_TRUE(box->enabled());
    EXPECT_NE(scene.world.find("End Area"), nullptr);
}
}  // namespace

/*
 * Runs the player's movement scripts through whole frames of a small scene and reads back
 * positions, animator values and the trail's colour. The first tests call the smoothing function
 * alone. The others build a Rig, let it settle where they need the ground, change inputs or
 * fields, run frames and compare. The order of input changes and frames is part of what a test
 * checks, because the commanded move carries over from one frame to the next. Fields that scripts
 * must find at creation go in through the Rig's configure callback.
 */
#include <gtest/gtest.h>

#include "tests/player/PlayerRig.hpp"

using player_rig::Rig;
using player_rig::setField;

TEST(Smoothing, FirstStepTowardsATargetMatchesTheSpring) {
    // 0 -> 10 with a 0.05 s smoothing time over one 0.02 s step: omega 40, x 0.8.
    float velocity = 0.0f;
    // The spring factor, a rational approximation of exp(-0.8), is about 0.4489. That gives 10 -
    // 18 x 0.4489 = 1.9193 for the value and 320 x 0.4489 = 143.66 for the velocity.
    const float result = CharacterController2D::smoothDamp(0.0f, 10.0f, velocity, 0.05f, 0.02f);
    EXPECT_NEAR(result, 1.9193f, 1e-3f);
    EXPECT_NEAR(velocity, 143.66f, 0.05f);
}

TEST(Smoothing, NeverOvershootsTheTarget) {
    struct Case {
        float current, target, velocity;
    };
    // A carried velocity far beyond what the gap needs would fling the value past the target.
    const Case cases[] = {{0, 10, 5000}, {10, 0, -5000}, {-3, 2, 900}};
    for (const Case& c : cases) {
        // The velocity is updated in place, so each const row needs a copy to work on.
        float v = c.velocity;
        const float r = CharacterController2D::smoothDamp(c.current, c.target, v, 0.05f, 0.02f);
        // Compared exactly: the result has to be the target itself with the velocity cleared, or
        // the leftover speed would push the next step past it.
        EXPECT_EQ(r, c.target) << c.current << " -> " << c.target;
        EXPECT_EQ(v, 0.0f);
    }
}

TEST(Smoothing, ConvergesOnTheTargetOverSteps) {
    float v = 0.0f;
    float x = 0.0f;
    // Fifty steps make one second, twenty smoothing times. v must carry over from step to step,
    // since the spring's motion lives in it.
    for (int i = 0; i < 50; ++i) x = CharacterController2D::smoothDamp(x, 8.0f, v, 0.05f, 0.02f);
    EXPECT_NEAR(x, 8.0f, 1e-3f);
}

TEST(Movement, KeysJoystickAndDecayCombineInTheirOrder) {
    // runSpeed 40, slideSpeed 60 and 1/60 s frames: one decay takes 1 unit off.
    Rig rig;
    rig.settle();
    // The expected values in turn: 40 - 1 = 39, 0.5 x 40 = 20, 20 - 2 = 18 and -0.001 x 40 =
    // -0.04.
    rig.key("D", true);
    rig.frames();
    EXPECT_FLOAT_EQ(rig.movement->commandedMove(), 39.0f);  // key, then the idle stick decays it
    rig.joystick->horizontal = 0.5f;
    rig.frames();
    EXPECT_FLOAT_EQ(rig.movement->commandedMove(), 20.0f);  // a deflected stick wins
    rig.joystick->horizontal = 0.0f;
    rig.key("D", false);
    rig.frames();
    EXPECT_FLOAT_EQ(rig.movement->commandedMove(), 18.0f);  // neither: the decay runs twice
    rig.joystick->horizontal = -0.001f;
    rig.frames();
    EXPECT_FLOAT_EQ(rig.movement->commandedMove(), -0.04f);  // any deflection sets it directly
    // The animator gets the size of the command without its sign.
    EXPECT_FLOAT_EQ(rig.animator->getFloat("Speed"), 0.04f);
}

TEST(Movement, WithoutSlideSpeedTheCommandNeverDecays) {
    // The callback runs after the rig has set its default of 60, so this zero stays. The stick
    // then commands 0.25 x 40 = 10, and twenty idle frames take nothing off.
    Rig rig([](Rig& r) { setField(*r.movement, "slideSpeed", 0.0); });
    rig.settle();
    rig.joystick->horizontal = 0.25f;
    rig.frames();
    rig.joystick->horizontal = 0.0f;
    rig.frames(20);
    EXPECT_FLOAT_EQ(rig.movement->commandedMove(), 10.0f);
}

TEST(Movement, RunsTurnsAndFacesWithPointNineScales) {
    Rig rig;
    rig.settle();
    rig.key("D", true);
    rig.frames(30);
    EXPECT_GT(rig.body->velocity().x, 4.0f);
    EXPECT_GT(rig.player->position().x, 1.0f);
    rig.key("D", false);
    rig.key("A", true);
    rig.frames(30);
    // The sign of the x scale is the facing, so a turn must flip the sign and keep the 0.9.
    EXPECT_FLOAT_EQ(rig.player->localScale().x, -0.9f);
    EXPECT_LT(rig.body->velocity().x, 0.0f);
    rig.key("A", false);
    rig.key("D", true);
    rig.frames(10);
    EXPECT_FLOAT_EQ(rig.player->localScale().x, 0.9f);
}

TEST(Movement, TheEndingTurnsTheAnimalLeftOnce) {
    Rig rig([](Rig& r) {
        SceneObject& ending = r.world.createObject("Ending");
        ending.setActive(false);
        setField(*r.movement, "ending1", "Ending");
    });
    rig.settle();
    rig.player->setLocalScale({0.9f, 1.0f, 1.0f});
    rig.world.find("Ending")->setActive(true);
    rig.frames();
    // The whole scale is replaced, z included, not just the sign of x.
    EXPECT_EQ(rig.player->localScale(), (Vec3{-1.0f, 1.0f, 0.0f}));
    // Undoes the turn while the ending is still active, so a second turn in the next frame would
    // show.
    rig.player->setLocalScale({0.9f, 1.0f, 1.0f});
    rig.frames();
    EXPECT_FLOAT_EQ(rig.player->localScale().x, 0.9f);
}

TEST(Movement, JumpsFromTheGroundAndFadesTheTrailInTheAir) {
    Rig rig([](Rig& r) {
        setField(*r.movement, "TrailAppearSpeed", 1.0);
        setField(*r.movement, "TrailDisapearSpeed", 1.0);
    });
    rig.settle();
    ASSERT_TRUE(rig.movement->isGrounded());
    EXPECT_FALSE(rig.animator->getBool("IsJumping"));
    const float alphaOnGround = rig.trail->startColor.a;
    rig.key("Space", true);
    rig.frames();
    // The key is down for a single frame; the climb has to go on without it.
    rig.key("Space", false);
    rig.frames(20);
    EXPECT_GT(rig.player->position().y, 1.5f);
    EXPECT_TRUE(rig.animator->getBool("IsJumping"));
    EXPECT_FALSE(rig.movement->isGrounded());
    EXPECT_GT(rig.trail->startColor.a, alphaOnGround);
}

TEST(Movement, JumpRequestsAreDroppedWhenTheyCannotBeServed) {
    struct Case {
        const char* when;
        std::function<void(Rig&)> prepare;
    };
    const Case cases[] = {
        {"airborne",
         [](Rig& r) {
             r.body->setVelocity({0.0f, 6.0f});
             r.frames(8);
         }},
        {"hiding", [](Rig& r) { r.hideBush->Hide(); }},
        {"dead", [](Rig& r) { r.health->health = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        // A fresh rig for each case, so one case's bush, health or speed cannot reach the next.
        Rig rig;
        rig.settle();
        c.prepare(rig);
        rig.movement->Jumping();
        rig.frames(2);  // the request meets a physics step and is cleared there
        if (std::string(c.when) == "airborne") rig.frames(60);  // lands with no request left
        // Measured after the request is spent. A request that survived would lift the player
        // within the next 30 frames.
        const float y = rig.player->position().y;
        rig.frames(30);
        EXPECT_LT(rig.player->position().y, y + 0.05f);
    }
}

TEST(Movement, StickUpRequestsAJumpOnlyAboveHalf) {
    for (float up : {0.5f, 0.51f}) {
        Rig rig;
        rig.settle();
        rig.joystick->vertical = up;
        rig.frames(15);
        rig.joystick->vertical = 0.0f;
        // The limit is strict: 0.5 must stay down and 0.51 must rise above 1, from a rest height
        // of about 0.5.
        EXPECT_EQ(rig.player->position().y > 1.0f, up > 0.5f) << up;
    }
}

TEST(Movement, LandingFiresOnceForEachGroundColliderUnderTheProbe) {
    Rig rig(
        [](Rig& r) {
            r.addBox("Second Ground", {0.0f, -0.5f}, {4.0f, 1.0f},
                     player_rig::kGround);  // flush with the first
            SceneObject& counter = r.world.createObject("Counter");
            auto* rec = counter.addScript<Recorder>();
            rec->journal = &r.journal;
            rec->label = "land";
            // Authored as the level data would write it: the event calls Ping on the Recorder,
            // which logs "land:ping" in the rig's journal.
            setField(*r.mover, "OnLandEvent",
                     nlohmann::json::array(
                         {{{"target", "Counter"}, {"script", "Recorder"}, {"method", "Ping"}}}));
        },
        {0.0f, 3.0f});
    rig.frames(90);
    EXPECT_EQ(std::count(rig.journal.entries.begin(), rig.journal.entries.end(), "land:ping"), 2);
    rig.frames(30);
    // Standing on the same two colliders for another half second must add no landing.
    EXPECT_EQ(std::count(rig.journal.entries.begin(), rig.journal.entries.end(), "land:ping"), 2);
}

TEST(Movement, ShowsTheJoystickOnTheFirstFrame) {
    Rig rig;
    EXPECT_FALSE(rig.world.find("Controls")->activeSelf());
    rig.frames();
    EXPECT_TRUE(rig.world.find("Controls")->activeSelf());
}

TEST(Movement, TheTrailShowsOnAJumpEvenAfterALongTimeOnTheGround) {
    Rig rig([](Rig& r) {
        setField(*r.movement, "TrailAppearSpeed", 3.0);
        setField(*r.movement, "TrailDisapearSpeed", 2.5);
    });
    rig.seconds(5.0f);
    // The fade has to stop at zero. An alpha that went on falling for five seconds would first
    // have to climb back, and the jump's trail would not show in 0.3 s.
    EXPECT_FLOAT_EQ(rig.trail->startColor.a, 0.0f);
    rig.movement->Jumping();
    rig.seconds(0.3f);
    EXPECT_GT(rig.trail->startColor.a, 0.5f);
}

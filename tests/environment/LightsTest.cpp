/*
 * Drives two scripts that switch between a dark and a lit phase, one toggling a light and the
 * other tinting a sprite, and samples the result at chosen game times. Helper functions build a
 * scene with the shared rhythm and hand back pointers into it. The light also depends on how far
 * the player is sideways when a lit phase begins, while the tint depends on time alone. Some tests
 * leave out the light, the sprite or the player and look at the pending delayed call instead, to
 * show that the rhythm goes on.
 */
#include <gtest/gtest.h>

#include "environment/CreeperLight.hpp"
#include "environment/Darkness.hpp"
#include "tests/environment/EnvironmentScene.hpp"

using environment_scene::Scene;
using environment_scene::setField;

namespace {
// Every rhythm here: off/dark for 1 s, on/light for 2 s, from the first frame on. Checks sit in
// the middle of phases: off 0..1, on 1..3, off 3..4, on 4..6 (game seconds).
constexpr float kOff = 1.0f;
constexpr float kOn = 2.0f;

// The raw pointers refer to things inside the scene's world, so they are good only while the scene
// lives. Holding the scene by unique_ptr lets a Blinker be returned or moved without the scene
// changing address.
struct Blinker {
    std::unique_ptr<Scene> scene;
    Light2D* light = nullptr;
    CreeperLight* script = nullptr;
};

/// A light at x = 0 (y 3, out of the way) with the player `playerX` to its side.
Blinker blinker(float playerX, bool withPlayerName = true) {
    Blinker b;
    b.scene = std::make_unique<Scene>(
        [&](Scene& s) {
            // The player object stays where it is under another name, so this case tests the name
            // and not the distance.
            if (!withPlayerName) s.player->setName("Somebody");
            SceneObject& lamp = s.add("Lamp", {0.0f, 3.0f});
            b.light = lamp.addPart<Light2D>();  // authored on: the first frame puts it out
            b.script = lamp.addScript<CreeperLight>();
            setField(*b.script, "timeToLight", kOff);
            setField(*b.script, "timeTurnedOn", kOn);
        },
        Vec2{playerX, 0.0f});
    return b;
}

// The limit is exclusive: 9.9 units to either side lights the lamp, exactly 10 does not.
struct DistanceCase {
    const char* name;
    float playerX;
    bool lights;
};

class CreeperLightDistance : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(CreeperLightDistance, LightsOnlyWhenThePlayerIsWithinTenUnitsSideways) {
    Blinker b = blinker(GetParam().playerX);
    b.scene->frames();
    EXPECT_FALSE(b.light->enabled);
    // The four times fall in the phases off, on, off and on, so the distance rule is seen to hold
    // again in a second cycle.
    b.scene->untilGameTime(0.5f);
    EXPECT_FALSE(b.light->enabled);
    b.scene->untilGameTime(2.0f);
    EXPECT_EQ(b.light->enabled, GetParam().lights);
    b.scene->untilGameTime(3.5f);
    EXPECT_FALSE(b.light->enabled);
    b.scene->untilGameTime(5.0f);
    EXPECT_EQ(b.light->enabled, GetParam().lights);
}

INSTANTIATE_TEST_SUITE_P(Sides, CreeperLightDistance,
                         ::testing::Values(DistanceCase{"underIt", 0.0f, true},
                                           DistanceCase{"nearRight", 9.9f, true},
                                           DistanceCase{"nearLeft", -9.9f, true},
                                           DistanceCase{"tenRight", 10.0f, false},
                                           DistanceCase{"tenLeft", -10.0f, false},
                                           DistanceCase{"farAway", 25.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The player arrives at 1.5, inside the lit phase 1..3 that began without them, so 2.5 is still
// dark and the phase 4..6 is the first to light. Leaving at 5.0 does not cut that phase short; the
// one from 7 to 9 finds the player 30 units away and stays dark.
TEST(CreeperLight, DistanceCountsOnlyAtTheStartOfTheLitPhase) {
    Blinker b = blinker(20.0f);
    b.scene->untilGameTime(1.5f);
    ASSERT_FALSE(b.light->enabled);
    b.scene->player->setPosition({0.0f, 0.0f, 0.0f});  // arrives mid-phase
    b.scene->untilGameTime(2.5f);
    EXPECT_FALSE(b.light->enabled);
    b.scene->untilGameTime(5.0f);
    ASSERT_TRUE(b.light->enabled);                      // the next cycle saw it
    b.scene->player->setPosition({30.0f, 0.0f, 0.0f});  // leaves mid-phase
    b.scene->untilGameTime(5.9f);
    EXPECT_TRUE(b.light->enabled);
    b.scene->untilGameTime(8.0f);
    EXPECT_FALSE(b.light->enabled);
}

TEST(CreeperLight, PauseHoldsThePhaseAndResumeContinuesIt) {
    Blinker b = blinker(0.0f);
    b.scene->untilGameTime(2.0f);
    ASSERT_TRUE(b.light->enabled);
    b.scene->world.setTimeScale(0.0f);
    // Ten real seconds would cover more than three whole 3 s cycles if they counted. At scale 0
    // they add nothing to game time, which stays at 2.0.
    b.scene->seconds(10.0f);
    EXPECT_TRUE(b.light->enabled);
    b.scene->world.setTimeScale(1.0f);
    b.scene->seconds(0.8f);  // game time 2.8: still lit
    EXPECT_TRUE(b.light->enabled);
    b.scene->seconds(0.5f);  // 3.3: dark
    EXPECT_FALSE(b.light->enabled);
}

TEST(CreeperLight, WithoutAPlayerItStaysDarkButKeepsItsRhythm) {
    Blinker b = blinker(0.0f, /*withPlayerName=*/false);
    b.scene->untilGameTime(2.0f);
    EXPECT_FALSE(b.light->enabled);
    // A waiting TurnOff means the lit phase did begin at 1 s and booked its own end, even though
    // the light stayed out.
    EXPECT_TRUE(b.script->hasDelayedCall("TurnOff"));
}

TEST(CreeperLight, APlayerDestroyedMidRunLeavesItDark) {
    Blinker b = blinker(0.0f);
    b.scene->untilGameTime(2.0f);
    ASSERT_TRUE(b.light->enabled);
    // The light is lit when the player goes, and the next lit phase, 4..6, is sampled at 5. This
    // covers a player that was found once and is gone later.
    b.scene->world.destroy(*b.scene->player);
    b.scene->untilGameTime(5.0f);
    EXPECT_FALSE(b.light->enabled);
}

// With no light to inspect, the pending call shows the phase: TurnOn is awaited during the dark
// second, TurnOff during the lit two.
TEST(CreeperLight, WithoutALightItStillCycles) {
    Scene scene([](Scene& s) {
        CreeperLight* light = s.add("Bare", {0.0f, 0.0f}).addScript<CreeperLight>();
        setField(*light, "timeToLight", kOff);
        setField(*light, "timeTurnedOn", kOn);
    });
    auto* script = scene.world.find("Bare")->getScript<CreeperLight>();
    scene.untilGameTime(0.5f);
    EXPECT_TRUE(script->hasDelayedCall("TurnOn"));
    scene.untilGameTime(2.0f);
    EXPECT_TRUE(script->hasDelayedCall("TurnOff"));
}

// Neither duration is set, so both phases have no length. Each delayed call must wait for a later
// frame; if it ran at once, the two methods would call each other without end.
TEST(CreeperLight, ZeroLengthPhasesAlternateOncePerFrameWithoutHanging) {
    Scene scene([](Scene& s) {
        SceneObject& lamp = s.add("Lamp", {0.0f, 0.0f});
        lamp.addPart<Light2D>();
        lamp.addScript<CreeperLight>();
    });
    Light2D* light = scene.world.find("Lamp")->getPart<Light2D>();
    std::vector<bool> seen;
    for (int i = 0; i < 4; ++i) {
        scene.frames();
        seen.push_back(light->enabled);
    }
    // The first sample is left out of the comparison; alternation is checked from the second frame
    // on.
    EXPECT_NE(seen[1], seen[2]);
    EXPECT_NE(seen[2], seen[3]);
}

// ---- Darkness ---------------------------------------------------------------------------------

constexpr Rgba kDark{0.1f, 0.1f, 0.2f, 1.0f};
constexpr Rgba kLight{1.0f, 0.9f, 0.7f, 1.0f};

struct Shade {
    std::unique_ptr<Scene> scene;
    SpriteRenderer* sprite = nullptr;
};

// Builds a sprite with the same 1 s and 2 s rhythm as the light. Each tint is passed as four
// numbers in the order r, g, b, a.
Shade shade() {
    Shade d;
    d.scene = std::make_unique<Scene>([&](Scene& s) {
        SceneObject& rock = s.add("Rock", {3.0f, 0.0f});
        d.sprite = rock.addPart<SpriteRenderer>();
        auto* darkness = rock.addScript<Darkness>();
        setField(*darkness, "timeToLight", kOff);
        setField(*darkness, "timeTurnedOn", kOn);
        setField(*darkness, "colorDark", {kDark.r, kDark.g, kDark.b, kDark.a});
        setField(*darkness, "colorLight", {kLight.r, kLight.g, kLight.b, kLight.a});
    });
    return d;
}

// Compares channel by channel, so a failure names the channel that differs.
void expectColour(const Rgba& actual, const Rgba& expected) {
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

TEST(Darkness, StartsDarkThenAlternatesWithTheLightTint) {
    Shade d = shade();
    d.scene->frames();
    expectColour(d.sprite->color, kDark);
    d.scene->untilGameTime(2.0f);
    expectColour(d.sprite->color, kLight);
    d.scene->untilGameTime(3.5f);
    expectColour(d.sprite->color, kDark);
    d.scene->untilGameTime(5.0f);
    expectColour(d.sprite->color, kLight);
}

TEST(Darkness, SlowMotionStretchesThePhases) {
    Shade d = shade();
    // This frame starts the dark phase at normal speed before time is slowed, so the game times
    // below are a fraction of a frame higher than the scaled seconds alone.
    d.scene->frames();
    d.scene->world.setTimeScale(0.3f);
    d.scene->seconds(3.0f);  // 0.9 s of game time: still dark
    expectColour(d.sprite->color, kDark);
    d.scene->seconds(0.5f);  // 1.05 s
    expectColour(d.sprite->color, kLight);
}

TEST(Darkness, UnauthoredTintsAreFullyTransparentBlack) {
    Scene scene([](Scene& s) {
        SceneObject& rock = s.add("Rock", {0.0f, 0.0f});
        rock.addPart<SpriteRenderer>();
        rock.addScript<Darkness>();
    });
    SceneObject* rock = scene.world.find("Rock");
    scene.frames(3);
    // Dark and light tints are both unset, so the result is the same whichever phase the third
    // frame lands in.
    expectColour(rock->getPart<SpriteRenderer>()->color, Rgba{0, 0, 0, 0});
    EXPECT_EQ(rock->getScript<Darkness>()->timeToLight, 0.0f);
}

// The script has nothing to tint here, yet halfway through the dark second its switch to the lit
// phase must still be booked.
TEST(Darkness, WithoutASpriteItKeepsTime) {
    Scene scene([](Scene& s) {
        auto* darkness = s.add("Bare", {0.0f, 0.0f}).addScript<Darkness>();
        setField(*darkness, "timeToLight", kOff);
    });
    scene.untilGameTime(0.5f);
    EXPECT_TRUE(scene.world.find("Bare")->getScript<Darkness>()->hasDelayedCall("TurnOn"));
}
}  // namespace

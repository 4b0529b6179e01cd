// The scripted walk: the player turns left, walks a set distance at a set pace with its own
// controls held off, and stands once within half a unit of the end.

#include <gtest/gtest.h>

#include <ostream>

#include "level/MoveLeftCinematic.hpp"
#include "tests/gates/GateRig.hpp"

namespace {
using gate_rig::Scene;
using gate_rig::setField;

constexpr Vec2 kStart{5.0f, 1.0f};
constexpr float kArrival = 0.5f;  // world units, the walk's end radius

/// The player at kStart with the walk attached but switched off, as the level data leaves it
/// until the cutscene begins.
struct Walk {
    Walk(float distance, float speed)
        : scene(
              [&](Scene& s) {
                  walk = s.player->addScript<MoveLeftCinematic>(false);
                  setField(*walk, "distance", distance);
                  setField(*walk, "speed", speed);
              },
              kStart) {}

    /// Lets the player settle under its own scripts, then starts the walk.
    void start() {
        scene.frames(3);
        walk->setEnabled(true);
        scene.frames();
    }
    [[nodiscard]] Vec2 at() const { return scene.player->position().xy(); }
    [[nodiscard]] float speedParameter() const { return scene.animator->getFloat("Speed"); }

    MoveLeftCinematic* walk = nullptr;
    Scene scene;
};

// ---- main paths -------------------------------------------------------------------------------

TEST(MoveLeftCinematic, DoesNothingUntilEnabled) {
    Walk w(3.0f, 2.0f);
    w.scene.seconds(1.0f);
    EXPECT_FLOAT_EQ(w.at().x, kStart.x);
    EXPECT_FALSE(w.scene.movement->dontMove);
    EXPECT_GT(w.scene.player->localScale().x, 0.0f);
}

TEST(MoveLeftCinematic, TurnsLeftAndHoldsThePlayersOwnControlsOff) {
    Walk w(3.0f, 2.0f);
    w.start();
    EXPECT_EQ(w.scene.player->localScale(), Vec3(-1.0f, 1.0f, 0.0f));
    EXPECT_TRUE(w.scene.movement->dontMove);
    EXPECT_FLOAT_EQ(w.walk->target().x, kStart.x - 3.0f);
    EXPECT_FLOAT_EQ(w.walk->target().y, kStart.y);
    // The movement script would write 0 for a player standing still: it no longer writes.
    w.scene.frames(5);
    EXPECT_FLOAT_EQ(w.speedParameter(), 1.0f);
}

TEST(MoveLeftCinematic, WalksAtItsPaceOnAStaticBody) {
    constexpr float kSpeed = 2.0f;
    Walk w(3.0f, kSpeed);
    w.start();
    const float before = w.at().x;
    w.scene.seconds(0.5f);
    EXPECT_NEAR(before - w.at().x, kSpeed * 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(w.at().y, kStart.y);
    EXPECT_EQ(w.scene.body->bodyType(), BodyType::Static);
    EXPECT_EQ(w.scene.player->position().z, 0.0f);
}

TEST(MoveLeftCinematic, StopsWithinHalfAUnitAndStaysThere) {
    Walk w(3.0f, 2.0f);
    w.start();
    w.scene.seconds(3.0f);
    const float target = kStart.x - 3.0f;
    EXPECT_LE(w.at().x, target + kArrival);
    EXPECT_GE(w.at().x, target);
    EXPECT_FLOAT_EQ(w.speedParameter(), 0.0f);
    const Vec2 arrived = w.at();
    w.scene.seconds(1.0f);
    EXPECT_EQ(w.at(), arrived);
    EXPECT_TRUE(w.scene.movement->dontMove);
    EXPECT_EQ(w.scene.body->bodyType(), BodyType::Static);
}

TEST(MoveLeftCinematic, NeverOvershootsTheTarget) {
    Walk w(3.0f, 1000.0f);
    w.start();
    EXPECT_FLOAT_EQ(w.at().x, kStart.x - 3.0f);
    w.scene.frames(3);
    EXPECT_FLOAT_EQ(w.at().x, kStart.x - 3.0f);
    EXPECT_FLOAT_EQ(w.speedParameter(), 0.0f);
}

TEST(MoveLeftCinematic, WalkStandsStillWhileTimeIsStopped) {
    Walk w(3.0f, 2.0f);
    w.start();
    w.scene.world.setTimeScale(0.0f);
    const Vec2 paused = w.at();
    w.scene.seconds(0.5f);
    EXPECT_EQ(w.at(), paused);
}

// ---- edge cases: walks that never move ------------------------------------------------------

struct StillCase {
    const char* label;
    float distance;
    float speed;
    float speedParameter;  // what the animation shows while the player stands
};

// Failure messages name the case rather than dumping its bytes.
void PrintTo(const StillCase& c, std::ostream* os) {
    *os << c.label;
}

const StillCase kStill[] = {
    {"NoDistance", 0.0f, 2.0f, 0.0f},
    {"HalfAUnit", 0.5f, 2.0f, 0.0f},
    {"NoSpeed", 3.0f, 0.0f, 1.0f},
    {"NegativeSpeedDoesNotWalkAway", 3.0f, -2.0f, 1.0f},
};

class StillWalk : public testing::TestWithParam<StillCase> {};

TEST_P(StillWalk, PlayerStandsWhereItWasWithTheSpeedItShows) {
    const StillCase& c = GetParam();
    Walk w(c.distance, c.speed);
    w.start();
    const Vec2 started = w.at();
    w.scene.seconds(1.0f);
    EXPECT_NEAR(w.at().x, started.x, 1e-4f);
    EXPECT_FLOAT_EQ(w.speedParameter(), c.speedParameter);
    EXPECT_TRUE(w.scene.movement->dontMove);
}

INSTANTIATE_TEST_SUITE_P(Walks, StillWalk, testing::ValuesIn(kStill),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- errors -----------------------------------------------------------------------------------

TEST(MoveLeftCinematic, WalksAnObjectWithoutBodyAnimatorOrMovementScript) {
    SceneObject* extra = nullptr;
    Scene scene([&](Scene& s) {
        extra = &s.world.createObject("Extra");
        extra->setLocalPosition({2.0f, 0.0f});
        auto* walk = extra->addScript<MoveLeftCinematic>();
        setField(*walk, "distance", 4.0f);
        setField(*walk, "speed", 60.0f);
    });
    scene.seconds(1.0f);
    EXPECT_NEAR(extra->position().x, -2.0f, 1e-4f);
    EXPECT_EQ(extra->localScale(), Vec3(-1.0f, 1.0f, 0.0f));
}
}  // namespace

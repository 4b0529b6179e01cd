// Short of a ledge, the animal's body box (wider than its feet) can come down with one lower
// corner on the ledge's lip and its feet in the air: there it could neither stand nor jump. On
// Level 1's stump, from either side and facing either way, it slides off to the open side and
// lands on its feet.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/physics/Rigidbody.hpp"
#include "player/CharacterController2D.hpp"
#include "tests/support/ShippedLevel.hpp"

namespace {
// The stump's top, its two edges, and how far below its top the animal's body box begins.
constexpr float kStumpTop = 1.5f, kStumpWest = 56.0f, kStumpEast = 59.5f;
constexpr float kBoxAboveFeet = 0.6f * 0.9f - 0.45f * 0.9f / 2.0f;

struct OnTheLip {
    const char* name;
    float x;         // where the animal comes down, its feet clear of the stump
    float facing;    // its scale's sign
    float openSide;  // -1 it must come down west of the stump, 1 east
};

void PrintTo(const OnTheLip& c, std::ostream* out) {
    *out << c.name;
}

const OnTheLip kLips[] = {
    {"WestLipFacingTheStump", kStumpWest - 0.33f, 1.0f, -1.0f},
    {"WestLipFacingAway", kStumpWest - 0.42f, -1.0f, -1.0f},
    {"EastLipFacingTheStump", kStumpEast + 0.36f, -1.0f, 1.0f},
    {"EastLipFacingAway", kStumpEast + 0.40f, 1.0f, 1.0f},
};

class LedgeLip : public ::testing::TestWithParam<OnTheLip> {};
}  // namespace

TEST_P(LedgeLip, TheAnimalSlidesOffToTheOpenSideAndStands) {
    const OnTheLip& c = GetParam();
    support::ShippedLevel level("Level 1");
    level.seconds(2.0f);  // the animal is released
    SceneObject& animal = level.object("Player");
    const Vec3 scale = animal.localScale();
    animal.setLocalScale({c.facing * std::abs(scale.x), scale.y, scale.z});
    level.place("Player", {c.x, kStumpTop - kBoxAboveFeet + 0.02f});
    animal.getPart<Rigidbody>()->setVelocity({0.0f, 0.0f});

    level.seconds(1.0f);
    const Vec3 at = animal.position();
    EXPECT_LT(at.y, 0.1f) << "down on the ground";
    if (c.openSide < 0)
        EXPECT_LT(at.x, kStumpWest);
    else
        EXPECT_GT(at.x, kStumpEast);
    EXPECT_TRUE(level.script<CharacterController2D>("Player").isGrounded());
}

INSTANTIATE_TEST_SUITE_P(Stump, LedgeLip, ::testing::ValuesIn(kLips),
                         [](const auto& info) { return std::string(info.param.name); });

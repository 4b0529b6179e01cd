// The shipped levels cut into sections: each break's area loads the next section, the animal
// enters that section where the break left it with the camera on it, walking back does not load
// it again, and a death there costs only that section.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

#include "player/PlayerController.hpp"
#include "player/PlayerHealth.hpp"
#include "tests/support/ShippedLevel.hpp"

namespace {
struct Section {
    const char* name;
    /// The section (scene) the animal comes from, and the break's area in it.
    const char* from;
    const char* boundary;
    /// Input the section it comes from needs before the animal can move (an opening note).
    const char* setUp;
};

const Section kSections[] = {
    {"Level 2 · the dark stretch", "Level 2", "To The Dark Stretch", ""},
    {"Level 2 · the buffalo's ground", "Level 2 · the dark stretch", "To The Buffalo's Ground", ""},
};

class LevelSection : public testing::TestWithParam<Section> {};

Vec3 boundaryPosition(const Section& section) {
    support::ShippedLevel level(section.from);
    return level.object(section.boundary).position();
}
}  // namespace

TEST_P(LevelSection, WalkingOntoTheBreakLoadsTheSection) {
    const Section& section = GetParam();
    support::ShippedLevel level(section.from, section.setUp);
    level.seconds(support::kLevel3Released);
    const Vec3 at = level.object(section.boundary).position();
    level.place("Player", {at.x, at.y - 1.0f});
    EXPECT_TRUE(level.framesUntil([&] { return level.scenes().size() >= 2; }, 2.0f));
    ASSERT_EQ(level.scenes().size(), 2u);
    EXPECT_EQ(level.scenes().back(), section.name);
}

TEST_P(LevelSection, TheAnimalEntersWhereTheBreakLeftItWithTheCameraOnIt) {
    const Section& section = GetParam();
    const Vec3 boundary = boundaryPosition(section);
    support::ShippedLevel level(section.name);
    const Vec3 start = level.object("Player").position();
    EXPECT_NEAR(start.x, boundary.x, 0.5f);
    EXPECT_LT(std::abs(start.y - boundary.y), 2.5f);
    const Vec3 camera = level.object("Main Camera").position();
    EXPECT_LT(std::abs(camera.x - start.x), 4.0f);
    EXPECT_LT(std::abs(camera.y - start.y), 3.0f);
    // It runs on almost at once, and walking back over the break does not load it again.
    EXPECT_LE(level.script<PlayerController>("Player").timeBeforeStarting, 0.5f);
    EXPECT_FALSE(level.object(section.boundary).activeSelf());
}

TEST_P(LevelSection, ADeathThereReloadsThatSameSection) {
    const Section& section = GetParam();
    support::ShippedLevel level(section.name);
    level.seconds(1.0f);
    auto& health = level.script<PlayerHealth>("Player");
    EXPECT_EQ(health.currentLevel, section.name);
    EXPECT_EQ(level.script<PlayerController>("Player").currentLevel, section.name);
    ASSERT_GT(health.health, 0);
    health.takeDamage(health.health + 1, false, {0.0f, 0.0f}, false);
    EXPECT_TRUE(level.framesUntil([&] { return level.scenes().size() >= 2; }, 20.0f));
    ASSERT_EQ(level.scenes().size(), 2u);
    EXPECT_EQ(level.scenes().back(), section.name);
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelSection, testing::ValuesIn(kSections),
                         [](const testing::TestParamInfo<Section>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

// The shipped levels cut into sections: each break's area loads the next section, the animal
// enters that section where the break left it with the camera on it, walking back does not load
// it again, and a death there costs only that section. Level 3's later sections are not "Level 3"
// by name: no note opens on waking there, and the animal's movement is switched back on each
// frame, as everywhere but in "Level 3".
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "player/OpenDrums.hpp"
#include "player/PlayerController.hpp"
#include "player/PlayerHealth.hpp"
#include "player/PlayerMovement.hpp"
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
    {"Level 3 · the yard", "Level 3", "To The Yard", support::kLevel3NoteClosed},
    {"Level 3 · the chief", "Level 3 · the yard", "To The Chief", ""},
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
                         [](const auto& info) { return support::testName(info.param.name); });

namespace {
struct Waking {
    const char* scene;
    bool noteOnWaking;
    /// Movement switched off by another script comes back on at the next frame.
    bool movementForcedOn;
};

class VillageSection : public testing::TestWithParam<Waking> {};
}  // namespace

TEST_P(VillageSection, OpensTheNoteOnWakingOnlyInLevel3AndForcesMovementOnEverywhereElse) {
    const Waking& waking = GetParam();
    support::ShippedLevel level(waking.scene);
    level.seconds(1.6f);  // past the release of every section of the village
    auto& drums = level.script<OpenDrums>("Player");
    EXPECT_EQ(drums.isNoteOpened(), waking.noteOnWaking);
    if (drums.isNoteOpened()) {
        drums.closeNote();
        level.seconds(support::kLevel3Released);
    }
    auto& movement = level.script<PlayerMovement>("Player");
    ASSERT_TRUE(movement.enabled());
    movement.setEnabled(false);
    level.frames(2);
    EXPECT_EQ(movement.enabled(), waking.movementForcedOn);
}

INSTANTIATE_TEST_SUITE_P(Shipped, VillageSection,
                         testing::Values(Waking{"Level 3", true, false},
                                         Waking{"Level 3 · the yard", false, true},
                                         Waking{"Level 3 · the chief", false, true}),
                         [](const auto& info) { return support::testName(info.param.scene); });

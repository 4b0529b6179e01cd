// A thumb put on the stick before the shipped levels show it, and kept there: it runs the
// animal as soon as the stick appears, at a level's start, after a death's reload and once
// Level 3's waking note is closed.
#include <gtest/gtest.h>

#include <string>

#include "player/OpenDrums.hpp"
#include "tests/support/ShippedLevel.hpp"

namespace {
// Frame 5, long before the release shows the stick: a thumb down on its place, pushed right
// (the stick sits 240 canvas units in from the bottom left corner).
constexpr const char* kThumbPushingRight = "5 touch 1 began 240 240\n10 touch 1 moved 400 240\n";
// Running right from where it is released, the animal gets this far before the fallen log
// stops it; standing still it gets nowhere.
constexpr float kRun = 8.0f;
// The same thumb put down on the stick once it shows, 1.5 s in.
constexpr const char* kThumbOnTheShownStick =
    "100 touch 1 began 240 240\n105 touch 1 moved 400 240\n";

float playerX(const support::ShippedLevel& level) {
    return level.object("Player").position().x;
}
}  // namespace

TEST(HeldThumb, RunsTheAnimalFromTheLevelsStart) {
    support::ShippedLevel level("Level 1", kThumbPushingRight);
    const float start = playerX(level);
    level.seconds(6.0f);
    EXPECT_GT(playerX(level), start + kRun);
}

TEST(HeldThumb, RunsTheAnimalAgainInTheLevelReloadedAfterADeath) {
    support::ShippedLevel level("Level 1", kThumbOnTheShownStick);
    const float start = playerX(level);
    ASSERT_TRUE(level.framesUntil([&] { return playerX(level) > start + 2.0f; }, 4.0f));
    // Into the first thorn pit, where the thumb keeps it pressed against the step out of it.
    const SceneObject& thorns = level.object("Thorn Pit Thorns");
    level.place("Player", {thorns.position().x, thorns.position().y + 0.5f});
    ASSERT_TRUE(level.framesUntil([&] { return level.scenes().size() == 2; }, 15.0f))
        << "the thorns never killed the animal";
    EXPECT_FLOAT_EQ(playerX(level), start);
    level.seconds(6.0f);
    EXPECT_GT(playerX(level), start + kRun);
}

TEST(HeldThumb, RunsTheAnimalOnceLevelThreesWakingNoteIsClosed) {
    // The note closed by E, or by the other hand's tap beside the resting thumb.
    for (const std::string& closing :
         {std::string(support::kLevel3NoteClosed),
          std::string("112 touch 2 began 960 700\n114 touch 2 ended 960 700\n")}) {
        SCOPED_TRACE(closing);
        support::ShippedLevel level("Level 3", kThumbPushingRight + closing);
        const float start = playerX(level);
        const auto& drums = level.script<OpenDrums>("Player");
        ASSERT_TRUE(level.framesUntil([&] { return drums.isNoteOpened(); }, 3.0f));
        level.seconds(support::kLevel3Released);
        EXPECT_FALSE(drums.isNoteOpened());
        level.seconds(4.0f);
        EXPECT_GT(playerX(level), start + kRun);
    }
}

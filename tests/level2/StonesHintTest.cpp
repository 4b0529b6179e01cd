// Level 2's hint about the flat stones waits for the buffalo's ground: an animal still there a
// while after reaching it is told how to get behind the buffalo; however long it has taken over
// the plain before, the hint does not show on the way.
#include <gtest/gtest.h>

#include "tests/support/ShippedLevel.hpp"

namespace {
// The hint timer's wait as the level authors it, seconds.
constexpr float kTimerWait = 12.0f;
// On the buffalo's ground at the foot of the ridge, far out of the buffalo's sight.
constexpr Vec2 kBuffaloGround{324.0f, 0.05f};

bool stonesHintShown(const support::ShippedLevel& level) {
    return level.object("Hint Stones").activeInScene();
}
}  // namespace

TEST(Level2StonesHint, ShowsOnlyAWhileAfterTheAnimalReachesTheBuffalosGround) {
    support::ShippedLevel level("Level 2");
    level.seconds(kTimerWait + 8.0f);
    EXPECT_FALSE(stonesHintShown(level)) << "still on the first stretch of the plain";
    level.place("Player", kBuffaloGround);
    level.seconds(kTimerWait - 1.0f);
    EXPECT_FALSE(stonesHintShown(level)) << "just arrived";
    level.seconds(2.0f);
    EXPECT_TRUE(stonesHintShown(level)) << "a while after arriving";
}

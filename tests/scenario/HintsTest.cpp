// Hints in the shipped levels show where they apply, one at a time, and go once the animal has
// passed: the top of the screen is not a wall of text, and notes do not cover them at the start.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "tests/support/DemoRun.hpp"

namespace {
// One hint and the places to test it at. goneAtX may lie left of shownAtX, as for Level 1's spear
// hint (146.5, then 142), so the order of the two numbers says nothing about the level's
// direction.
struct HintCase {
    const char* scene;
    const char* hint;
    float shownAtX;
    float goneAtX;
    /// The animal starts in the hint's area.
    bool atStart;
    /// Where the animal stands at both places, for a hint up on a ledge; left out, it keeps
    /// the height it has.
    std::optional<float> standY = std::nullopt;
};

class Hints : public ::testing::TestWithParam<HintCase> {};

// A missing object counts as not shown. A misspelt name still fails the test, at the step that
// expects the hint to be visible.
bool shown(World& world, const char* name) {
    const SceneObject* hint = world.find(name);
    return hint != nullptr && hint->activeInScene();
}

// Sets the animal down at x rather than running it there, so nothing in between is touched. It is
// put 0.1 above the given height, 4.5 becoming 4.6, or above its present height if none is given.
// The ten frames, a sixth of a second, let the level react to the new place.
void walkTo(World& world, float x, std::optional<float> y) {
    SceneObject* player = world.find("Player");
    player->setPosition({x, y.value_or(player->position().y) + 0.1f, 0});
    for (int f = 0; f < 10; ++f) world.runFrame(1.0f / 60.0f);
}
}  // namespace

// The order of the steps matters: the last one returns to the very spot where the hint was visible
// and expects nothing, which means something only after the hint has been shown and passed. Each
// case builds its own game, so a hint used up in one is fresh in the next.
TEST_P(Hints, ShowWhereTheyApplyAndGoOnceThePlayerHasPassed) {
    const HintCase& c = GetParam();
    devlog::setStderr(false);
    const std::unique_ptr<World> world = buildGame(support::shippedContent(), true);
    ASSERT_TRUE(world->loadSceneNow(c.scene));
    // Two seconds of play, so the level has started before the first check.
    for (int f = 0; f < 120; ++f) world->runFrame(1.0f / 60.0f);
    devlog::setStderr(true);
    // The expectation depends on the case: Level 2's dark hint is up from the start, most others
    // must still be hidden.
    EXPECT_EQ(shown(*world, c.hint), c.atStart) << "at the start";
    walkTo(*world, c.shownAtX, c.standY);
    EXPECT_TRUE(shown(*world, c.hint)) << "where it applies";
    walkTo(*world, c.goneAtX, c.standY);
    EXPECT_FALSE(shown(*world, c.hint)) << "once passed";
    walkTo(*world, c.shownAtX, c.standY);
    EXPECT_FALSE(shown(*world, c.hint)) << "coming back";
}

// The places are tied to the shipped levels, so moving a hint's area or the ground around it means
// changing its numbers here. The spear hint alone gives a height, 4.5, because it is up on a
// ledge.
INSTANTIATE_TEST_SUITE_P(ShippedLevels, Hints,
                         ::testing::Values(HintCase{"Level 1", "Hint Thorns", 9.5f, 2, false},
                                           HintCase{"Level 1", "Hint Hide", 27, 31, false},
                                           HintCase{"Level 1", "Hint Bite", 31.75f, 36, false},
                                           HintCase{"Level 1", "Hint Branch", 60.5f, 63, false},
                                           HintCase{"Level 1", "Hint Spear", 146.5f, 142, false,
                                                    4.5f},
                                           HintCase{"Level 1", "Hint Ways", 209, 213, false},
                                           HintCase{"Level 1", "Hint Gate", 287, 281, false},
                                           HintCase{"Level 2", "Hint Dark", -5, 2, true},
                                           HintCase{"Level 2", "Hint Thorns", 12, 20, false},
                                           HintCase{"Level 2", "Hint Tunnel", 104, 116, false},
                                           HintCase{"Level 2", "Hint Blink", 138, 149, false},
                                           HintCase{"Level 2", "Hint Young", 224, 234, false},
                                           HintCase{"Level 2", "Hint Bush", 240, 247, false},
                                           HintCase{"Level 2", "Hint Buffalo", 324, 335, false},
                                           HintCase{"Level 3", "Hint Stealth", -1, 4, false},
                                           HintCase{"Level 3", "Hint Gate", 14, 18.5f, false},
                                           HintCase{"Level 3", "Hint Thorns", 19.4f, 27.5f, false},
                                           HintCase{"Level 3", "Hint Roofs", 29.5f, 34.5f, false},
                                           HintCase{"Level 3", "Hint Crouch", 45, 58, false},
                                           HintCase{"Level 3", "Hint Street Gate", 88.75f, 95,
                                                    false},
                                           HintCase{"Level 3", "Hint Pair", 102, 109, false},
                                           HintCase{"Level 3", "Hint Chief", 237, 243, false},
                                           HintCase{"Level 5", "Hint", -3, 12, true},
                                           HintCase{"Level 5", "Hint Hunters", 106, 113, false},
                                           HintCase{"Level 5", "Hint Wolf", 339, 348, false}),
                         [](const auto& info) {
                             // The scene is part of the name because hints in different levels
                             // share names, such as "Hint Thorns", and test names must be unique.
                             // Spaces are not allowed in them either, so "Level 1" and "Hint
                             // Thorns" become "Level1HintThorns".
                             std::string name = std::string(info.param.scene) + info.param.hint;
                             std::erase(name, ' ');
                             return name;
                         });

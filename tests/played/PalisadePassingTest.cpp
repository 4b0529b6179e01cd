// Level 1's palisade: once both its guards are gone the gate is open, and the animal walking
// through it starts the gate's cutscene, which says where the way leads; never before.
#include <gtest/gtest.h>

#include "platform/ui/Widgets.hpp"
#include "tests/support/DemoRun.hpp"

TEST(PalisadePassing, TheWordsShowOnceTheAnimalWalksThroughTheOpenGate) {
    bool shownWhileGuarded = false;
    long firstShown = -1;
    long lastShown = -1;
    support::playShippedReplay("level1.replay", [&](World& world, long frame) {
        SceneObject* words = world.find("Gate Words");
        if (words == nullptr || !words->activeInScene()) return;
        if (words->getPart<UiText>()->text.empty()) return;
        if (world.find("Palisade") != nullptr && world.find("Palisade")->activeInScene())
            shownWhileGuarded = true;
        if (firstShown < 0) firstShown = frame;
        lastShown = frame;
    });
    EXPECT_FALSE(shownWhileGuarded) << "the gate's cutscene waits for the guards";
    ASSERT_GE(firstShown, 0) << "walking through the open gate starts it";
    EXPECT_NEAR((lastShown - firstShown) / 60.0, 3.5, 0.1) << "its words show for 3.5 s";
}

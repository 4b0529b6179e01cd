/*
 * Drops bushes onto the buffalo's hooves and checks what remains: the bush is gone, at most one
 * flattened bush lies in its place, and a player hiding close by dies. Each test blinds the
 * buffalo so that it stays at its starting place, runs a few frames, and only then adds the bush,
 * so that the contact begins under the test's eyes.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/buffalo/BuffaloScene.hpp"

using buffalo_scene::kBush;
using buffalo_scene::kRestingY;
using buffalo_scene::Scene;

namespace {
// The buffalo (and its hooves) stand at the animal's height, so distances are horizontal.
constexpr Vec2 kBuffaloAt{20.0f, kRestingY};

Scene& blind(Scene& s) {
    s.set(*s.charge, "startSightDistance", 0.0);
    s.set(*s.charge, "normalSightDistance", 0.0);
    return s;
}

// Counts exact name matches, so that a test can tell one flattened bush from two, which a single
// find cannot show.
int objectsNamed(const World& world, const std::string& name) {
    int n = 0;
    for (const SceneObject* o : world.allObjects()) n += o->name() == name ? 1 : 0;
    return n;
}
}  // namespace

struct TrampleCase {
    const char* name;
    float playerOffset;  // the animal's x minus the hooves' x
    bool hiding;
    bool dies;
};

class BuffaloTrample : public ::testing::TestWithParam<TrampleCase> {};

TEST_P(BuffaloTrample, EveryBushIsFlattenedAndAHidingPlayerNearbyDies) {
    const TrampleCase c = GetParam();
    Scene s(kBuffaloAt, kBuffaloAt.x + c.playerOffset);
    blind(s);
    // The height matters as well as the x: a vertical gap of 1 would make the distance sqrt(4.9 x
    // 4.9 + 1) = 5.001 and carry the 4.9 cases past the limit of 5.
    s.player->setPosition({kBuffaloAt.x + c.playerOffset, kRestingY, 0.0f});
    if (c.hiding) s.hideBush->Hide();
    s.frames(2);
    // Nothing may have hurt the player before the bush arrives, so that any loss seen later comes
    // from the trampling.
    ASSERT_EQ(s.health->health, 100);

    s.addBush("Bush", {kBuffaloAt.x, 0.0f});
    s.frames(6);
    EXPECT_EQ(s.world.find("Bush"), nullptr);
    const SceneObject* flat = s.world.find("Bush Flattened");
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->parent(), nullptr);
    EXPECT_FLOAT_EQ(flat->position().x, kBuffaloAt.x);
    EXPECT_FLOAT_EQ(flat->position().y, 0.0f);
    EXPECT_FLOAT_EQ(flat->rotation(), 0.0f);

    EXPECT_EQ(s.health->health, c.dies ? 0 : 100);
    if (c.dies) {
        // Thrown away from the buffalo.
        const float vx = s.player->getPart<Rigidbody>()->velocity().x;
        // The product is positive only when both signs agree: a player at offset -4.9 must fly
        // with a negative vx.
        EXPECT_GT(vx * c.playerOffset, 0.0f) << "vx " << vx;
    }
}

// The range excludes its own edge: 4.9 kills on either side and 5.0 spares. Distance alone is not
// enough, since a player at 4.9 who is not hiding keeps full health.
INSTANTIATE_TEST_SUITE_P(Players, BuffaloTrample,
                         ::testing::Values(TrampleCase{"HidingRightAt4_9", 4.9f, true, true},
                                           TrampleCase{"HidingLeftAt4_9", -4.9f, true, true},
                                           TrampleCase{"HidingAt5", 5.0f, true, false},
                                           TrampleCase{"NotHidingAt4_9", 4.9f, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BuffaloDestroyBushes, TramplesAlsoWhenSwitchedOffAndAfterDeath) {
    Scene s(kBuffaloAt);
    blind(s);
    s.frames(2);
    s.hooves->setEnabled(false);
    for (int i = 0; i < 3; ++i) s.bite();  // dead: the body's scripts go off
    s.frames(2);
    s.addBush("Bush", {kBuffaloAt.x, 0.0f});
    s.frames(3);
    EXPECT_EQ(s.world.find("Bush"), nullptr);
    EXPECT_EQ(objectsNamed(s.world, "Bush Flattened"), 1);
}

TEST(BuffaloDestroyBushes, ABushWithTwoAreasLeavesOneFlattenedBush) {
    Scene s(kBuffaloAt);
    blind(s);
    s.frames(2);
    {
        World::Construction batch(s.world);
        // Both trigger areas are on the bush before the next frame runs, so the hooves can meet
        // the same bush twice.
        SceneObject& bush = s.addBush("Bush", {kBuffaloAt.x, 0.0f});
        auto* second = bush.addPart<BoxCollider>();
        second->setSize({0.8f, 1.6f});
        second->setTrigger(true);
    }
    s.frames(3);
    EXPECT_EQ(objectsNamed(s.world, "Bush Flattened"), 1);
}

TEST(BuffaloDestroyBushes, LeavesWhatIsNotTaggedBushAlone) {
    Scene s(kBuffaloAt);
    blind(s);
    s.frames(2);
    {
        World::Construction batch(s.world);
        // The rock gets kBush as a bush would but no tag, which leaves the missing tag as the
        // reason it survives.
        s.addBox("Rock", {kBuffaloAt.x, 0.3f}, {1.0f, 0.6f}, kBush, true);
    }
    s.frames(3);
    EXPECT_NE(s.world.find("Rock"), nullptr);
    EXPECT_EQ(s.world.find("Bush Flattened"), nullptr);
}

TEST(BuffaloDestroyBushes, WithoutAFlattenedBushTheBushJustGoes) {
    Scene s(kBuffaloAt);
    blind(s);
    s.set(*s.hooves, "bushDestroyed", nullptr);
    s.frames(2);
    s.addBush("Bush", {kBuffaloAt.x, 0.0f});
    s.frames(3);
    EXPECT_EQ(s.world.find("Bush"), nullptr);
    EXPECT_EQ(s.world.find("Bush Flattened"), nullptr);
}

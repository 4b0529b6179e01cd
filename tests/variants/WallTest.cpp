#include <gtest/gtest.h>

#include "enemies/ActivateHunterWithCub.hpp"
#include "tests/variants/VariantRig.hpp"

using variant_rig::Hunter;
using variant_rig::Rig;
using variant_rig::setField;

namespace {
constexpr float kSlowed = 0.4f;
constexpr float kHunterHeight = 1.8f;
constexpr float kInside = 5.0f;    // within the encounter's area, clear of the strike circle
constexpr float kOutside = -3.0f;  // left of the area

/// The wall encounter 6 units right of the settled animal: an area from x = 3 to 9 whose first
/// child is a frozen, brainless hunter at x = 8 with `hitPoints`.
struct WallScene {
    Rig rig;
    SceneObject* encounter = nullptr;
    Collider* area = nullptr;
    Hunter hunter;
    ActivateHunterWithCub* wall = nullptr;

    explicit WallScene(int hitPoints = 3, bool withHunter = true, float onEnter = kSlowed) {
        variant_rig::animate(rig);
        rig.settle();
        variant_rig::placePlayer(rig, 0.0f);
        World::Construction batch(rig.world);
        encounter = &rig.addBox("Encounter", {6.0f, 1.5f}, {6.0f, 3.0f}, 0, true);
        area = encounter->getPart<Collider>();
        if (withHunter) {
            hunter = variant_rig::addHunter(rig, {2.0f, -1.5f}, {.brain = false, .thrower = false},
                                            encounter);
            setField(*hunter.health, "initialHealth", hitPoints);
        }
        wall = encounter->addScript<ActivateHunterWithCub>();
        setField(*wall, "timeScaleOnEnter", onEnter);
    }

    void enterAt(float x) {
        variant_rig::placePlayer(rig, x);
        rig.frames(3);
    }
    void bite(int times) {
        for (int i = 0; i < times; ++i) {
            hunter.health->ReceiveDamage();
            rig.seconds(0.3f);
        }
    }
    [[nodiscard]] bool frozenWall() const {
        return !hunter.anim->enabled && !hunter.body->isTrigger() &&
               hunter.body->size().y == kHunterHeight * 5.0f && hunter.strike->damage == 10;
    }
};

struct Release {
    const char* name;
    int hitPoints;
    int bitesBeforeLast;
};

class WallRelease : public testing::TestWithParam<Release> {};
}  // namespace

// Frozen and five times its height until the animal arrives; slowed from the entry; on the
// last hit point normal speed, the animation, a turn, the deadly strike and a trigger again.
TEST_P(WallRelease, ReleasedOnTheLastHitPoint) {
    const Release& c = GetParam();
    WallScene scene(c.hitPoints);
    EXPECT_FALSE(scene.hunter.anim->enabled);
    scene.rig.frames(1);
    EXPECT_TRUE(scene.frozenWall());
    EXPECT_FLOAT_EQ(scene.rig.world.timeScale(), 1.0f);

    scene.enterAt(kInside);
    EXPECT_FLOAT_EQ(scene.rig.world.timeScale(), kSlowed);
    scene.bite(c.bitesBeforeLast);
    EXPECT_TRUE(scene.frozenWall());
    EXPECT_FLOAT_EQ(scene.rig.world.timeScale(), kSlowed);
    EXPECT_TRUE(scene.wall->enabled());

    scene.bite(1);
    EXPECT_EQ(scene.hunter.health->getCurrentHealth(), 1);
    EXPECT_FLOAT_EQ(scene.rig.world.timeScale(), 1.0f);
    EXPECT_TRUE(scene.hunter.anim->enabled);
    EXPECT_FLOAT_EQ(scene.hunter.root->localScale().x, -1.0f);
    EXPECT_FLOAT_EQ(scene.hunter.root->localScale().y, 1.0f);
    EXPECT_EQ(scene.hunter.strike->damage, 50);
    EXPECT_FLOAT_EQ(scene.hunter.body->size().y, kHunterHeight);
    EXPECT_FLOAT_EQ(scene.hunter.body->size().x, 0.8f);
    EXPECT_TRUE(scene.hunter.body->isTrigger());
    EXPECT_FALSE(scene.area->enabled());
    EXPECT_FALSE(scene.wall->enabled());
}

INSTANTIATE_TEST_SUITE_P(Wall, WallRelease,
                         testing::Values(Release{"TwoHitPoints", 2, 0},
                                         Release{"ThreeHitPoints", 2 + 1, 1},
                                         Release{"FiveHitPoints", 5, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// The animal walking right is stopped by the frozen hunter, however long it pushes.
TEST(Wall, FrozenHunterBlocksTheWay) {
    WallScene scene;
    scene.rig.key("D", true);
    scene.rig.seconds(4.0f);
    EXPECT_FLOAT_EQ(scene.rig.world.timeScale(), kSlowed);
    // Pressed against the wall: the hunter's half width and the animal's short of x = 8.
    EXPECT_NEAR(scene.rig.player->position().x, 8.0f - 0.4f - 0.4f, 0.1f);
}

// Each strike of the released hunter takes 50 hit points; it now faces right, the way the
// animal came round.
TEST(Wall, ReleasedStrikeTakesFifty) {
    WallScene scene;
    scene.enterAt(kInside);
    scene.bite(2);
    ASSERT_FALSE(scene.wall->enabled());
    variant_rig::placePlayer(scene.rig, scene.hunter.strikePoint->position().x);
    EXPECT_GT(scene.hunter.strikePoint->position().x, scene.hunter.x());
    const int before = scene.rig.health->health;
    for (int i = 0; i < 60 && scene.rig.health->health == before; ++i) scene.rig.frames();
    EXPECT_EQ(before - scene.rig.health->health, 50);
}

// Every entry before the release slows time again and leaving undoes nothing; after the
// release the encounter never touches the time scale.
TEST(Wall, EachEntryBeforeTheReleaseSlowsTimeAgain) {
    WallScene scene;
    scene.enterAt(kInside);
    scene.enterAt(kOutside);
    EXPECT_FLOAT_EQ(scene.rig.world.timeScale(), kSlowed);
    scene.rig.world.setTimeScale(1.0f);
    scene.enterAt(kInside);
    EXPECT_FLOAT_EQ(scene.rig.world.timeScale(), kSlowed);

    scene.bite(2);
    scene.enterAt(kOutside);
    scene.enterAt(kInside);
    EXPECT_FLOAT_EQ(scene.rig.world.timeScale(), 1.0f);
}

// A hunter authored with a single hit point stands at 1 from its first frame: it is released
// at once, never blocks, and the animal's entry no longer slows the game.
TEST(Wall, SingleHitPointHunterIsReleasedAtOnce) {
    WallScene scene(1);
    scene.rig.frames(2);
    EXPECT_FALSE(scene.wall->enabled());
    EXPECT_FALSE(scene.area->enabled());
    EXPECT_TRUE(scene.hunter.anim->enabled);
    EXPECT_EQ(scene.hunter.strike->damage, 50);
    EXPECT_FLOAT_EQ(scene.hunter.body->size().y, kHunterHeight);
    scene.enterAt(kInside);
    EXPECT_FLOAT_EQ(scene.rig.world.timeScale(), 1.0f);
}

// An encounter authored without its hunter still slows the game on entry and waits harmlessly.
TEST(Wall, WithoutAHunterOnlySlows) {
    WallScene scene(3, false);
    scene.enterAt(kInside);
    scene.rig.seconds(1.0f);
    EXPECT_FLOAT_EQ(scene.rig.world.timeScale(), kSlowed);
    EXPECT_TRUE(scene.wall->enabled());
}

// A negative slow-down from the level data is refused by the clock: the game keeps its speed.
TEST(Wall, NegativeSlowDownIsRefused) {
    devlog::Capture log;
    WallScene scene(3, true, -0.5f);
    scene.enterAt(kInside);
    EXPECT_FLOAT_EQ(scene.rig.world.timeScale(), 1.0f);
    EXPECT_TRUE(log.contains("is not a time scale"));
}

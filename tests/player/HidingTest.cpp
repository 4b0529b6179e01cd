/*
 * Checks how an animal goes into hiding at a bush and comes out again. Each test builds a rig with
 * its own bush and lets it settle, then hides the animal either with the F key, which needs a bush
 * close by, or by calling Hiding() directly. Both are toggles: a second use brings the animal out.
 * The rig's body, colliders, sprite, animator and health are then read to see what hiding changed
 * and whether leaving put it back.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/player/PlayerRig.hpp"

using player_rig::Rig;

namespace {
void addBush(Rig& r, float x) {
    r.addBox("Bush", {x, 0.5f}, {1.0f, 1.0f}, player_rig::kBush, true);
}
}  // namespace

// The same key is tapped three times: 5 units off it does nothing, half a unit off it hides, and
// again it brings the animal out. The frames after the move let the new position count before the
// tap.
TEST(Hiding, TheHideKeyTogglesOnlyNearABush) {
    Rig rig([](Rig& r) { addBush(r, 5.0f); });
    rig.settle();
    rig.tapKey("F");
    EXPECT_FALSE(rig.hideBush->isHiding());  // the bush is 5 units away
    rig.player->setPosition({4.5f, 0.5f, 0.0f});
    rig.frames(5);
    rig.tapKey("F");
    ASSERT_TRUE(rig.hideBush->isHiding());
    EXPECT_TRUE(rig.animator->getBool("Hiding"));
    // With its colliders off nothing would hold the animal up; a kinematic body is not pulled down
    // by gravity.
    EXPECT_EQ(rig.body->bodyType(), BodyType::Kinematic);
    EXPECT_FALSE(rig.player->getPart<BoxCollider>()->enabled());
    EXPECT_FALSE(rig.player->getPart<CircleCollider>()->enabled());
    rig.tapKey("F");
    EXPECT_FALSE(rig.hideBush->isHiding());
    EXPECT_EQ(rig.body->bodyType(), BodyType::Dynamic);
    EXPECT_TRUE(rig.player->getPart<BoxCollider>()->enabled());
}

TEST(Hiding, KeyAwayFromABushDoesNotEndHiding) {
    Rig rig([](Rig& r) { addBush(r, 0.0f); });
    rig.settle();
    rig.hideBush->Hiding();
    ASSERT_TRUE(rig.hideBush->isHiding());
    // Hiding has to outlast its bush: with none near, the key is ignored in both directions.
    rig.world.destroy(*rig.world.find("Bush"));
    rig.frames();
    rig.tapKey("F");
    EXPECT_TRUE(rig.hideBush->isHiding());
}

TEST(Hiding, TheLastColliderGoesOffAfterItsWaitEvenAfterLeaving) {
    Rig rig([](Rig& r) { addBush(r, 0.0f); });
    rig.settle();
    BoxCollider* last = rig.lastColliderObject->getPart<BoxCollider>();
    rig.hideBush->Hiding();
    rig.seconds(0.5f);
    EXPECT_TRUE(last->enabled());
    rig.hideBush->Hiding();  // out again before the wait is over
    EXPECT_TRUE(last->enabled());
    // 0.5 s hidden and 0.6 s outside make 1.1 s, so the wait started by hiding runs on after
    // leaving.
    rig.seconds(0.6f);
    EXPECT_FALSE(last->enabled());
    rig.hideBush->StopHiding();
    EXPECT_TRUE(last->enabled());
}

// A hidden animal must not look like one standing beside the bush: leaf-tinted and see-through
// while it hides, plainly itself again the moment it leaves, however it leaves.
TEST(Hiding, AHiddenAnimalIsTintedUntilItComesOut) {
    Rig rig([](Rig& r) { addBush(r, 0.0f); });
    rig.settle();
    ASSERT_EQ(rig.sprite->color, (Rgba{1, 1, 1, 1}));
    rig.hideBush->Hiding();
    ASSERT_TRUE(rig.hideBush->isHiding());
    const Rgba hidden = rig.sprite->color;
    EXPECT_EQ(hidden, rig.hideBush->hiddenColor);
    EXPECT_LE(hidden.a, 0.8f) << "the bush shows through a hidden animal";
    EXPECT_LE(std::min(hidden.r, hidden.b), 0.6f) << "tinted, not plain";
    rig.seconds(1.5f);
    EXPECT_EQ(rig.sprite->color, hidden) << "stays tinted while it hides";
    rig.hideBush->Hiding();
    EXPECT_EQ(rig.sprite->color, (Rgba{1, 1, 1, 1}));
    rig.seconds(0.5f);
    EXPECT_EQ(rig.sprite->color, (Rgba{1, 1, 1, 1}));
}

TEST(Hiding, AHitEndsHidingAndResetsTheSpriteColour) {
    Rig rig([](Rig& r) { addBush(r, 0.0f); });
    rig.settle();
    rig.hideBush->Hiding();
    // Neither white nor the hidden tint, so the white below can only come from the hit. No frame
    // runs in between: takeDamage itself must end the hiding.
    rig.sprite->color = Rgba{0.2f, 0.2f, 0.2f, 1.0f};
    rig.health->takeDamage(5, false, {}, false);
    EXPECT_FALSE(rig.hideBush->isHiding());
    EXPECT_EQ(rig.sprite->color, (Rgba{1, 1, 1, 1}));
    EXPECT_TRUE(rig.movement->enabled());  // the stun's switch-off is undone by leaving the bush
}

TEST(Hiding, OnHideRunsAtTheFirstHideOnly) {
    Rig rig([](Rig& r) {
        addBush(r, 0.0f);
        SceneObject& counter = r.world.createObject("Counter");
        auto* rec = counter.addScript<Recorder>();
        rec->journal = &r.journal;
        rec->label = "hint";
        player_rig::setField(
            *r.hideBush, "OnHide",
            nlohmann::json::array(
                {{{"target", "Counter"}, {"script", "Recorder"}, {"method", "Ping"}}}));
    });
    rig.settle();
    // Four toggles are hide, leave, hide, leave: two hides, yet one ping.
    for (int i = 0; i < 4; ++i) {
        rig.hideBush->Hiding();
        rig.frames();
    }
    EXPECT_EQ(std::count(rig.journal.entries.begin(), rig.journal.entries.end(), "hint:ping"), 1);
}

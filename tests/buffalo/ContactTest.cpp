#include <gtest/gtest.h>

#include <string>

#include "tests/buffalo/BuffaloScene.hpp"

using buffalo_scene::kPlayer;
using buffalo_scene::kRestingY;
using buffalo_scene::Scene;

namespace {
void blind(Scene& s) {
    s.set(*s.charge, "startSightDistance", 0.0);
    s.set(*s.charge, "normalSightDistance", 0.0);
}

/// Walks the animal into the buffalo's horns, lets it stand there, and out again.
void touch(Scene& s) {
    s.player->setPosition({20.0f, kRestingY, 0.0f});
    s.frames(30);
    s.player->setPosition({10.0f, kRestingY, 0.0f});
    s.frames(10);
}
}  // namespace

struct ContactCase {
    const char* name;
    bool dead;
    bool scriptEnabled;
    int healthAfterTwoTouches;
};

class BuffaloContact : public ::testing::TestWithParam<ContactCase> {};

// The animal has two colliders, a box and a circle: each is hurt once as it enters, so one
// touch costs it 2 x 10.
TEST_P(BuffaloContact, EachColliderIsHurtOnceAsItEntersUntilTheBuffaloIsDead) {
    const ContactCase c = GetParam();
    Scene s;
    blind(s);
    s.contact->setEnabled(c.scriptEnabled);
    if (c.dead) {
        ASSERT_TRUE(s.contact->callMethod("Dead"));
    }
    s.frames(3);
    touch(s);
    touch(s);
    EXPECT_EQ(s.health->health, c.healthAfterTwoTouches);
}

INSTANTIATE_TEST_SUITE_P(States, BuffaloContact,
                         ::testing::Values(ContactCase{"Alive", false, true, 60},
                                           ContactCase{"SwitchedOff", false, false,
                                                       60},  // reacts all the same
                                           ContactCase{"Dead", true, true, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BuffaloAttack, APlainHitNeitherLaunchesNorStunsForLong) {
    Scene s;
    blind(s);
    s.frames(3);
    s.player->setPosition({20.0f, kRestingY, 0.0f});
    s.frames(5);
    ASSERT_EQ(s.health->health, 80);
    // hurtTime is 0.2 s; a launch would hold movement off for a whole second.
    s.seconds(0.4f);
    EXPECT_TRUE(s.movement->enabled());
}

TEST(BuffaloAttack, OthersTaggedPlayerWithoutHealthAreIgnored) {
    Scene s;
    blind(s);
    SceneObject* decoy = nullptr;
    {
        World::Construction batch(s.world);
        decoy = &s.addBox("Decoy", {10.0f, 3.0f}, {0.5f, 0.5f}, kPlayer);
        decoy->setTag("Player");
        decoy->addPart<Rigidbody>(BodyType::Kinematic);
    }
    s.frames(3);
    decoy->setPosition({20.0f, 0.5f, 0.0f});
    s.frames(10);
    EXPECT_EQ(s.health->health, 100);
}

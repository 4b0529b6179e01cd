#include <gtest/gtest.h>

#include "enemies/HunterCrouch.hpp"
#include "tests/variants/VariantRig.hpp"

using variant_rig::Hunter;
using variant_rig::Parts;
using variant_rig::Rig;

namespace {
/// A crouching hunter dropped into a running scene, 8 units right of the settled animal,
/// facing it.
struct CrouchScene {
    Rig rig;
    Hunter hunter;
    HunterCrouch* crouch = nullptr;

    explicit CrouchScene(const Parts& parts = {}, float hunterX = 8.0f) {
        variant_rig::animate(rig);
        rig.settle();
        variant_rig::placePlayer(rig, 0.0f);
        World::Construction batch(rig.world);
        hunter = variant_rig::addHunter(rig, {hunterX, 0.0f}, parts);
        crouch = hunter.root->addScript<HunterCrouch>();
    }

    [[nodiscard]] bool anyHuntOn() const {
        return (hunter.controller != nullptr && hunter.controller->enabled()) ||
               (hunter.health != nullptr && hunter.health->enabled()) ||
               (hunter.thrower != nullptr && hunter.thrower->enabled());
    }
    [[nodiscard]] bool allHuntOn() const {
        return (hunter.controller == nullptr || hunter.controller->enabled()) &&
               (hunter.health == nullptr || hunter.health->enabled()) &&
               (hunter.thrower == nullptr || hunter.thrower->enabled());
    }
};

struct Timing {
    const char* name;
    float timeScale;
    float stillDownAt;  // real seconds after the hunter appears
    float upBy;
};

class CrouchTiming : public testing::TestWithParam<Timing> {};
}  // namespace

// The hunter stays down, still and blind, for 1.33333 s of game time, then hunts as any
// stealth hunter does: it runs toward the animal it sees.
TEST_P(CrouchTiming, StaysDownThenHunts) {
    const Timing& t = GetParam();
    CrouchScene scene;
    scene.rig.world.setTimeScale(t.timeScale);
    scene.rig.frames(2);
    EXPECT_EQ(scene.hunter.anim->currentState(), "Crouch");
    EXPECT_FALSE(scene.anyHuntOn());

    scene.rig.seconds(t.stillDownAt);
    EXPECT_FALSE(scene.anyHuntOn());
    EXPECT_FLOAT_EQ(scene.hunter.x(), 8.0f);
    EXPECT_FALSE(scene.hunter.anim->getBool("Moving"));

    scene.rig.seconds(t.upBy - t.stillDownAt);
    EXPECT_TRUE(scene.allHuntOn());
    const float risenAt = scene.hunter.x();
    scene.rig.seconds(0.5f);
    EXPECT_LT(scene.hunter.x(), risenAt);
    EXPECT_TRUE(scene.hunter.anim->getBool("Moving"));
}

INSTANTIATE_TEST_SUITE_P(Crouch, CrouchTiming,
                         testing::Values(Timing{"NormalSpeed", 1.0f, 1.25f, 1.45f},
                                         Timing{"HalfSpeed", 0.5f, 2.55f, 2.8f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Within throwing range the crouched hunter throws nothing; once up, its brain opens the
// launch point and spears follow.
TEST(Crouch, ThrowsOnlyOnceUp) {
    CrouchScene scene({}, 4.0f);
    scene.rig.seconds(1.25f);
    EXPECT_FALSE(scene.hunter.launch->activeSelf());
    EXPECT_EQ(variant_rig::spearCount(scene.rig.world), 0u);

    scene.rig.seconds(1.5f);
    EXPECT_TRUE(scene.hunter.launch->activeSelf());
    EXPECT_GT(variant_rig::spearCount(scene.rig.world), 0u);
}

namespace {
struct Missing {
    const char* name;
    Parts parts;
};
class CrouchMissing : public testing::TestWithParam<Missing> {};
}  // namespace

// A hunter lacking some of the standard scripts still crouches and rises; what it has is
// switched, what it lacks is skipped.
TEST_P(CrouchMissing, SwitchesWhatItHas) {
    CrouchScene scene(GetParam().parts);
    scene.rig.frames(2);
    EXPECT_EQ(scene.hunter.anim->currentState(), "Crouch");
    EXPECT_FALSE(scene.anyHuntOn());
    scene.rig.seconds(1.5f);
    EXPECT_TRUE(scene.allHuntOn());
    EXPECT_FALSE(scene.crouch->hasDelayedCall("startMoving"));
}

INSTANTIATE_TEST_SUITE_P(Crouch, CrouchMissing,
                         testing::Values(Missing{"NoBrain", {false, true, true}},
                                         Missing{"NoHealth", {true, false, true}},
                                         Missing{"NoThrower", {true, true, false}},
                                         Missing{"NoneOfThem", {false, false, false}}),
                         [](const auto& info) { return std::string(info.param.name); });

#include <gtest/gtest.h>

#include "enemies/BushHidingHunter.hpp"
#include "tests/variants/VariantRig.hpp"

using variant_rig::Rig;
using variant_rig::setField;

namespace {
constexpr float kBushX = 6.0f;
constexpr float kHunterOffset = 0.5f;  // the hunter's place in the bush, right of its centre

struct Approach {
    float playerX = 0.0f;
    float radius = 3.0f;
    int layer = player_rig::kPlayer;
    bool withHunter = true;
};

/// A bush at x = 6 on the ground with an inactive hunter inside it, beside the settled animal.
struct BushScene {
    Rig rig;
    SceneObject* bush = nullptr;
    SceneObject* hunter = nullptr;
    BushHidingHunter* script = nullptr;

    explicit BushScene(const Approach& a) {
        rig.settle();
        variant_rig::placePlayer(rig, a.playerX);
        World::Construction batch(rig.world);
        bush = &rig.addBox("Bush", {kBushX, 0.5f}, {1.0f, 1.0f}, player_rig::kBush, true);
        if (a.withHunter) {
            hunter = &rig.world.createObject("Hidden Hunter", bush);
            hunter->setLocalPosition({kHunterOffset, -0.5f});
            hunter->setActive(false);
        }
        script = bush->addScript<BushHidingHunter>();
        setField(*script, "detectionRadius", a.radius);
        if (a.withHunter) setField(*script, "hunter", "Hidden Hunter");
        setField(*script, "isPlayer", nlohmann::json::array({a.layer}));
    }

    [[nodiscard]] bool released() const {
        return hunter->activeSelf() && hunter->parent() == nullptr && !script->enabled();
    }
};

struct Case {
    const char* name;
    Approach approach;
    bool releases;
};

class BushApproach : public testing::TestWithParam<Case> {};
}  // namespace

// Only the animal's layers within the radius around the bush release the hunter, which leaps
// out where it hid.
TEST_P(BushApproach, ReleasesWithinTheRadius) {
    const Case& c = GetParam();
    BushScene scene(c.approach);
    scene.rig.frames(3);
    if (c.releases) {
        EXPECT_TRUE(scene.released());
        EXPECT_FLOAT_EQ(scene.hunter->position().x, kBushX + kHunterOffset);
        EXPECT_FLOAT_EQ(scene.hunter->position().y, 0.0f);
    } else {
        EXPECT_FALSE(scene.hunter->activeSelf());
        EXPECT_EQ(scene.hunter->parent(), scene.bush);
        EXPECT_TRUE(scene.script->enabled());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bush, BushApproach,
    testing::Values(Case{"Close", {.playerX = 4.0f}, true}, Case{"Far", {.playerX = 0.0f}, false},
                    Case{"OtherLayers", {.playerX = 4.0f, .layer = 13}, false},
                    Case{"NoRadius", {.playerX = 4.0f, .radius = 0.0f}, false},
                    Case{"NegativeRadius", {.playerX = 4.0f, .radius = -3.0f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Released once: the hunter stays where it leapt out when the bush moves or goes, and the bush
// releases nothing more.
TEST(Bush, ReleasedHunterNoLongerFollowsTheBush) {
    BushScene scene({.playerX = 0.0f});
    scene.rig.frames(2);
    variant_rig::placePlayer(scene.rig, 4.0f);
    scene.rig.frames(2);
    ASSERT_TRUE(scene.released());

    scene.hunter->setActive(false);
    scene.bush->setPosition({kBushX + 3.0f, 0.5f, 0.0f});
    scene.rig.frames(2);
    EXPECT_FALSE(scene.hunter->activeSelf());
    EXPECT_FLOAT_EQ(scene.hunter->position().x, kBushX + kHunterOffset);

    scene.rig.world.destroy(*scene.bush);
    scene.rig.frames(2);
    ASSERT_NE(scene.rig.world.find("Hidden Hunter"), nullptr);
    EXPECT_FLOAT_EQ(scene.hunter->position().x, kBushX + kHunterOffset);
}

// A bush authored without its hunter spends itself on the approach and asks for nothing more.
TEST(Bush, WithoutAHunterSwitchesItselfOff) {
    BushScene scene({.playerX = 4.0f, .withHunter = false});
    scene.rig.frames(2);
    EXPECT_FALSE(scene.script->enabled());
}

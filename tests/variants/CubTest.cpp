#include <gtest/gtest.h>

#include "enemies/HunterWithCub.hpp"
#include "tests/variants/VariantRig.hpp"

using variant_rig::Hunter;
using variant_rig::Rig;
using variant_rig::setField;

namespace {
constexpr int kNothing = 13;  // a layer with nothing on it near the hunter

struct CubSetup {
    float hunterX = 5.0f;
    float facing = 1.0f;  // +1 faces left, toward the animal at 0
    int sightLayer = player_rig::kPlayer;
    bool withSight = true;
    bool launchAuthoredActive = false;
};

/// A hunter minding its cub, 10 units of sight, its stealth brain switched off in the level
/// data, dropped beside the settled animal at x = 0.
struct CubScene {
    Rig rig;
    Hunter hunter;
    HunterWithCub* cub = nullptr;

    explicit CubScene(const CubSetup& s = {}) {
        rig.settle();
        variant_rig::placePlayer(rig, 0.0f);
        World::Construction batch(rig.world);
        hunter = variant_rig::addHunter(rig, {s.hunterX, 0.0f});
        hunter.root->setLocalScale({s.facing, 1.0f, 1.0f});
        hunter.controller->setEnabled(false);
        hunter.launch->setActive(s.launchAuthoredActive);
        cub = hunter.root->addScript<HunterWithCub>();
        setField(*cub, "sightDistance", 10.0);
        if (s.withSight) setField(*cub, "sight1", "Hunter Sight");
        setField(*cub, "isPlayer", nlohmann::json::array({s.sightLayer}));
        setField(*cub, "launchPoint", "Hunter Launch");
    }

    [[nodiscard]] bool hunting() const {
        return hunter.controller->enabled() && hunter.launch->activeSelf() && !cub->enabled();
    }
    [[nodiscard]] bool waiting() const {
        return !hunter.controller->enabled() && !hunter.launch->activeSelf() && cub->enabled();
    }
};

struct Sighting {
    const char* name;
    CubSetup setup;
    bool starts;
};

class CubSighting : public testing::TestWithParam<Sighting> {};
}  // namespace

// Only a ray along the hunter's facing that meets the sight layers wakes it; a waiting hunter
// never turns by itself.
TEST_P(CubSighting, StartsOnlyWhenItsRayMeetsThePlayer) {
    const Sighting& c = GetParam();
    CubScene scene(c.setup);
    scene.rig.seconds(1.0f);
    if (c.starts) {
        EXPECT_TRUE(scene.hunting());
    } else {
        EXPECT_TRUE(scene.waiting());
        EXPECT_FLOAT_EQ(scene.hunter.root->localScale().x, c.setup.facing);
        EXPECT_EQ(variant_rig::spearCount(scene.rig.world), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cub, CubSighting,
                         testing::Values(Sighting{"FacingTheAnimal", {}, true},
                                         Sighting{"FacingRightAtAnAnimalOnItsRight",
                                                  {.hunterX = -5.0f, .facing = -1.0f},
                                                  true},
                                         Sighting{"FacingAway", {.facing = -1.0f}, false},
                                         Sighting{"BeyondItsSight", {.hunterX = 11.0f}, false},
                                         Sighting{
                                             "RayOnOtherLayers", {.sightLayer = kNothing}, false},
                                         Sighting{"NoSightOrigin", {.withSight = false}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// An authored-active launch point is shut at creation, before any frame can throw from it.
TEST(Cub, ShutsItsLaunchPointAtCreation) {
    CubScene scene({.facing = -1.0f, .launchAuthoredActive = true});
    EXPECT_FALSE(scene.hunter.launch->activeSelf());
    scene.rig.seconds(2.0f);
    EXPECT_EQ(variant_rig::spearCount(scene.rig.world), 0u);
}

// The first frame the ray finds the animal, the hunt begins and spears follow; the waiting
// script is off for good, so the brain alone decides from then on.
TEST(Cub, WakesOnTheFirstSightingAndThrows) {
    CubScene scene({.hunterX = 15.0f});
    scene.rig.seconds(1.0f);
    ASSERT_TRUE(scene.waiting());

    variant_rig::placePlayer(scene.rig, 10.0f);
    scene.rig.frames(2);
    EXPECT_TRUE(scene.hunting());
    scene.rig.seconds(1.5f);
    EXPECT_GT(variant_rig::spearCount(scene.rig.world), 0u);

    scene.hunter.controller->setEnabled(false);
    scene.rig.seconds(0.5f);
    EXPECT_FALSE(scene.hunter.controller->enabled());
}

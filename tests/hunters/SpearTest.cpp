/*
 * Throws spears from a template at chosen positions and velocities, then checks their flight
 * angle, how they stick, whom they hurt and when they vanish. SpearScene settles the player first,
 * and throwSpear sets the velocity on the new body before any frame runs. Tests in which a spear
 * may be destroyed hold it through a Handle, which can still be asked about it afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "tests/hunters/HunterRig.hpp"

using hunter_rig::SpearTemplate;
using player_rig::Rig;

namespace {
/// The settled player at the origin and spears thrown by hand from a template.
struct SpearScene {
    Rig rig;
    SpearTemplate spearTemplate;
    explicit SpearScene(const std::function<void(Rig&)>& configure = {}) : rig(configure) {
        rig.settle();
    }
    SceneObject& throwSpear(Vec2 from, Vec2 velocity) {
        SceneObject& spear = *spearTemplate.instantiate(rig.world, from, 0.0f, nullptr);
        spear.getPart<Rigidbody>()->setVelocity(velocity);
        return spear;
    }
    [[nodiscard]] bool alive(const Handle<SceneObject>& spear) const {
        return spear.get() != nullptr;
    }
};
}  // namespace

TEST(SpearFlight, PointsAlongItsVelocity) {
    SpearScene s;
    SceneObject& spear = s.throwSpear({-10.0f, 3.0f}, {4.0f, 4.0f});
    s.rig.frames();
    const Vec2 v = spear.getPart<Rigidbody>()->velocity();
    // The factor 57.29578 turns radians into degrees. The throw of (4, 4) starts at 45 degrees,
    // and one frame of gravity lowers that only a little.
    EXPECT_NEAR(spear.rotation(), std::atan2(v.y, v.x) * 57.29578f, 0.01f);
    EXPECT_GT(spear.rotation(), 30.0f);  // still rising
    s.rig.seconds(0.8f);
    EXPECT_LT(spear.rotation(), 0.0f);  // past the top of its arc, point down
}

TEST(SpearFlight, StuckInTheGroundItStaysFrozenUntilFiveSecondsAfterTheThrow) {
    SpearScene s;
    Handle<SceneObject> spear(&s.throwSpear({-10.0f, 1.0f}, {-2.0f, -6.0f}));
    s.rig.seconds(0.5f);
    ASSERT_TRUE(spear->getScript<Spear>()->stuck());
    EXPECT_FALSE(spear->getPart<BoxCollider>()->enabled());
    EXPECT_EQ(spear->getPart<Rigidbody>()->bodyType(), BodyType::Kinematic);
    const Vec3 where = spear->position();
    const float angle = spear->rotation();
    // Together with the first 0.5 this makes 4.8 seconds, just short of the five-second lifetime;
    // the next 0.3 reaches 5.1.
    s.rig.seconds(4.3f);
    ASSERT_TRUE(s.alive(spear));
    EXPECT_EQ(spear->position(), where);
    EXPECT_EQ(spear->rotation(), angle);
    s.rig.seconds(0.3f);
    EXPECT_FALSE(s.alive(spear));
}

TEST(SpearFlight, HittingThePlayerHurtsOnceAndVanishesAtOnce) {
    SpearScene s;
    const int before = s.rig.health->health;
    Handle<SceneObject> spear(&s.throwSpear({-3.0f, 0.6f}, {12.0f, 0.0f}));
    // At speed 12 the 3 units to the player take about 0.25 seconds, so 60 frames leave ample room
    // and the loop ends as soon as the spear is gone.
    for (int i = 0; i < 60 && s.alive(spear); ++i) s.rig.frames();
    EXPECT_FALSE(s.alive(spear));
    EXPECT_EQ(s.rig.health->health, before - s.spearTemplate.damage);
    // A further second would reveal a second hit or a delayed one.
    s.rig.seconds(1.0f);
    EXPECT_EQ(s.rig.health->health, before - s.spearTemplate.damage);
}

TEST(SpearFlight, AStuckSpearCannotHurtThePlayerAfterwards) {
    SpearScene s;
    // It lands 3 units from the player, so sticking cannot involve a hit; the player is moved onto
    // it only afterwards.
    Handle<SceneObject> spear(&s.throwSpear({3.0f, 0.5f}, {0.0f, -5.0f}));
    s.rig.seconds(0.3f);
    ASSERT_TRUE(spear->getScript<Spear>()->stuck());
    const int before = s.rig.health->health;
    s.rig.player->setPosition(spear->position());
    s.rig.seconds(0.5f);
    EXPECT_EQ(s.rig.health->health, before);
    EXPECT_TRUE(s.alive(spear));
}

TEST(SpearFlight, AnotherSpearNeitherStopsNorHurtsIt) {
    // A standing object tagged "Spear" on a layer spears meet: the flying spear glances off it.
    SpearScene s([](Rig& r) {
        // The box's left face is at -6.1 and the spear's tip starts at -7.6. At speed 10 they meet
        // after 0.15 seconds, within the 0.25 that the test runs.
        r.addBox("Planted", {-6.0f, 1.5f}, {0.2f, 3.0f}, 3).setTag("Spear");
    });
    Handle<SceneObject> spear(&s.throwSpear({-8.0f, 1.5f}, {10.0f, 0.0f}));
    s.rig.seconds(0.25f);
    ASSERT_TRUE(s.alive(spear));
    EXPECT_FALSE(spear->getScript<Spear>()->stuck());
    EXPECT_TRUE(spear->getPart<BoxCollider>()->enabled());
    EXPECT_EQ(spear->getPart<Rigidbody>()->bodyType(), BodyType::Dynamic);
}

TEST(SpearFlight, ASpearWithoutBodyOrColliderStillVanishesInTime) {
    SpearScene s;
    // With only the script attached, the timed removal has to work without a Rigidbody or
    // BoxCollider to act on; the checks at 4.9 and 5.1 seconds bracket the five-second lifetime.
    SceneObject& bare = s.rig.world.createObject("Bare");
    bare.setTag("Spear");
    bare.addScript<Spear>();
    Handle<SceneObject> spear(&bare);
    s.rig.seconds(4.9f);
    EXPECT_TRUE(s.alive(spear));
    s.rig.seconds(0.2f);
    EXPECT_FALSE(s.alive(spear));
}

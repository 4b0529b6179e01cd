/*
 * Checks how an object's world position, rotation and scale follow from its parent's, and how they
 * hold when the parent changes. Changing the parent must rewrite the local values so that the
 * world pose stays put. The last two tests cover the hierarchy itself: a refused cycle, and
 * activity inherited from a parent.
 */
#include <gtest/gtest.h>

#include "platform/World.hpp"

namespace {
struct Pose {
    Vec3 position;
    float rotation;
    Vec3 scale;
};
void expectNear(const Pose& a, const Pose& b) {
    EXPECT_NEAR(a.position.x, b.position.x, 1e-4f);
    EXPECT_NEAR(a.position.y, b.position.y, 1e-4f);
    EXPECT_NEAR(a.position.z, b.position.z, 1e-4f);
    // Angles are compared modulo a full turn: 350 and -10 differ by 360, whose remainder is 0.
    EXPECT_NEAR(std::remainder(a.rotation - b.rotation, 360.0f), 0.0f, 1e-3f);
    // The z scale is left out of the comparison.
    EXPECT_NEAR(a.scale.x, b.scale.x, 1e-4f);
    EXPECT_NEAR(a.scale.y, b.scale.y, 1e-4f);
}
Pose worldPose(const SceneObject& o) { return {o.position(), o.rotation(), o.lossyScale()}; }
}  // namespace

TEST(Transform, ChildWorldPositionComposesParentRotationAndScale) {
    World world;
    SceneObject& parent = world.createObject("parent");
    parent.setLocalPosition({10, 0, 0});
    parent.setLocalRotation(90);
    parent.setLocalScale({2, 2, 1});
    SceneObject& child = world.createObject("child", &parent);
    child.setLocalPosition({1, 0, 0});
    // The local point (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2), then moved
    // by (10, 0) to (10, 2).
    EXPECT_NEAR(child.position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(child.position().y, 2.0f, 1e-4f);
    EXPECT_NEAR(child.rotation(), 90.0f, 1e-3f);
    // Takes a world position, so the parent's transform has to be inverted: the local position
    // becomes (0, 5).
    child.setPosition({0, 0, 0});
    EXPECT_NEAR(child.position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(child.position().y, 0.0f, 1e-4f);
}

TEST(Transform, DetachAndReparentKeepTheWorldPose) {
    struct Case {
        const char* name;
        Vec3 parentPos;
        float parentRot;
        Vec3 parentScale;
        Vec3 childPos;
        float childRot;
        Vec3 childScale;
    };
    // The one parent scale of uneven size, 2 by 3, goes with an unrotated child. With a rotated
    // child it would produce a shear, which position, rotation and scale cannot express.
    const Case cases[] = {
        {"moved", {3, 4, 0}, 0, {1, 1, 1}, {1, 2, 0}, 0, {1, 1, 1}},
        {"rotated", {0, 0, 0}, 30, {1, 1, 1}, {2, 0, 0}, 15, {1, 1, 1}},
        {"scaled", {1, 1, 0}, 0, {2, 3, 1}, {1, 1, 0}, 0, {0.5f, 0.5f, 1}},
        {"mirrored parent", {5, 0, 0}, 0, {-0.9f, 0.9f, 1}, {1, 0, 0}, 10, {1, 1, 1}},
        {"everything", {-2, 7, 0}, -45, {1.5f, 1.5f, 1}, {0.5f, -1, 0}, 60, {-1, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        SceneObject& parent = world.createObject("parent");
        parent.setLocalPosition(c.parentPos);
        parent.setLocalRotation(c.parentRot);
        parent.setLocalScale(c.parentScale);
        SceneObject& child = world.createObject("child", &parent);
        child.setLocalPosition(c.childPos);
        child.setLocalRotation(c.childRot);
        child.setLocalScale(c.childScale);
        // Both checks below compare with this first pose, so an error made by detaching cannot be
        // hidden by the reparenting.
        const Pose before = worldPose(child);
        child.detach();
        EXPECT_EQ(child.parent(), nullptr);
        expectNear(worldPose(child), before);
        SceneObject& other = world.createObject("other");
        other.setLocalPosition({-3, 1, 0});
        other.setLocalRotation(20);
        child.setParent(&other);
        expectNear(worldPose(child), before);
    }
}

TEST(Transform, ReparentingUnderADescendantIsRefused) {
    World world;
    SceneObject& a = world.createObject("a");
    SceneObject& b = world.createObject("b", &a);
    a.setParent(&b);
    // Accepting the call would make a and b each other's parent. Refusal leaves both links as they
    // were.
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
}

TEST(Transform, ReparentingUnderAnInactiveParentDeactivatesInScene) {
    World world;
    SceneObject& hidden = world.createObject("hidden");
    hidden.setActive(false);
    SceneObject& o = world.createObject("o");
    o.setParent(&hidden);
    // The object's own flag is untouched; just the state that takes the parent into account
    // changes.
    EXPECT_TRUE(o.activeSelf());
    EXPECT_FALSE(o.activeInScene());
}

// Queries and trigger areas agree on the real outlines of the colliders, and no data or script
// can grow a collider past what Box2D can hold.
#include <gtest/gtest.h>

#include "platform/Log.hpp"
#include "tests/physics/PhysicsFixture.hpp"

namespace {
struct Gap {
    const char* name;
    float metres;  // between the outlines; negative: overlapping by that much
    bool overlaps;
};

void PrintTo(const Gap& g, std::ostream* os) {
    *os << g.name;
}

class OutlineGap : public ::testing::TestWithParam<Gap> {};

const Gap kGaps[] = {
    {"TwoCentimetresApart", 0.02f, false},       {"OneCentimetreApart", 0.01f, false},
    {"FiveMillimetresApart", 0.005f, false},     {"TwoMillimetresApart", 0.002f, false},
    {"OverlappingByAMillimetre", -0.001f, true}, {"OverlappingByACentimetre", -0.01f, true},
};
}  // namespace

TEST_P(OutlineGap, TriggerAreasSeeOnlyBoxesThatOverlap) {
    const Gap& gap = GetParam();
    PhysicsWorld scene;
    SceneObject& area = scene.box("area", {0, 0}, {1, 1}, nullptr);
    area.getPart<BoxCollider>()->setTrigger(true);
    Probe& probe = scene.probe(area);
    scene.box("crate", {1.0f + gap.metres, 0}, {1, 1}, &kKinematic);
    scene.steps(1);
    EXPECT_EQ(!probe.take().empty(), gap.overlaps);
}

TEST_P(OutlineGap, OverlapCircleAndCircleCastAgreeOnABox) {
    const Gap& gap = GetParam();
    PhysicsWorld scene;
    scene.box("crate", {0, 0}, {1, 1}, nullptr);
    const Vec2 centre{0.5f + 0.25f + gap.metres, 0};
    EXPECT_EQ(scene.physics.overlapCircle(centre, 0.25f, LayerMask::all()) != nullptr,
              gap.overlaps);
    const std::optional<PhysicsHit> cast =
        scene.physics.circleCast(centre, 0.25f, {1, 0}, 1.0f, LayerMask::all());
    EXPECT_EQ(cast.has_value() && cast->distance == 0.0f, gap.overlaps);
}

INSTANTIATE_TEST_SUITE_P(Gaps, OutlineGap, ::testing::ValuesIn(kGaps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsQueries, NoCasterSeesItsOwnColliders) {
    PhysicsWorld scene;
    SceneObject& caster = scene.box("caster", {0, 0}, {1, 1}, &kKinematic);
    SceneObject& eye = scene.object("eye", {0.4f, 0}, 0, &caster);
    eye.addPart<CircleCollider>(0.2f);
    scene.box("target", {3, 0}, {1, 1}, nullptr);
    const Vec2 from = eye.position().xy();
    const LayerMask all = LayerMask::all();
    EXPECT_EQ(scene.physics.raycast(from, {1, 0}, 10, all, &caster)->object->name(), "target");
    EXPECT_EQ(scene.physics.raycastAll(from, {1, 0}, 10, all, &caster).size(), 1u);
    EXPECT_EQ(scene.physics.circleCast(from, 0.1f, {1, 0}, 10, all, &caster)->object->name(),
              "target");
    EXPECT_EQ(scene.physics.overlapCircle(from, 0.5f, all, &caster), nullptr);
    EXPECT_TRUE(scene.physics.overlapCircleAll(from, 0.5f, all, &caster).empty());
    // Without the caster named, the same circle meets both of its colliders.
    EXPECT_EQ(scene.physics.overlapCircleAll(from, 0.5f, all).size(), 2u);
}

TEST(PhysicsBounds, ABodyScaledPastTheWorldSitsOutInsteadOfBreakingTheSimulation) {
    devlog::setStderr(false);
    PhysicsWorld scene;
    SceneObject& crate = scene.box("crate", {0, 0}, {1, 1}, &kDynamic);
    SceneObject& ball = scene.circle("ball", {5, 0}, 1.0f);
    ball.addPart<Rigidbody>(BodyType::Dynamic);
    scene.steps(1);
    ASSERT_NE(scene.physics.overlapCircle({0, 0}, 0.1f, LayerMask::all()), nullptr);
    crate.setLocalScale({1e19f, 1e19f, 1});
    ball.setLocalScale({1e20f, 1e20f, 1});
    scene.steps(3);
    EXPECT_EQ(scene.physics.overlapCircle(crate.position().xy(), 0.1f, LayerMask::all()), nullptr);
    EXPECT_EQ(scene.physics.overlapCircle(ball.position().xy(), 0.1f, LayerMask::all()), nullptr);
    crate.setLocalScale({1, 1, 1});
    scene.steps(1);
    EXPECT_NE(scene.physics.overlapCircle(crate.position().xy(), 0.1f, LayerMask::all()), nullptr);
    devlog::setStderr(true);
}

namespace {
/// A box that Box2D cannot hold as a shape where it is placed in its body.
struct UnholdableBox {
    const char* name;
    Vec2 size;
    Vec2 position;  // of the box's own object, a child of the body at the origin
};

void PrintTo(const UnholdableBox& b, std::ostream* os) {
    *os << b.name;
}

const UnholdableBox kUnholdableBoxes[] = {
    // Box2D merges corners closer than 2.5 mm, and a box of two corners is no shape.
    {"ThinnerThanBox2DMergesCorners", {0.001f, 1.0f}, {3.0f, 0.0f}},
    // Out there floats are 8 m apart: the box's corners round onto each other.
    {"SoFarFromItsBodyThatRoundingFlattensIt", {0.05f, 2.0f}, {0.65f, 1e8f}},
};

class UnholdableBoxes : public ::testing::TestWithParam<UnholdableBox> {};
}  // namespace

TEST_P(UnholdableBoxes, SitOutWhileTheRestOfTheBodyStaysSolid) {
    const UnholdableBox& b = GetParam();
    PhysicsWorld scene;
    SceneObject& body = scene.box("body", {0, 0}, {1, 1}, &kKinematic);
    SceneObject& part = scene.object("part", b.position, 0, &body);
    part.addPart<BoxCollider>(b.size);
    scene.steps(2);
    const LayerMask all = LayerMask::all();
    EXPECT_EQ(scene.physics.overlapCircle(part.position().xy(), 0.1f, all), nullptr);
    ASSERT_NE(scene.physics.overlapCircle({0, 0}, 0.1f, all), nullptr);
    EXPECT_EQ(scene.physics.overlapCircle({0, 0}, 0.1f, all)->object().name(), "body");
}

INSTANTIATE_TEST_SUITE_P(Boxes, UnholdableBoxes, ::testing::ValuesIn(kUnholdableBoxes),
                         [](const auto& info) { return std::string(info.param.name); });

/*
 * Runs the ray, circle-cast and overlap queries of Physics against small scenes built with
 * PhysicsWorld. Where the choice of collider is what matters, results are reduced to object names
 * and compared as lists; elsewhere the distance, point, normal and owning objects of a hit are
 * checked. Many queries run straight after the scene is built or changed, with no physics step
 * between, so a change to a collider has to show in the next query. Hits and collider pointers
 * refer to objects of the scene, which therefore has to outlive the results.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include "tests/physics/PhysicsFixture.hpp"

namespace {
// Neither layer is 0, the default of the scene builders, so an object counts as a target here when
// it is put on kTarget explicitly.
constexpr int kTarget = 1;
constexpr int kOther = 3;
const LayerMask kTargetMask = LayerMask::of(kTarget);

// Keeps the order of the hits, so comparing the names of a raycastAll also checks that the nearest
// comes first.
std::vector<std::string> namesOf(const std::vector<PhysicsHit>& hits) {
    std::vector<std::string> out;
    for (const PhysicsHit& h : hits) out.push_back(h.object->name());
    return out;
}
// Sorts the names so that the order in which an overlap query reports colliders does not matter.
// Expected lists must therefore be alphabetical: "farTrigger" before "near".
std::vector<std::string> namesOf(const std::vector<Collider*>& colliders) {
    std::vector<std::string> out;
    for (const Collider* c : colliders) out.push_back(c->object().name());
    std::sort(out.begin(), out.end());
    return out;
}
// A miss becomes an empty list, which lets single-hit queries share one expected type with the
// queries that return many.
std::vector<std::string> nameOf(const std::optional<PhysicsHit>& hit) {
    return hit ? std::vector<std::string>{hit->object->name()} : std::vector<std::string>{};
}

/// Along +x from the origin: a box on another layer, a disabled one, then two on the target
/// layer (the far one a trigger).
class Lineup : public PhysicsWorld {
  public:
    // The boxes are one unit wide, so a ray along +x meets their left faces at x 1.5, 3.5, 5.5 and
    // 8.5. The disabled box is on the target layer and closer than "near": a query that overlooked
    // the enabled flag would report it instead.
    Lineup() {
        box("otherLayer", {2, 0}, {1, 1}, nullptr, kOther);
        box("disabled", {4, 0}, {1, 1}, nullptr, kTarget).getPart<Collider>()->setEnabled(false);
        box("near", {6, 0}, {1, 1}, nullptr, kTarget);
        box("farTrigger", {9, 0}, {1, 1}, nullptr, kTarget).getPart<Collider>()->setTrigger(true);
    }
};
}  // namespace

TEST(PhysicsQueries, EachFindsTheClosestColliderOnTheMaskOnly) {
    struct Case {
        const char* name;
        std::function<std::vector<std::string>(Physics&)> query;
        std::vector<std::string> expected;
    };
    const Vec2 o{0, 0};
    const Vec2 right{1, 0};
    // The lambdas capture `o` and `right` by reference, which holds because they run inside this
    // test body. The short ray of length 5 ends before the face of "near" at 5.5.
    const Case cases[] = {
        {"raycast",
         [&](Physics& p) { return nameOf(p.raycast(o, right, 20, kTargetMask)); },
         {"near"}},
        {"raycast, every layer",
         [&](Physics& p) { return nameOf(p.raycast(o, right, 20, LayerMask::all())); },
         {"otherLayer"}},
        {"raycast, too short",
         [&](Physics& p) { return nameOf(p.raycast(o, right, 5, kTargetMask)); },
         {}},
        {"raycastAll nearest first",
         [&](Physics& p) { return namesOf(p.raycastAll(o, right, 20, kTargetMask)); },
         {"near", "farTrigger"}},
        {"circleCast",
         [&](Physics& p) { return nameOf(p.circleCast(o, 0.3f, right, 20, kTargetMask)); },
         {"near"}},
        {"circleCast, every layer",
         [&](Physics& p) { return nameOf(p.circleCast(o, 0.3f, right, 20, LayerMask::all())); },
         {"otherLayer"}},
        {"overlapCircleAll",
         [&](Physics& p) {
             // Reaches from x 1.8 to 10.2 and so touches all four boxes; the mask takes out
             // "otherLayer" and the enabled flag takes out "disabled". The trigger still counts.
             return namesOf(p.overlapCircleAll({6, 0}, 4.2f, kTargetMask));
         },
         {"farTrigger", "near"}},
        {"overlapCircle",
         [&](Physics& p) {
             // Reaches from x 1.8 to 6.2, which leaves "near" as the one enabled target in range,
             // since "farTrigger" starts at 8.5. The result may be null, hence the check before
             // its name is read.
             Collider* c = p.overlapCircle({4, 0}, 2.2f, kTargetMask);
             return c ? std::vector<std::string>{c->object().name()} : std::vector<std::string>{};
         },
         {"near"}},
        {"overlapCircle, nothing on the mask there",
         [&](Physics& p) {
             // Covers x 1 to 3, where there is just the box on the other layer.
             return namesOf(p.overlapCircleAll({2, 0}, 1.0f, kTargetMask));
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case makes the first query run before any physics step.
        Lineup scene;
        EXPECT_EQ(c.query(scene.physics), c.expected);
        scene.steps(1);  // the same after the scene has been stepped
        EXPECT_EQ(c.query(scene.physics), c.expected);
    }
}

TEST(PhysicsQueries, HitsReportPointNormalDistanceAndBody) {
    PhysicsWorld scene;
    SceneObject& body = scene.object("body", {6, 0});
    body.addPart<Rigidbody>(kKinematic);
    // The position is in world space although the object has a parent: taken as local it would put
    // the box at x 12, and the distance of 5.5 below would not hold. With the collider on the
    // child and the body on the parent, `object` and `bodyObject` must differ.
    SceneObject& part = scene.object("part", {6, 0}, 0, &body);
    part.addPart<BoxCollider>(Vec2{1, 2});

    // The direction has length 2, yet the distance must come out in world units: 5.5 to the face
    // of the box, not 2.75 multiples of the direction.
    const std::optional<PhysicsHit> ray =
        scene.physics.raycast({0, 0}, {2, 0}, 20, LayerMask::all());
    ASSERT_TRUE(ray);
    EXPECT_EQ(ray->object, &part);
    EXPECT_EQ(ray->bodyObject, &body);
    EXPECT_EQ(ray->collider, part.getPart<Collider>());
    EXPECT_NEAR(ray->distance, 5.5f, 1e-4f);
    EXPECT_NEAR(ray->point.x, 5.5f, 1e-4f);
    EXPECT_NEAR(ray->normal.x, -1.0f, 1e-4f);

    // The distance is how far the circle's centre travels, 5.5 less the radius 0.5, while the
    // point lies on the box's face at 5.5.
    const std::optional<PhysicsHit> swept =
        scene.physics.circleCast({0, 0}, 0.5f, {1, 0}, 20, LayerMask::all());
    ASSERT_TRUE(swept);
    EXPECT_NEAR(swept->distance, 5.0f, 0.02f);  // Box2D stops a skin's width (0.01 m) early
    EXPECT_NEAR(swept->normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(swept->point.x, 5.5f, 0.02f);
}

TEST(PhysicsQueries, CircleCastMeetsATargetBesideTheLineThatARayMisses) {
    PhysicsWorld scene;
    scene.box("beside", {5, 0.8f}, {1, 1}, nullptr);  // its bottom edge is 0.3 above the line
    EXPECT_FALSE(scene.physics.raycast({0, 0}, {1, 0}, 20, LayerMask::all()));
    const std::optional<PhysicsHit> hit =
        scene.physics.circleCast({0, 0}, 0.5f, {1, 0}, 20, LayerMask::all());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "beside");
    // The circle first touches the box's lower left corner (4.5, 0.3): centre 0.4 before it.
    EXPECT_NEAR(hit->distance, 4.1f, 0.03f);
    // At a corner the normal points from the corner toward the circle's centre: (-0.4, -0.3) over
    // the radius 0.5 gives about (-0.8, -0.6), so both parts are negative.
    EXPECT_NEAR(hit->normal.length(), 1.0f, 1e-3f);
    EXPECT_LT(hit->normal.x, 0.0f);
    EXPECT_LT(hit->normal.y, 0.0f);
}

TEST(PhysicsQueries, CastsStartingInsideHitAtDistanceZero) {
    struct Case {
        const char* name;
        std::function<std::optional<PhysicsHit>(Physics&, Vec2 from, Vec2 along)> query;
    };
    const Case cases[] = {
        {"raycast", [](Physics& p, Vec2 from,
                       Vec2 along) { return p.raycast(from, along, 20, LayerMask::all()); }},
        {"raycastAll, nearest",
         [](Physics& p, Vec2 from, Vec2 along) -> std::optional<PhysicsHit> {
             // The first element stands for the whole list, so the collider around the start has
             // to be sorted before those ahead.
             std::vector<PhysicsHit> all = p.raycastAll(from, along, 20, LayerMask::all());
             if (all.empty()) return std::nullopt;
             return all.front();
         }},
        {"circleCast",
         [](Physics& p, Vec2 from, Vec2 along) {
             return p.circleCast(from, 0.25f, along, 20, LayerMask::all());
         }},
    };
    // "ahead" and "above" lie on the paths of the casts, so a query that skipped the collider it
    // starts in would return one of them and fail on the name.
    PhysicsWorld scene;
    scene.box("around", {0, 0}, {2, 2}, nullptr);
    scene.circle("roundAround", {0, 10}, 1.0f);
    scene.box("ahead", {6, 0}, {1, 1}, nullptr);
    scene.box("above", {0, 16}, {1, 1}, nullptr);
    for (const Case& c : cases) {
        // The names decay to const char*, which gives the three tuples the single type a braced
        // list needs. Each start leaves room for the 0.25 cast circle: (0.2, 10.3) is about 0.36
        // from the middle of the round collider, whose radius is 1.
        for (const auto& [from, along, inside] :
             {std::tuple{Vec2{0.5f, 0}, Vec2{1, 0}, "around"},
              std::tuple{Vec2{-0.5f, 0}, Vec2{1, 0}, "around"},
              std::tuple{Vec2{0.2f, 10.3f}, Vec2{0, 1}, "roundAround"}}) {
            const std::optional<PhysicsHit> hit = c.query(scene.physics, from, along);
            ASSERT_TRUE(hit) << c.name << " from inside " << inside;
            EXPECT_EQ(hit->object->name(), inside) << c.name;
            EXPECT_EQ(hit->distance, 0.0f) << c.name;
            EXPECT_EQ(hit->point, from) << c.name;
        }
    }
}

TEST(PhysicsQueries, RaycastAllListsTheColliderItStartsInThenThoseAhead) {
    PhysicsWorld scene;
    scene.box("around", {0, 0}, {2, 2}, nullptr);
    scene.box("ahead", {6, 0}, {1, 1}, nullptr);
    const std::vector<PhysicsHit> hits =
        scene.physics.raycastAll({0.5f, 0}, {1, 0}, 20, LayerMask::all());
    EXPECT_EQ(namesOf(hits), (std::vector<std::string>{"around", "ahead"}));
    EXPECT_FALSE(scene.physics.raycast({0.5f, 0}, {1, 0}, 0, LayerMask::all()))
        << "a ray of no length is blind, also inside a collider";
    // A ray from outside meets the box on its surface, not at its start.
    const std::optional<PhysicsHit> fromOutside =
        scene.physics.raycast({-3, 0}, {1, 0}, 20, LayerMask::all());
    ASSERT_TRUE(fromOutside);
    EXPECT_EQ(fromOutside->object->name(), "around");
    // The box's left face is at x -1, two units from the start at -3.
    EXPECT_NEAR(fromOutside->distance, 2.0f, 1e-4f);
}

TEST(PhysicsQueries, OverlapAllReturnsEachColliderOnce) {
    PhysicsWorld scene;
    // One body carries three colliders, two of its own and one on a child, next to a circle
    // without a body. A query that answered per body would merge or repeat some of them.
    SceneObject& body = scene.object("body", {0, 0});
    body.addPart<Rigidbody>(kDynamic);
    body.addPart<BoxCollider>(Vec2{1, 1});
    body.addPart<CircleCollider>(0.8f)->setTrigger(true);
    SceneObject& child = scene.object("child", {1, 0}, 0, &body);
    child.addPart<BoxCollider>(Vec2{0.5f, 0.5f});
    scene.circle("static", {-1, 0}, 0.5f);
    scene.steps(1);

    // The step may have moved the dynamic body, so the circle is centred on where it is now.
    std::vector<Collider*> found =
        scene.physics.overlapCircleAll(body.position().xy(), 3.0f, LayerMask::all());
    std::vector<Collider*> expected{body.getPart<BoxCollider>(), body.getPart<CircleCollider>(),
                                    child.getPart<Collider>(),
                                    scene.world.find("static")->getPart<Collider>()};
    // Both lists are sorted by address, so order is ignored, but a collider reported twice still
    // makes the lists differ.
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
}

TEST(PhysicsQueries, DisabledAndInactiveCollidersDropOutAtOnce) {
    PhysicsWorld scene;
    SceneObject& target = scene.box("target", {3, 0}, {1, 1}, nullptr);
    Collider& collider = *target.getPart<Collider>();
    // Queries afresh at each call, with no physics step between a change and the check that
    // follows it.
    const auto found = [&] {
        return scene.physics.raycast({0, 0}, {1, 0}, 10, LayerMask::all()).has_value();
    };
    ASSERT_TRUE(found());

    collider.setEnabled(false);
    EXPECT_FALSE(found());
    target.setActive(false);
    target.setActive(true);
    EXPECT_FALSE(collider.enabled()) << "re-activating the object must not switch the collider on";
    EXPECT_FALSE(found());
    collider.setEnabled(true);
    EXPECT_TRUE(found());
    // The collider's own flag is still on here, so the miss must come from the inactive object.
    target.setActive(false);
    EXPECT_FALSE(found());
}

TEST(PhysicsQueries, BadArgumentsGiveNoHit) {
    const float nan = std::nanf("");
    struct Case {
        const char* name;
        Vec2 origin;
        Vec2 direction;
        float distance;
        float radius;
    };
    // Each row spoils one argument and leaves the others such that a cast along +x would reach the
    // target's face at x 2.5.
    const Case cases[] = {
        {"zero direction", {0, 0}, {0, 0}, 10, 0.5f},
        {"NaN direction", {0, 0}, {nan, 1}, 10, 0.5f},
        {"NaN origin", {nan, 0}, {1, 0}, 10, 0.5f},
        {"negative distance", {0, 0}, {1, 0}, -1, 0.5f},
        {"NaN distance", {0, 0}, {1, 0}, nan, 0.5f},
        {"zero radius", {0, 0}, {1, 0}, 10, 0.0f},
        {"infinite radius", {0, 0}, {1, 0}, 10, INFINITY},
    };
    PhysicsWorld scene;
    scene.box("target", {3, 0}, {1, 1}, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A ray takes no radius, so in the two rows with a bad one it would rightly hit the
        // target. The ray checks are left out there.
        if (c.radius > 0.0f && std::isfinite(c.radius)) {
            EXPECT_FALSE(
                scene.physics.raycast(c.origin, c.direction, c.distance, LayerMask::all()));
            EXPECT_TRUE(
                scene.physics.raycastAll(c.origin, c.direction, c.distance, LayerMask::all())
                    .empty());
        }
        EXPECT_FALSE(scene.physics.circleCast(c.origin, c.radius, c.direction, c.distance,
                                              LayerMask::all()));
    }
    // The centre is the target's own middle, where any usable radius would find it.
    EXPECT_EQ(scene.physics.overlapCircle({3, 0}, nan, LayerMask::all()), nullptr);
    EXPECT_EQ(scene.physics.overlapCircle({3, 0}, -1, LayerMask::all()), nullptr);
    // An infinite reach is capped, not refused.
    EXPECT_TRUE(scene.physics.raycast({0, 0}, {1, 0}, INFINITY, LayerMask::all()));
}

// Ray casts, circle casts and circle overlaps against the colliders in the simulation.
#include <algorithm>

#include "platform/physics/PhysicsState.hpp"

using namespace physics_state;

namespace {
/// A cast's direction and reach, or nothing when the arguments make no cast.
struct Ray {
    Vec2 direction;
    float distance;
};
std::optional<Ray> makeRay(Vec2 origin, Vec2 direction, float distance) {
    if (!finiteVec(origin) || !finiteVec(direction) || !(distance >= 0.0f) || std::isnan(distance))
        return std::nullopt;
    const Vec2 unit = direction.normalized();
    if (unit == Vec2{}) return std::nullopt;
    return Ray{unit, std::min(distance, Physics::kMaxQueryDistance)};
}

bool validCircle(Vec2 center, float radius) {
    return finiteVec(center) && std::isfinite(radius) && radius > 0.0f &&
           radius <= Physics::kMaxQueryDistance;
}

/// Which colliders a query sees: enabled ones in the simulation on the mask's layers, none of
/// them at or below the caster.
struct QueryFilter {
    LayerMask mask;
    const SceneObject* caster = nullptr;

    [[nodiscard]] bool sees(b2Fixture* fixture) const {
        const Collider* c = colliderOf(fixture);
        if (!inSimulation(*c) || !mask.contains(c->object().layer())) return false;
        return caster == nullptr ||
               (&c->object() != caster && !c->object().isDescendantOf(*caster));
    }
};

PhysicsHit hitOn(b2Fixture* fixture, Vec2 point, Vec2 normal, float distance) {
    Collider* c = colliderOf(fixture);
    return {c, &c->object(), c->attachedBodyObject(), point, normal, distance};
}

class RayQuery : public b2RayCastCallback {
  public:
    RayQuery(QueryFilter filter, float length, bool all)
        : filter_(filter), length_(length), all_(all) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        if (!filter_.sees(fixture)) return -1.0f;  // look through it
        const PhysicsHit hit = hitOn(fixture, fromB2(point), fromB2(normal), fraction * length_);
        if (!all_) {
            closest = hit;  // the ray is clipped to each hit: a later report is never farther
            return fraction;
        }
        hits.push_back(hit);
        return 1.0f;
    }

    std::optional<PhysicsHit> closest;
    std::vector<PhysicsHit> hits;

  private:
    QueryFilter filter_;
    float length_;
    bool all_;
};

void castRay(b2World& world, Vec2 origin, const Ray& ray, RayQuery& query) {
    if (ray.distance <= 0.0f) return;  // Box2D needs a segment of some length
    world.RayCast(&query, toB2(origin), toB2(origin + ray.direction * ray.distance));
}

b2AABB circleBounds(Vec2 center, float radius) {
    b2AABB box;
    box.lowerBound = {center.x - radius, center.y - radius};
    box.upperBound = {center.x + radius, center.y + radius};
    return box;
}

/// Collects the fixtures a query sees whose broadphase boxes touch an area.
class AreaQuery : public b2QueryCallback {
  public:
    explicit AreaQuery(QueryFilter filter) : filter_(filter) {}
    bool ReportFixture(b2Fixture* fixture) override {
        if (filter_.sees(fixture)) fixtures.push_back(fixture);
        return true;
    }
    std::vector<b2Fixture*> fixtures;

  private:
    QueryFilter filter_;
};

bool overlapsCircle(const b2Fixture& fixture, const b2CircleShape& circle, Vec2 center) {
    b2Transform at;
    at.Set(toB2(center), 0.0f);
    return shapesOverlap(*fixture.GetShape(), fixture.GetBody()->GetTransform(), circle, at);
}

/// Where a circle swept from `origin` first touches the fixture; distance 0 when it starts in
/// contact.
std::optional<PhysicsHit> sweepCircle(b2Fixture* fixture, const b2CircleShape& circle, Vec2 origin,
                                      const Ray& ray) {
    if (overlapsCircle(*fixture, circle, origin))
        return hitOn(fixture, origin, -ray.direction, 0.0f);
    if (ray.distance <= 0.0f) return std::nullopt;
    b2ShapeCastInput input;
    input.proxyA.Set(fixture->GetShape(), 0);
    input.proxyB.Set(&circle, 0);
    input.transformA = fixture->GetBody()->GetTransform();
    input.transformB.Set(toB2(origin), 0.0f);
    input.translationB = toB2(ray.direction * ray.distance);
    b2ShapeCastOutput output;
    // Box2D calls shapes within its slop of each other touching at once; whether they touch at
    // the start is the exact test's answer above.
    if (!b2ShapeCast(&output, &input) || output.lambda <= 0.0f) return std::nullopt;
    Vec2 normal = fromB2(output.normal).normalized();
    if (Vec2::dot(normal, ray.direction) > 0.0f) normal = -normal;  // face the caster
    return hitOn(fixture, fromB2(output.point), normal, output.lambda * ray.distance);
}

/// Box2D's ray cast passes out of a shape it starts in without a report; the game's ray hits
/// such a shape at distance 0, as a circle cast does.
std::vector<PhysicsHit> startsInside(b2World& world, Vec2 origin, const Ray& ray,
                                     const QueryFilter& filter) {
    // A ray of no length sees nothing, as in Box2D: a sight distance of 0 is blind.
    if (ray.distance <= 0.0f) return {};
    AreaQuery area(filter);
    world.QueryAABB(&area, circleBounds(origin, kOverlapTolerance));
    std::vector<PhysicsHit> out;
    for (b2Fixture* f : area.fixtures)
        if (f->TestPoint(toB2(origin))) out.push_back(hitOn(f, origin, -ray.direction, 0.0f));
    return out;
}

b2CircleShape circleAtOrigin(float radius) {
    b2CircleShape circle;
    circle.m_radius = radius;
    return circle;
}
}  // namespace

std::optional<PhysicsHit> Physics::raycast(Vec2 origin, Vec2 direction, float distance,
                                           LayerMask mask, const SceneObject* caster) {
    const std::optional<Ray> ray = makeRay(origin, direction, distance);
    if (!ray) return std::nullopt;
    if (dirty_) bringUpToDate();
    const QueryFilter filter{mask, caster};
    const std::vector<PhysicsHit> inside = startsInside(impl_->world, origin, *ray, filter);
    if (!inside.empty()) return inside.front();
    RayQuery query(filter, ray->distance, false);
    castRay(impl_->world, origin, *ray, query);
    return query.closest;
}

std::vector<PhysicsHit> Physics::raycastAll(Vec2 origin, Vec2 direction, float distance,
                                            LayerMask mask, const SceneObject* caster) {
    const std::optional<Ray> ray = makeRay(origin, direction, distance);
    if (!ray) return {};
    if (dirty_) bringUpToDate();
    const QueryFilter filter{mask, caster};
    RayQuery query(filter, ray->distance, true);
    query.hits = startsInside(impl_->world, origin, *ray, filter);
    castRay(impl_->world, origin, *ray, query);
    std::stable_sort(
        query.hits.begin(), query.hits.end(),
        [](const PhysicsHit& a, const PhysicsHit& b) { return a.distance < b.distance; });
    return std::move(query.hits);
}

std::optional<PhysicsHit> Physics::circleCast(Vec2 origin, float radius, Vec2 direction,
                                              float distance, LayerMask mask,
                                              const SceneObject* caster) {
    const std::optional<Ray> ray = makeRay(origin, direction, distance);
    if (!ray || !validCircle(origin, radius)) return std::nullopt;
    if (dirty_) bringUpToDate();
    b2AABB box = circleBounds(origin, radius);
    box.Combine(circleBounds(origin + ray->direction * ray->distance, radius));
    AreaQuery area(QueryFilter{mask, caster});
    impl_->world.QueryAABB(&area, box);
    const b2CircleShape circle = circleAtOrigin(radius);
    std::optional<PhysicsHit> best;
    for (b2Fixture* f : area.fixtures) {
        std::optional<PhysicsHit> hit = sweepCircle(f, circle, origin, *ray);
        if (hit && (!best || hit->distance < best->distance)) best = hit;
    }
    return best;
}

std::vector<Collider*> Physics::overlapCircleAll(Vec2 center, float radius, LayerMask mask,
                                                 const SceneObject* caster) {
    if (!validCircle(center, radius)) return {};
    if (dirty_) bringUpToDate();
    AreaQuery area(QueryFilter{mask, caster});
    impl_->world.QueryAABB(&area, circleBounds(center, radius));
    b2CircleShape circle = circleAtOrigin(radius);
    std::vector<Collider*> out;
    for (b2Fixture* f : area.fixtures)
        if (overlapsCircle(*f, circle, center)) out.push_back(colliderOf(f));
    return out;
}

Collider* Physics::overlapCircle(Vec2 center, float radius, LayerMask mask,
                                 const SceneObject* caster) {
    const std::vector<Collider*> all = overlapCircleAll(center, radius, mask, caster);
    return all.empty() ? nullptr : all.front();
}

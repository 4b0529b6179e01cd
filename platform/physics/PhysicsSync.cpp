// Keeping Box2D in step with the scene: bodies and fixtures made, moved and rebuilt from the
// objects before a step, and the bodies' poses pulled back into the objects after it.
#include <algorithm>

#include "platform/physics/PhysicsState.hpp"

using namespace physics_state;

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
// Two placements of a shape closer than this (metres) are the same: float round trips through
// the scene transform must not rebuild fixtures (a rebuilt fixture begins its contacts anew).
constexpr float kPlacementTolerance = 1e-5f;

b2BodyType toB2(BodyType type) {
    switch (type) {
        case BodyType::Dynamic:
            return b2_dynamicBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
    }
    return b2_staticBody;
}

// Body frames carry position and rotation only; scale stays in the fixture shapes.
Affine2 poseOf(const SceneObject& object) {
    return Affine2::trs(object.position().xy(), object.rotation(), {1.0f, 1.0f});
}
}  // namespace

// ---- keeping Box2D in step with the scene -----------------------------------------------------

namespace {
void setPose(b2Body& body, const SceneObject& object) {
    const Vec2 p = object.position().xy();
    body.SetTransform({p.x, p.y}, object.rotation() * kDegToRad);
}

/// The collider's placement in its body's frame: offset, rotation and scale of its object
/// relative to the body's object (scale only, for a body of its own object).
Affine2 frameInBody(const Collider& c, const SceneObject& bodyObject) {
    return poseOf(bodyObject).inverse() * c.object().worldMatrix();
}
}  // namespace

void Physics::Impl::removeFixture(Collider& c) {
    if (c.fixture_ != nullptr) {
        restingMayHaveChanged(*c.fixture_->GetBody());
        c.fixture_->GetBody()->DestroyFixture(c.fixture_);
        c.fixture_ = nullptr;
    }
    if (c.owner_ != nullptr) {
        std::erase(c.owner_->attached_, &c);
        applyMass(*c.owner_);
    }
    c.owner_ = nullptr;
}

void Physics::Impl::removeOwnBody(Collider& c) {
    if (c.ownBody_ == nullptr) return;
    ++restingVersion;
    if (c.fixture_ != nullptr && c.fixture_->GetBody() == c.ownBody_) c.fixture_ = nullptr;
    world.DestroyBody(c.ownBody_);
    c.ownBody_ = nullptr;
}

// Box2D derives mass from areas; the game authors it. The shapes still place the centre and
// shape the rotational inertia.
void Physics::Impl::applyMass(Rigidbody& rb) {
    b2Body* body = rb.body_;
    if (body == nullptr || body->GetType() != b2_dynamicBody) return;
    body->ResetMassData();
    b2MassData data;
    body->GetMassData(&data);
    const float ratio = data.mass > 0.0f ? rb.mass_ / data.mass : 0.0f;
    data.I *= ratio;
    data.mass = rb.mass_;
    body->SetMassData(&data);
}

void Physics::Impl::createBody(Rigidbody& rb) {
    b2BodyDef def;
    def.type = toB2(rb.type_);
    const SceneObject& o = rb.object();
    def.position = toB2(o.position().xy());
    def.angle = o.rotation() * kDegToRad;
    def.linearVelocity = toB2(rb.velocity_);
    def.angularVelocity = rb.angularVelocity_ * kDegToRad;
    def.gravityScale = rb.gravityScale_;
    def.fixedRotation = rb.fixedRotation_;
    def.enabled = o.activeInScene();
    rb.body_ = world.CreateBody(&def);
    rb.seenRevision_ = o.transformRevision();
    applyMass(rb);
}

void Physics::Impl::syncBody(Rigidbody& rb) {
    if (rb.body_ == nullptr) {
        createBody(rb);
        return;
    }
    const SceneObject& o = rb.object();
    if (rb.body_->IsEnabled() != o.activeInScene()) {
        restingMayHaveChanged(*rb.body_);
        rb.body_->SetEnabled(o.activeInScene());
    }
    if (o.transformRevision() != rb.seenRevision_) {
        restingMayHaveChanged(*rb.body_);
        setPose(*rb.body_, o);
        // A body asleep on the ground and teleported into the air would hang there otherwise.
        if (rb.body_->GetType() != b2_staticBody) rb.body_->SetAwake(true);
        rb.seenRevision_ = o.transformRevision();
    }
}

namespace {
ColliderPlacement placementOf(bool isBox, Vec2 boxSize, float radius, Vec2 offset,
                              const Affine2& frame) {
    ColliderPlacement p;
    if (isBox) {
        const Vec2 h = boxSize * 0.5f;
        p.points = {frame.apply(offset + Vec2{-h.x, -h.y}), frame.apply(offset + Vec2{h.x, -h.y}),
                    frame.apply(offset + Vec2{h.x, h.y}), frame.apply(offset + Vec2{-h.x, h.y})};
        std::sort(p.points.begin(), p.points.end(),
                  [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    } else {
        const float sx = std::sqrt(frame.a * frame.a + frame.b * frame.b);
        const float sy = std::sqrt(frame.c * frame.c + frame.d * frame.d);
        p.points[0] = frame.apply(offset);
        p.radius = radius * std::max(sx, sy);
    }
    return p;
}

bool samePlacement(const ColliderPlacement& a, const ColliderPlacement& b) {
    const auto near = [](float x, float y) { return std::fabs(x - y) <= kPlacementTolerance; };
    for (std::size_t i = 0; i < a.points.size(); ++i)
        if (!near(a.points[i].x, b.points[i].x) || !near(a.points[i].y, b.points[i].y))
            return false;
    return near(a.radius, b.radius);
}
}  // namespace

void Physics::Impl::createFixture(Collider& c, b2Body& body, const ColliderPlacement& at) {
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef def;
    if (c.shape_ == Collider::Shape::Box) {
        std::array<b2Vec2, 4> corners;
        for (std::size_t i = 0; i < 4; ++i) corners[i] = toB2(at.points[i]);
        box.Set(corners.data(), 4);  // a convex hull: the corners' order does not matter
        def.shape = &box;
    } else {
        circle.m_p = toB2(at.points[0]);
        circle.m_radius = at.radius;
        def.shape = &circle;
    }
    def.isSensor = c.trigger_;
    // Solid colliders only share out the mass the Rigidbody authors; areas add none.
    def.density = c.trigger_ ? 0.0f : 1.0f;
    def.friction = c.friction_;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
    restingMayHaveChanged(body);
    c.fixture_ = body.CreateFixture(&def);
    c.fixtureId_ = ++fixturesMade;
    c.built_ = at;
    c.builtLayer_ = c.object().layer();
    c.shapeDirty_ = false;
}

namespace {
// Box2D merges polygon corners closer than half its linear slop (0.0025 m); keep well clear.
constexpr float kSmallest = 0.01f;

/// The area of the hull of four corners, whatever order they come in: the ring that goes
/// round them without crossing itself encloses the most.
float hullArea(const std::array<Vec2, 4>& p) {
    const auto ring = [&](int a, int b, int c, int d) {
        const auto cross = [&](int i, int j) { return p[i].x * p[j].y - p[j].x * p[i].y; };
        return std::fabs(cross(a, b) + cross(b, c) + cross(c, d) + cross(d, a)) * 0.5f;
    };
    return std::max({ring(0, 1, 2, 3), ring(0, 1, 3, 2), ring(0, 2, 1, 3)});
}

/// Whether Box2D can hold the shape as placed in its body; one it cannot sits out. A zero scale
/// collapses a shape, and a box far from its body's origin loses its corners to float rounding
/// (at 10^8 m the nearest floats are 8 m apart), which Box2D answers with an abort.
bool buildable(const ColliderPlacement& at, float radius, bool isBox, const Affine2& frame) {
    if (!isBox) {
        const float det = std::fabs(frame.a * frame.d - frame.b * frame.c);
        return radius * std::sqrt(det) > kSmallest * 0.5f;
    }
    for (std::size_t i = 0; i < at.points.size(); ++i)
        for (std::size_t j = i + 1; j < at.points.size(); ++j)
            if (Vec2::distance(at.points[i], at.points[j]) < kSmallest) return false;
    return hullArea(at.points) > kSmallest * kSmallest;
}
}  // namespace

void Physics::Impl::syncCollider(Collider& c) {
    if (!inSimulation(c)) {
        removeFixture(c);
        removeOwnBody(c);
        return;
    }
    const std::uint64_t revision = c.object().transformRevision();
    if (c.fixture_ != nullptr && revision == c.seenRevision_ && !c.shapeDirty_) {
        if (c.builtLayer_ != c.object().layer()) {
            c.builtLayer_ = c.object().layer();
            ++restingVersion;  // which areas may overlap it has changed
            c.fixture_->Refilter();
        }
        return;
    }
    c.seenRevision_ = revision;
    // The object moved or the hierarchy changed: find the body again and place the shape.
    Rigidbody* owner = c.object().getPartInParent<Rigidbody>();
    if (owner != nullptr && owner->body_ == nullptr) owner = nullptr;  // not in the simulation
    if (owner != nullptr) {
        removeOwnBody(c);
    } else if (c.ownBody_ == nullptr) {
        removeFixture(c);
        b2BodyDef def;
        def.type = b2_staticBody;
        c.ownBody_ = world.CreateBody(&def);
        setPose(*c.ownBody_, c.object());
    } else {
        ++restingVersion;
        setPose(*c.ownBody_, c.object());
    }
    b2Body* body = owner != nullptr ? owner->body_ : c.ownBody_;
    const Affine2 frame = frameInBody(c, owner != nullptr ? owner->object() : c.object());
    const bool isBox = c.shape_ == Collider::Shape::Box;
    const ColliderPlacement at = placementOf(isBox, c.boxSize_, c.radius_, c.offset_, frame);
    if (c.fixture_ != nullptr && c.fixture_->GetBody() == body && !c.shapeDirty_ &&
        samePlacement(at, c.built_))
        return;
    removeFixture(c);
    if (!buildable(at, c.radius_, isBox, frame) || !c.fitsTheWorld()) return;
    createFixture(c, *body, at);
    c.owner_ = owner;
    if (owner != nullptr) {
        owner->attached_.push_back(&c);
        applyMass(*owner);
    }
}

void Physics::Impl::pullBodies() {
    for (Rigidbody* rb : bodies) {
        b2Body* body = rb->body_;
        if (body == nullptr || body->GetType() == b2_staticBody || !body->IsAwake() ||
            !body->IsEnabled())
            continue;
        SceneObject& o = rb->object();
        const b2Vec2 p = body->GetPosition();
        const float degrees = body->GetAngle() * kRadToDeg;
        if (o.parent() == nullptr) {  // most bodies: no parent transform to undo
            const Vec3 old = o.localPosition();
            if (old.x != p.x || old.y != p.y) o.setLocalPosition({p.x, p.y, old.z});
            if (o.localRotation() != degrees) o.setLocalRotation(degrees);
        } else {
            o.setPosition({p.x, p.y, o.position().z});
            o.setRotation(degrees);
        }
        // The writes moved the colliders below too; none of it is a script's teleport.
        rb->seenRevision_ = o.transformRevision();
        for (Collider* c : rb->attached_) c->seenRevision_ = c->object().transformRevision();
    }
}

#include "platform/physics/Physics.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include "platform/Handle.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Script.hpp"

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
// Box2D's recommended solver iterations: enough for stacked platforms and characters, and what
// its own test bed tunes against.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Two placements of a shape closer than this (metres) are the same: float round trips through
// the scene transform must not rebuild fixtures (a rebuilt fixture begins its contacts anew).
constexpr float kPlacementTolerance = 1e-5f;

b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 fromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

Collider* colliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider*>(fixture->GetUserData().pointer);
}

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

bool finiteVec(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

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

// Box2D's overlap test counts its polygon skin (0.01 m around every box) as the shape; the game's
// overlaps are the real outlines, to within this much (metres).
constexpr float kOverlapTolerance = 0.0005f;

/// How far a shape reaches past its core: a circle's radius; a polygon has none (its skin is
/// Box2D's contact margin, not the collider).
float roundness(const b2Shape& shape) {
    return shape.GetType() == b2Shape::e_circle ? shape.m_radius : 0.0f;
}

/// The real outlines of the two shapes overlap (touching within kOverlapTolerance counts).
bool shapesOverlap(const b2Shape& a, const b2Transform& at, const b2Shape& b,
                   const b2Transform& bt) {
    b2DistanceInput input;
    input.proxyA.Set(&a, 0);
    input.proxyB.Set(&b, 0);
    input.transformA = at;
    input.transformB = bt;
    input.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    return output.distance < roundness(a) + roundness(b) + kOverlapTolerance;
}

bool validCircle(Vec2 center, float radius) {
    return finiteVec(center) && std::isfinite(radius) && radius > 0.0f &&
           radius <= Physics::kMaxQueryDistance;
}

/// Calls `call(script)` on the scripts of the collider's object and, when it differs, of its
/// body's object. Index loops: a call may add scripts; removed ones are skipped.
template <class F>
void forEachReceiver(Collider& collider, F&& call) {
    SceneObject* objects[2] = {&collider.object(), collider.attachedBodyObject()};
    const int count = objects[1] != nullptr && objects[1] != objects[0] ? 2 : 1;
    for (int o = 0; o < count; ++o) {
        const auto& scripts = objects[o]->scripts();
        for (std::size_t i = 0; i < scripts.size(); ++i)
            if (!scripts[i]->removalPending()) call(*scripts[i]);
    }
}
}  // namespace

// ---- Box2D state ------------------------------------------------------------------------------

struct Physics::Impl : b2ContactFilter, b2ContactListener {
    struct TriggerPair {
        std::uint64_t first;   // lower serial
        std::uint64_t second;  // higher serial
        Collider* a;
        Collider* b;
        bool operator<(const TriggerPair& o) const {
            return first != o.first ? first < o.first : second < o.second;
        }
        bool operator==(const TriggerPair& o) const {
            return first == o.first && second == o.second;
        }
    };
    struct ContactRecord {
        Handle<Collider> a;
        Handle<Collider> b;
        Vec2 normal;  // from a toward b
        Vec2 point;
        Vec2 velocityA;
        Vec2 velocityB;
    };
    enum class TriggerMoment { Exit, Enter, Stay };
    struct TriggerEvent {
        TriggerMoment moment;
        Handle<Collider> a;
        Handle<Collider> b;
    };

    explicit Impl(const ProjectSettings& settings) : world(toB2(settings.gravity)) {
        collides = settings.collides;
        world.SetContactFilter(this);
        world.SetContactListener(this);
    }

    [[nodiscard]] bool layersCollide(int a, int b) const {
        return a >= 0 && a < kLayerCount && b >= 0 && b < kLayerCount &&
               (collides[static_cast<std::size_t>(a)] & (1u << static_cast<unsigned>(b))) != 0;
    }

    // Sensors never make Box2D contacts: trigger areas are worked out after the step.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        if (fa->IsSensor() || fb->IsSensor()) return false;
        return layersCollide(colliderOf(fa)->object().layer(), colliderOf(fb)->object().layer());
    }

    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        const int points = contact->GetManifold()->pointCount;
        Vec2 point = fromB2(manifold.points[0]);
        if (points == 2) point = (point + fromB2(manifold.points[1])) * 0.5f;
        contacts.push_back({colliderOf(fa), colliderOf(fb), fromB2(manifold.normal), point,
                            fromB2(fa->GetBody()->GetLinearVelocity()),
                            fromB2(fb->GetBody()->GetLinearVelocity())});
    }

    b2World world;
    std::array<std::uint32_t, kLayerCount> collides{};
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    std::vector<TriggerPair> pairs;  // sorted; the overlaps found after the last step
    std::vector<TriggerPair> found;  // reused between steps
    std::vector<ContactRecord> contacts;
    std::uint64_t nextSerial = 1;

    // Keeping Box2D in step with the scene (never inside a Box2D step).
    void syncBody(Rigidbody& rb);
    void createBody(Rigidbody& rb);
    void syncCollider(Collider& c);
    void createFixture(Collider& c, b2Body& body, const ColliderPlacement& at);
    void removeFixture(Collider& c);
    void removeOwnBody(Collider& c);
    static void applyMass(Rigidbody& rb);
    void detachBody(Rigidbody& rb);
    /// Makes the colliders at and below `object` look for their body again at the next sync.
    static void rehomeColliders(SceneObject& object, std::vector<Collider*>& scratch);
    void forgetCollider(Collider& c);
    /// The object of the body a collider's fixture sits on (for colliders in the simulation).
    static SceneObject* bodyObjectOf(const Collider& c);
    // After the step.
    void pullBodies();
    void findTriggerPairs();
    void dispatchTriggers();
    void dispatchCollisions();
};

Physics::Physics(const ProjectSettings& settings) : impl_(std::make_unique<Impl>(settings)) {}

Physics::~Physics() {
    // Parts outliving the module (a World tears objects down first, but a test may not) must
    // not reach a dead b2World.
    for (Rigidbody* rb : impl_->bodies) {
        rb->physics_ = nullptr;
        rb->body_ = nullptr;
        rb->attached_.clear();
    }
    for (Collider* c : impl_->colliders) {
        c->physics_ = nullptr;
        c->fixture_ = nullptr;
        c->ownBody_ = nullptr;
        c->owner_ = nullptr;
    }
}

Vec2 Physics::gravity() const {
    return fromB2(impl_->world.GetGravity());
}

bool Physics::layersCollide(int a, int b) const {
    return impl_->layersCollide(a, b);
}

// ---- parts joining and leaving --------------------------------------------------------------

void Physics::Impl::rehomeColliders(SceneObject& object, std::vector<Collider*>& scratch) {
    scratch.clear();
    object.getParts(scratch);
    for (Collider* c : scratch) c->seenRevision_ = ~std::uint64_t{0};
    for (SceneObject* child : object.children()) rehomeColliders(*child, scratch);
}

void Physics::registerBody(Rigidbody& body) {
    impl_->bodies.push_back(&body);
    // Colliders already below it belonged to another body or to static bodies of their own.
    std::vector<Collider*> scratch;
    Impl::rehomeColliders(body.object(), scratch);
    dirty_ = true;
}

void Physics::unregisterBody(Rigidbody& body) {
    impl_->detachBody(body);
    std::erase(impl_->bodies, &body);
    dirty_ = true;  // its colliders fall back to the next body above, or to static bodies
}

void Physics::registerCollider(Collider& collider) {
    collider.serial_ = impl_->nextSerial++;
    impl_->colliders.push_back(&collider);
    dirty_ = true;
}

void Physics::unregisterCollider(Collider& collider) {
    impl_->forgetCollider(collider);
}

void Physics::Impl::detachBody(Rigidbody& rb) {
    for (Collider* c : rb.attached_) {
        c->fixture_ = nullptr;  // DestroyBody takes the fixtures with it
        c->owner_ = nullptr;
    }
    rb.attached_.clear();
    if (rb.body_ != nullptr) world.DestroyBody(rb.body_);
    rb.body_ = nullptr;
}

void Physics::Impl::forgetCollider(Collider& collider) {
    // Pairs with a dying collider end now, while both sides still exist to be told.
    std::vector<TriggerEvent> exits;
    std::erase_if(pairs, [&](const TriggerPair& p) {
        if (p.a != &collider && p.b != &collider) return false;
        exits.push_back({TriggerMoment::Exit, p.a, p.b});
        return true;
    });
    removeFixture(collider);
    removeOwnBody(collider);
    std::erase(colliders, &collider);
    for (const TriggerEvent& e : exits) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (a == nullptr || b == nullptr) continue;
        forEachReceiver(*a, [&](Script& s) { s.onTriggerExit(*b); });
        forEachReceiver(*b, [&](Script& s) { s.onTriggerExit(*a); });
    }
}

// ---- keeping Box2D in step with the scene -----------------------------------------------------

namespace {
bool inSimulation(const Collider& c) {
    return c.enabled() && !c.removalPending() && c.object().activeInScene();
}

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
    if (rb.body_->IsEnabled() != o.activeInScene()) rb.body_->SetEnabled(o.activeInScene());
    if (o.transformRevision() != rb.seenRevision_) {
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
    c.fixture_ = body.CreateFixture(&def);
    c.built_ = at;
    c.builtLayer_ = c.object().layer();
    c.shapeDirty_ = false;
}

namespace {
/// A shape collapsed by a zero scale has no area for Box2D; such a collider sits out.
bool buildable(Vec2 boxSize, float radius, bool isBox, const Affine2& frame) {
    // Box2D merges polygon corners closer than half its linear slop (0.0025 m); keep well clear.
    constexpr float kSmallest = 0.01f;
    const float det = std::fabs(frame.a * frame.d - frame.b * frame.c);
    if (isBox) return det * boxSize.x * boxSize.y > kSmallest * kSmallest;
    return radius * std::sqrt(det) > kSmallest * 0.5f;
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
    if (!buildable(c.boxSize_, c.radius_, isBox, frame) || !c.fitsTheWorld()) return;
    createFixture(c, *body, at);
    c.owner_ = owner;
    if (owner != nullptr) {
        owner->attached_.push_back(&c);
        applyMass(*owner);
    }
}

void Physics::refreshMass(Rigidbody& body) {
    Impl::applyMass(body);
}

void Physics::bringUpToDate() {
    dirty_ = false;
    for (Rigidbody* rb : impl_->bodies) impl_->syncBody(*rb);
    for (Collider* c : impl_->colliders) impl_->syncCollider(*c);
}

// ---- after the step ---------------------------------------------------------------------------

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

SceneObject* Physics::Impl::bodyObjectOf(const Collider& c) {
    return c.owner_ != nullptr ? &c.owner_->object() : &c.object();
}

void Physics::Impl::findTriggerPairs() {
    // Broadphase candidates, then an exact shape test: the cost follows the overlaps, not the
    // number of colliders squared.
    struct Query : b2QueryCallback {
        Query(Impl& impl, Collider& trigger) : impl(impl), trigger(trigger) {}
        bool ReportFixture(b2Fixture* other) override {
            Collider* c = colliderOf(other);
            if (c == &trigger || bodyObjectOf(*c) == bodyObjectOf(trigger) ||
                !impl.layersCollide(trigger.object().layer(), c->object().layer()))
                return true;
            const b2Fixture& mine = *trigger.fixture_;
            // The tree's boxes are fattened for motion; the tight boxes reject most candidates
            // before the exact (and far dearer) shape test.
            if (!b2TestOverlap(mine.GetAABB(0), other->GetAABB(0))) return true;
            if (shapesOverlap(*mine.GetShape(), mine.GetBody()->GetTransform(), *other->GetShape(),
                              other->GetBody()->GetTransform())) {
                const bool lower = trigger.serial_ < c->serial_;
                impl.found.push_back({lower ? trigger.serial_ : c->serial_,
                                      lower ? c->serial_ : trigger.serial_, lower ? &trigger : c,
                                      lower ? c : &trigger});
            }
            return true;
        }
        Impl& impl;
        Collider& trigger;
    };
    found.clear();
    for (Collider* c : colliders) {
        if (!c->trigger_ || c->fixture_ == nullptr) continue;
        Query query(*this, *c);
        world.QueryAABB(&query, c->fixture_->GetAABB(0));
    }
    std::sort(found.begin(), found.end());
    // Two triggers find each other twice.
    found.erase(std::unique(found.begin(), found.end()), found.end());
}

void Physics::Impl::dispatchTriggers() {
    std::vector<TriggerEvent> events;
    std::vector<TriggerEvent> stays;
    auto before = pairs.begin();
    auto now = found.begin();
    while (before != pairs.end() || now != found.end()) {
        if (now == found.end() || (before != pairs.end() && *before < *now)) {
            events.push_back({TriggerMoment::Exit, before->a, before->b});
            ++before;
        } else if (before == pairs.end() || *now < *before) {
            events.push_back({TriggerMoment::Enter, now->a, now->b});
            ++now;
        } else {
            stays.push_back({TriggerMoment::Stay, now->a, now->b});
            ++before;
            ++now;
        }
    }
    std::swap(pairs, found);
    // Exits before enters: leaving one area and entering the next reads in that order.
    std::stable_partition(events.begin(), events.end(),
                          [](const TriggerEvent& e) { return e.moment == TriggerMoment::Exit; });
    events.insert(events.end(), stays.begin(), stays.end());
    for (const TriggerEvent& e : events) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (a == nullptr || b == nullptr) continue;
        const auto tell = [&](Collider& side, Collider& other) {
            forEachReceiver(side, [&](Script& s) {
                switch (e.moment) {
                    case TriggerMoment::Exit:
                        s.onTriggerExit(other);
                        break;
                    case TriggerMoment::Enter:
                        s.onTriggerEnter(other);
                        break;
                    case TriggerMoment::Stay:
                        s.onTriggerStay(other);
                        break;
                }
            });
        };
        tell(*a, *b);
        tell(*b, *a);
    }
}

void Physics::Impl::dispatchCollisions() {
    const std::vector<ContactRecord> snapshot = std::exchange(contacts, {});
    for (const ContactRecord& r : snapshot) {
        Collider* a = r.a.get();
        Collider* b = r.b.get();
        if (a == nullptr || b == nullptr) continue;
        const Collision forA{b, &b->object(), a, -r.normal, r.point, r.velocityA - r.velocityB};
        forEachReceiver(*a, [&](Script& s) { s.onCollision(forA); });
        if (r.b.get() == nullptr || r.a.get() == nullptr) continue;
        const Collision forB{a, &a->object(), b, r.normal, r.point, r.velocityB - r.velocityA};
        forEachReceiver(*b, [&](Script& s) { s.onCollision(forB); });
    }
}

void Physics::physicsStep(World& /*world*/, float step) {
    bringUpToDate();
    impl_->contacts.clear();
    impl_->world.Step(step, kVelocityIterations, kPositionIterations);
    impl_->pullBodies();
    impl_->findTriggerPairs();
    impl_->dispatchTriggers();
    impl_->dispatchCollisions();
}

// ---- queries ----------------------------------------------------------------------------------

namespace {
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

// The physics module itself: its Box2D world, parts joining and leaving it, and the order of a
// step. Keeping Box2D in step with the scene is PhysicsSync.cpp; trigger areas and collisions
// after the step, PhysicsTriggers.cpp; the queries, PhysicsQueries.cpp.
#include "platform/physics/Physics.hpp"

#include <algorithm>

#include "platform/physics/PhysicsState.hpp"

using namespace physics_state;

namespace {
// Box2D's recommended solver iterations: enough for stacked platforms and characters, and what
// its own test bed tunes against.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

/// How far a shape reaches past its core: a circle's radius; a polygon has none (its skin is
/// Box2D's contact margin, not the collider).
float roundness(const b2Shape& shape) {
    return shape.GetType() == b2Shape::e_circle ? shape.m_radius : 0.0f;
}
}  // namespace

bool physics_state::shapesOverlap(const b2Shape& a, const b2Transform& at, const b2Shape& b,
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
    for (Collider* c : scratch) {
        c->seenRevision_ = ~std::uint64_t{0};
        if (c->physics_ != nullptr) markStale(*c, c->physics_->impl_->staleColliders);
    }
    for (SceneObject* child : object.children()) rehomeColliders(*child, scratch);
}

void Physics::registerBody(Rigidbody& body) {
    body.serial_ = impl_->nextBodySerial++;
    impl_->bodies.push_back(&body);
    Impl::markStale(body, impl_->staleBodies);
    // Colliders already below it belonged to another body or to static bodies of their own.
    std::vector<Collider*> scratch;
    Impl::rehomeColliders(body.object(), scratch);
    dirty_ = true;
}

void Physics::unregisterBody(Rigidbody& body) {
    for (Collider* c : body.attached_) Impl::markStale(*c, impl_->staleColliders);
    impl_->detachBody(body);
    std::erase(impl_->bodies, &body);
    dirty_ = true;  // its colliders fall back to the next body above, or to static bodies
}

void Physics::registerCollider(Collider& collider) {
    collider.serial_ = impl_->nextSerial++;
    impl_->colliders.push_back(&collider);
    changed(collider);
}

void Physics::changed(Collider& collider) {
    moved(collider);
    dirty_ = true;
}

void Physics::changed(Rigidbody& body) {
    moved(body);
    dirty_ = true;
}

void Physics::restingChanged() {
    ++impl_->restingVersion;
}

void Physics::moved(Collider& collider) {
    Impl::markStale(collider, impl_->staleColliders);
}

void Physics::moved(Rigidbody& body) {
    Impl::markStale(body, impl_->staleBodies);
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
    ++restingVersion;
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

void Physics::refreshMass(Rigidbody& body) {
    Impl::applyMass(body);
}

template <class T>
std::vector<T*> Physics::Impl::takeStale(std::vector<Handle<T>>& stale,
                                         const std::vector<T*>& all) {
    std::vector<T*> out;
    if (stale.size() * 4 > all.size()) {
        // Most of them moved (a crowd on patrol): a walk in order beats sorting the list.
        for (T* part : all)
            if (std::exchange(part->stale_, false)) out.push_back(part);
    } else {
        for (const Handle<T>& h : stale) {
            T* part = h.get();
            if (part == nullptr || !std::exchange(part->stale_, false)) continue;
            if (part->physics_ != nullptr) out.push_back(part);  // still in the simulation
        }
        std::sort(out.begin(), out.end(),
                  [](const T* x, const T* y) { return x->serial_ < y->serial_; });
    }
    stale.clear();
    return out;
}

// Only what joined, changed or moved since the last sync, in the order the parts joined: the
// order Box2D has always been told things in, so fixtures are made in the same order and a
// replay plays the same. The rest would be left as it is by a sync anyway.
void Physics::bringUpToDate() {
    dirty_ = false;
    for (Rigidbody* rb : Impl::takeStale(impl_->staleBodies, impl_->bodies)) impl_->syncBody(*rb);
    for (Collider* c : Impl::takeStale(impl_->staleColliders, impl_->colliders))
        impl_->syncCollider(*c);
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

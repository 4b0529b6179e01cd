#pragma once
// What the physics files share: the Box2D world behind Physics, and the small conversions and
// tests the bodies, the step and the queries all use. Only platform/physics includes it.

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <unordered_map>
#include <vector>

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include "platform/Handle.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Script.hpp"
#include "platform/physics/Physics.hpp"

namespace physics_state {
inline b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 fromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

inline Collider* colliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider*>(fixture->GetUserData().pointer);
}

inline bool finiteVec(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

inline bool inSimulation(const Collider& c) {
    return c.enabled() && !c.removalPending() && c.object().activeInScene();
}

// Box2D's overlap test counts its polygon skin (0.01 m around every box) as the shape; the game's
// overlaps are the real outlines, to within this much (metres).
constexpr float kOverlapTolerance = 0.0005f;

/// The real outlines of the two shapes overlap (touching within kOverlapTolerance counts).
bool shapesOverlap(const b2Shape& a, const b2Transform& at, const b2Shape& b,
                   const b2Transform& bt);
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
}  // namespace physics_state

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

    explicit Impl(const ProjectSettings& settings) : world(physics_state::toB2(settings.gravity)) {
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
        return layersCollide(physics_state::colliderOf(fa)->object().layer(),
                             physics_state::colliderOf(fb)->object().layer());
    }

    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        const int points = contact->GetManifold()->pointCount;
        Vec2 point = physics_state::fromB2(manifold.points[0]);
        if (points == 2) point = (point + physics_state::fromB2(manifold.points[1])) * 0.5f;
        contacts.push_back({physics_state::colliderOf(fa), physics_state::colliderOf(fb),
                            physics_state::fromB2(manifold.normal), point,
                            physics_state::fromB2(fa->GetBody()->GetLinearVelocity()),
                            physics_state::fromB2(fb->GetBody()->GetLinearVelocity())});
    }

    b2World world;
    std::array<std::uint32_t, kLayerCount> collides{};
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    std::vector<TriggerPair> pairs;  // sorted; the overlaps found after the last step
    std::vector<TriggerPair> found;  // reused between steps
    std::vector<ContactRecord> contacts;
    std::uint64_t nextSerial = 1;
    std::uint64_t nextBodySerial = 1;
    std::uint64_t fixturesMade = 0;
    // The exact overlap test of a trigger with a candidate, remembered while neither fixture
    // nor pose changes: most areas rest against resting terrain step after step, and the test
    // is the dearest part of finding the pairs. Keyed trigger first, as the test is asked.
    struct OverlapKey {
        std::uint64_t trigger;
        std::uint64_t other;
        bool operator==(const OverlapKey&) const = default;
    };
    struct OverlapKeyHash {
        std::size_t operator()(const OverlapKey& k) const {
            return std::hash<std::uint64_t>{}(k.trigger * 0x9E3779B97F4A7C15ull ^ k.other);
        }
    };
    struct OverlapMemo {
        b2Transform triggerPose;
        b2Transform otherPose;
        bool overlap = false;
        std::uint64_t step = 0;  // last step it was asked for
    };
    std::unordered_map<OverlapKey, OverlapMemo, OverlapKeyHash> overlaps;
    std::uint64_t stepsTaken = 0;
    // The pairs of resting (static) areas with resting fixtures, kept while nothing resting is
    // made, moved, removed, re-layered or turned on or off: they cannot change until then. Each
    // step then looks only from what moves.
    std::uint64_t restingVersion = 1;
    std::uint64_t restingVersionPaired = 0;
    std::vector<TriggerPair> restingPairs;
    std::size_t restingAreas = 0;  // resting triggers: none, and nothing looks from the movers
    void restingMayHaveChanged(const b2Body& body) {
        if (body.GetType() == b2_staticBody) ++restingVersion;
    }
    bool overlapsNow(const Collider& trigger, const Collider& other);
    void pairIfOverlapping(Collider& trigger, Collider& other, std::vector<TriggerPair>& out);
    void forgetUnaskedOverlaps();
    // Parts to look at in the next sync: what joined, changed or moved since the last one.
    std::vector<Handle<Rigidbody>> staleBodies;
    std::vector<Handle<Collider>> staleColliders;

    // Keeping Box2D in step with the scene (never inside a Box2D step).
    template <class T>
    static void markStale(T& part, std::vector<Handle<T>>& list) {
        if (part.stale_) return;
        part.stale_ = true;
        list.emplace_back(&part);
    }
    template <class T>
    static std::vector<T*> takeStale(std::vector<Handle<T>>& stale, const std::vector<T*>& all);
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

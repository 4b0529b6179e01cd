#pragma once
// The game's 2D physics: one Box2D world for the run, stepped by the World's fixed physics
// step. Scripts reach it with `world().module<Physics>()` (null when a test runs without it)
// and ask it ray casts, circle casts and circle overlaps against layer masks.
//
// Each physics step (after the per-physics-step calls):
//   1. bring Box2D up to date: bodies and colliders added, removed, switched or resized, and
//      transforms that scripts wrote since the last step (a moved object teleports its body);
//   2. Step the Box2D world;
//   3. write moved bodies' positions and rotations back into their objects;
//   4. work out trigger areas (see below), then dispatch trigger calls, then collision calls.
// Box2D is never changed inside one of its callbacks: contacts are recorded, calls dispatched
// after the step, from snapshots (a call may disable or destroy anything).
//
// Trigger areas are computed by the game, not by Box2D: after each step every enabled trigger
// collider is tested against the enabled colliders overlapping it (layer matrix applies,
// colliders of the same body are skipped), whatever the body types. Pairs new since the last
// step get enter, continuing ones stay, vanished ones exit (also when a collider is disabled,
// its object deactivated, or it is destroyed: then at once). Calls go, in that order (exit,
// enter, stay), to the scripts of both colliders' objects, and of their bodies' objects where
// those differ, enabled or not. Solid contacts report onCollision once when they begin.

#include <memory>
#include <optional>
#include <vector>

#include "platform/FrameModule.hpp"
#include "platform/ProjectSettings.hpp"
#include "platform/Types.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"

/// One hit of a ray or circle cast. Pointers are valid for the rest of the frame.
struct PhysicsHit {
    Collider* collider = nullptr;
    /// The collider's own object.
    SceneObject* object = nullptr;
    /// The object of the body the collider moves with.
    SceneObject* bodyObject = nullptr;
    /// Where the ray or the swept circle touches the collider, in world space.
    Vec2 point;
    /// The surface normal at `point`, unit length, facing the caster.
    Vec2 normal;
    /// Metres travelled along the cast direction before the hit (0: overlapping at the start).
    float distance = 0.0f;
};

/// What a script's onCollision receives: the other side of a solid contact that just began.
struct Collision {
    /// The other collider and its object (never null during the call).
    Collider* collider = nullptr;
    SceneObject* object = nullptr;
    /// This side's collider.
    Collider* ownCollider = nullptr;
    /// Unit contact normal pointing from the other collider toward this one (a body landing on
    /// the ground receives (0, 1)).
    Vec2 normal;
    /// A world-space contact point.
    Vec2 point;
    /// This body's velocity minus the other's, as they met (metres per second).
    Vec2 relativeVelocity;
};

class Physics : public FrameModule {
  public:
    /// Gravity and the layer collision matrix come from the settings. Add the module to the
    /// World before creating objects with bodies or colliders: parts attached earlier stay out
    /// of the simulation.
    explicit Physics(const ProjectSettings& settings);
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    void physicsStep(World& world, float step) override;

    // ---- queries ----------------------------------------------------------------------------
    // Every query tests the colliders whose layers are in `mask`, triggers included, disabled
    // ones and those of inactive objects excluded, and none at or below `caster` (pass the
    // asking object so it never sees its own colliders). Directions need not be unit length but
    // must be finite and non-zero; distances must be finite and >= 0 and are capped at
    // kMaxQueryDistance. Bad arguments give no hit. Overlaps are of the real outlines.

    /// Closest collider the ray from `origin` meets within `distance`. A ray that starts inside
    /// a collider does not hit that collider.
    [[nodiscard]] std::optional<PhysicsHit> raycast(Vec2 origin, Vec2 direction, float distance,
                                                    LayerMask mask,
                                                    const SceneObject* caster = nullptr);
    /// Every collider the ray meets, each once, nearest first.
    [[nodiscard]] std::vector<PhysicsHit> raycastAll(Vec2 origin, Vec2 direction, float distance,
                                                     LayerMask mask,
                                                     const SceneObject* caster = nullptr);
    /// A circle of `radius` swept from `origin` along `direction`: the first collider it
    /// touches. One already overlapping at the start hits at distance 0.
    [[nodiscard]] std::optional<PhysicsHit> circleCast(Vec2 origin, float radius, Vec2 direction,
                                                       float distance, LayerMask mask,
                                                       const SceneObject* caster = nullptr);
    /// A collider overlapping the circle, or null. Which one, when several do, is unspecified.
    [[nodiscard]] Collider* overlapCircle(Vec2 center, float radius, LayerMask mask,
                                          const SceneObject* caster = nullptr);
    /// Every collider overlapping the circle, each once.
    [[nodiscard]] std::vector<Collider*> overlapCircleAll(Vec2 center, float radius, LayerMask mask,
                                                          const SceneObject* caster = nullptr);

    [[nodiscard]] Vec2 gravity() const;
    [[nodiscard]] bool layersCollide(int a, int b) const;

    /// Longest distance a query looks, in metres: far beyond any level, short enough for
    /// Box2D's float arithmetic to stay exact at level scale.
    static constexpr float kMaxQueryDistance = 10000.0f;

  private:
    friend class Rigidbody;
    friend class Collider;
    struct Impl;

    void registerBody(Rigidbody& body);
    void unregisterBody(Rigidbody& body);
    void registerCollider(Collider& collider);
    void unregisterCollider(Collider& collider);
    /// A part changed in a way Box2D must learn about before the next step or query.
    void changed(Collider& collider);
    void changed(Rigidbody& body);
    /// A part's object moved (or changed layer): the next sync looks at it again. Queries
    /// between steps see moves only once something has changed, as they always have.
    void moved(Collider& collider);
    void moved(Rigidbody& body);
    /// A body became or stopped being static: the remembered overlaps among resting fixtures go.
    void restingChanged();
    /// Applies pending part changes now (never called inside a Box2D step).
    void bringUpToDate();
    /// Re-applies the body's authored mass after Box2D recomputed it from the shapes.
    void refreshMass(Rigidbody& body);

    std::unique_ptr<Impl> impl_;
    bool dirty_ = false;
};

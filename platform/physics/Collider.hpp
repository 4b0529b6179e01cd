#pragma once
// Box and circle colliders. A collider belongs to the nearest Rigidbody on its object or above
// it; with none, to a static body of its own object. Its layer is its object's layer. Sizes and
// offsets are in the object's own space, so they follow the object's scale (a mirrored object
// mirrors its offsets).

#include <array>
#include <cstdint>

#include "platform/Component.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Types.hpp"

class Physics;
class Rigidbody;
class b2Body;     // private: gameplay never reaches it
class b2Fixture;  // private: gameplay never reaches it

/// A collider's shape as placed in its body's frame: box corners (sorted, so a mirrored box that
/// covers the same area compares equal), or a circle's centre in points[0] and its radius.
struct ColliderPlacement {
    std::array<Vec2, 4> points{};
    float radius = 0.0f;
};

/// Largest extent of a collider in the world, in metres: far beyond any level (a few hundred
/// metres); past it Box2D's float arithmetic loses the shape (a huge dynamic box has no inertia).
inline constexpr float kLargestColliderExtent = 10000.0f;

/// The widest extent in the world, in metres, of a shape of `size` (a circle: its diameter both
/// ways) centred `offset` from the origin of `object`: every scale above the object applies.
/// Infinite or NaN when the scales overflow.
[[nodiscard]] float colliderWorldExtent(const SceneObject& object, Vec2 size, Vec2 offset);

class Collider : public Part {
  public:
    ~Collider() override;

    /// The offset of the shape's centre from the object's origin, in the object's space.
    [[nodiscard]] Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);
    /// A trigger is an area: it blocks nothing and reports enter / stay / exit instead.
    [[nodiscard]] bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);
    /// Off: out of physics and out of every query. Re-activating the object keeps it off.
    [[nodiscard]] bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// Coulomb friction coefficient (0 slides freely); must be finite and >= 0.
    [[nodiscard]] float friction() const { return friction_; }
    void setFriction(float friction);

    /// The object of the body this collider moves with (its own object when it has no
    /// Rigidbody above it).
    [[nodiscard]] SceneObject* attachedBodyObject() const;
    /// The Rigidbody it moves with, or null for a collider of a static object.
    [[nodiscard]] Rigidbody* attachedRigidbody() const;
    /// Finite and within kLargestColliderExtent in the world; a collider that is not (its
    /// object scaled up past it) sits out of physics until it fits again.
    [[nodiscard]] bool fitsTheWorld() const;

    void onAttached() override;
    void onActiveInSceneChanged(bool active) override;
    void onDestroying() override;
    void onRemovalRequested() override;
    void onPlacementChanged() override;

  protected:
    enum class Shape { Box, Circle };
    explicit Collider(Shape shape) : Part(true), shape_(shape) {}
    /// Size changes rebuild the shape at the next physics step or query.
    void shapeChanged();

    Vec2 boxSize_{1.0f, 1.0f};
    float radius_ = 0.5f;

  private:
    friend class Physics;

    Shape shape_;
    Vec2 offset_;
    bool trigger_ = false;
    bool enabled_ = true;
    float friction_ = 0.4f;  // a dry, grippy default surface; ice or walls set their own

    Physics* physics_ = nullptr;
    std::uint64_t serial_ = 0;  // order of creation: sorts trigger pairs stably
    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;  // the static body when no Rigidbody is above
    Rigidbody* owner_ = nullptr;
    std::uint64_t seenRevision_ = ~std::uint64_t{0};
    ColliderPlacement built_;
    int builtLayer_ = -1;
    bool shapeDirty_ = true;
    bool stale_ = false;           // listed for the next sync
    std::uint64_t fixtureId_ = 0;  // which fixture of the run fixture_ is (never reused)
};

class BoxCollider : public Collider {
  public:
    BoxCollider() : Collider(Shape::Box) {}
    /// Full width and height in the object's space; both must be finite and > 0.
    explicit BoxCollider(Vec2 size);
    [[nodiscard]] Vec2 size() const { return boxSize_; }
    /// Non-finite or non-positive sizes are refused with a log line.
    void setSize(Vec2 size);
};

class CircleCollider : public Collider {
  public:
    CircleCollider() : Collider(Shape::Circle) {}
    /// Radius in the object's space (the larger scale axis applies); finite and > 0.
    explicit CircleCollider(float radius);
    [[nodiscard]] float radius() const { return radius_; }
    /// Non-finite or non-positive radii are refused with a log line.
    void setRadius(float radius);
};

#pragma once
// A physics body on a scene object. Colliders on the object and on its children (down to the
// next body) move with it. Values set while the body is out of the simulation (no Physics
// module, inactive object) are kept and take effect when it joins. A body on an object below
// another body's object is carried along: its parent's moves teleport it.

#include <cstdint>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Types.hpp"

class Collider;
class Physics;
class b2Body;  // private: gameplay never reaches it

enum class BodyType { Dynamic, Kinematic, Static };

class Rigidbody : public Part {
  public:
    Rigidbody() : Part(true) {}
    explicit Rigidbody(BodyType type) : Part(true), type_(type) {}
    ~Rigidbody() override;

    [[nodiscard]] BodyType bodyType() const { return type_; }
    /// Switches at run time. Switching to Static stops the body (its velocities become 0).
    void setBodyType(BodyType type);

    /// Linear velocity in metres per second.
    [[nodiscard]] Vec2 velocity() const;
    void setVelocity(Vec2 velocity);
    /// Angular velocity in degrees per second, counter-clockwise positive.
    [[nodiscard]] float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);

    /// Multiplies the project gravity for this body (0 floats; kinematic bodies ignore gravity).
    [[nodiscard]] float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    /// True: the body never turns, whatever hits it.
    [[nodiscard]] bool fixedRotation() const { return fixedRotation_; }
    void setFixedRotation(bool fixed);
    /// Mass in kilograms, whatever the collider sizes (they only place the centre); must be > 0
    /// and finite, other values are refused with a log line.
    [[nodiscard]] float mass() const { return mass_; }
    void setMass(float kilograms);

    /// Force in newtons for the coming physics step only: the step integrates and clears it, so
    /// Δv = force / mass × step. Meant for per-physics-step calls; from a frame or delayed call
    /// it lands in the next step. Ignored unless dynamic, and dropped while the object is
    /// inactive.
    void addForce(Vec2 newtons);
    /// Instant change of momentum (newton-seconds): Δv = impulse / mass.
    void addImpulse(Vec2 newtonSeconds);

    void onAttached() override;
    void onActiveInSceneChanged(bool active) override;
    void onDestroying() override;
    void onPlacementChanged() override;

  private:
    friend class Physics;
    /// The Box2D body, brought up to date first; null when out of the simulation.
    [[nodiscard]] b2Body* currentBody() const;

    BodyType type_ = BodyType::Dynamic;
    Vec2 velocity_;
    float angularVelocity_ = 0.0f;
    float gravityScale_ = 1.0f;
    bool fixedRotation_ = false;
    float mass_ = 1.0f;

    Physics* physics_ = nullptr;
    b2Body* body_ = nullptr;
    std::uint64_t seenRevision_ = ~std::uint64_t{0};
    std::vector<Collider*> attached_;  // colliders whose fixtures sit on body_
    std::uint64_t serial_ = 0;         // order of joining the simulation
    bool stale_ = false;               // listed for the next sync
};

#pragma once
// Moves the animal's body: its own ground test, the smoothed run, turning to face the way it
// runs, the jump force, and the landing event and thump.

#include "platform/EventList.hpp"
#include "platform/World.hpp"

class Rigidbody;

class CharacterController2D : public Script {
  public:
    static constexpr std::string_view kindName = "CharacterController2D";
    static void describe(KindBuilder<CharacterController2D>& k);

    /// Radius of the mover's ground test, world units.
    static constexpr float k_GroundedRadius = 0.2f;

  private:
    float m_JumpForce = 400.0f;
    float m_MovementSmoothing = 0.05f;
    bool m_AirControl = false;
    LayerMask m_WhatIsGround;
    Handle<SceneObject> m_GroundCheck;
    bool m_Grounded = false;
    Handle<Rigidbody> m_Body;
    bool m_FacingRight = true;
    Vec3 m_Velocity;
    /// Where the body is in its own jump. The ground test still touches the ground for a few
    /// steps after take-off; counting that as standing would let a jump request held over those
    /// steps (the stick held up) add the jump force again and again.
    enum class JumpPhase { None, TakeOff, Rising };
    JumpPhase m_JumpPhase = JumpPhase::None;
    /// The fastest the body has fallen since it last stood, units/s (0 or below).
    float m_FallSpeed = 0.0f;
    /// Physics steps in a row the body has been held still in the air.
    int m_StillInAir = 0;

  public:
    EventList OnLandEvent;

    void onCreate() override;
    void onPhysicsStep() override;

    /// `move` is the commanded run for this step; the target speed is move x 10 units/s.
    void Move(float move, bool jump);
    [[nodiscard]] bool isGrounded() const { return m_Grounded; }
    [[nodiscard]] bool facingRight() const { return m_FacingRight; }

    /// Critically damped smoothing of `current` towards `target` over `smoothTime` seconds,
    /// carrying `velocity` between calls; never overshoots the target.
    static float smoothDamp(float current, float target, float& velocity, float smoothTime,
                            float dt);

  private:
    void Flip(bool right);
    /// Whether the body is leaving the ground by its own jump: on the take-off step (the force
    /// acts when the world steps) and while it still goes up; the rise ends at the top of the
    /// jump or under a ceiling.
    bool risingFromJump();
    /// Keeps the fastest fall of this time in the air; on landing from a real fall, the thump.
    void trackFall(bool wasGrounded);
    /// The body box is wider than the feet: short of a ledge it can come to rest with one lower
    /// corner on the ledge's lip and the feet in the air, where it can neither stand nor jump.
    /// Held there, it slides off the lip as a round body would, to the open side.
    void slideOffLip();
    /// -1 when a lip holds the body box's lower west corner alone, 1 the east, 0 neither or both.
    [[nodiscard]] int lipSide() const;
};

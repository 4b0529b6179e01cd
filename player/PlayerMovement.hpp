#pragma once
// Turns the joystick and the keys into the animal's run and jump, keeps "Speed" and "IsJumping"
// up to date, fades the trail in the air and tells listeners when the animal stands on ground.

#include "platform/Notification.hpp"
#include "platform/World.hpp"

class Animator;
class CharacterController2D;
class Rigidbody;
class TrailRenderer;
class UiJoystick;

class PlayerMovement : public Script {
  public:
    static constexpr std::string_view kindName = "PlayerMovement";
    static void describe(KindBuilder<PlayerMovement>& k);

    Handle<CharacterController2D> controller;
    float runSpeed = 40.0f;
    float slideSpeed = 0.0f;
    Handle<SceneObject> groundCheck;
    float groundCheckRadius = 0.0f;
    LayerMask isGround;
    float TrailDisapearSpeed = 0.0f;
    float TrailAppearSpeed = 0.0f;

  private:
    float horizontalMove = 0.0f;
    bool jump = false;

  public:
    Handle<SceneObject> TrailParticles;

  private:
    Handle<Animator> animator;
    Handle<TrailRenderer> trailRenderer;

  public:
    bool grounded = false;
    bool dontMove = false;
    Handle<SceneObject> ending1;

  private:
    bool endingActivated = false;
    Handle<UiJoystick> joystick;

  public:
    /// Raised in every physics step in which the ground probe finds ground.
    Notification<PlayerMovement> OnGrounded;

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;
    void onPhysicsStep() override;

    void Jumping() { jump = true; }
    [[nodiscard]] bool isGrounded() const { return grounded; }
    [[nodiscard]] float commandedMove() const { return horizontalMove; }

  private:
    void readKeyboard();
    void readJoystick();
    void slideTowardsStop();
    void moveBody();
    void probeGround();
    void FadeTrail(bool fadeIn);
};

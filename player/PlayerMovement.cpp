/*
 * Gathers input once per frame into horizontalMove and jump, then spends both in the physics step.
 * There moveBody hands them to the controller, unless the animal is hiding or has no health, and
 * probeGround updates the animator, the trail, the particles and grounded before it raises
 * OnGrounded. PlayerHealth relies on that event to freeze the animal once it has landed.
 */
#include "player/PlayerMovement.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"
#include "player/CharacterController2D.hpp"
#include "player/HideBush.hpp"
#include "player/PlayerHealth.hpp"

void PlayerMovement::describe(KindBuilder<PlayerMovement>& k) {
    k.field("controller", &PlayerMovement::controller)
        .field("runSpeed", &PlayerMovement::runSpeed)
        .field("slideSpeed", &PlayerMovement::slideSpeed)
        .field("groundCheck", &PlayerMovement::groundCheck)
        .field("groundCheckRadius", &PlayerMovement::groundCheckRadius)
        .field("isGround", &PlayerMovement::isGround)
        .field("TrailDisapearSpeed", &PlayerMovement::TrailDisapearSpeed)
        .field("TrailAppearSpeed", &PlayerMovement::TrailAppearSpeed)
        .field("TrailParticles", &PlayerMovement::TrailParticles)
        .field("grounded", &PlayerMovement::grounded)
        .field("dontMove", &PlayerMovement::dontMove)
        .field("ending1", &PlayerMovement::ending1)
        .field("joystick", &PlayerMovement::joystick)
        .method("Jumping", &PlayerMovement::Jumping);
}

void PlayerMovement::onCreate() {
    animator = object().getPart<Animator>();
    trailRenderer = object().getPart<TrailRenderer>();
}

void PlayerMovement::onFirstFrame() {
    // Replaces any joystick set in level data with the one found in the world, and activates its
    // parent.
    joystick = world().findPart<UiJoystick>();
    if (UiJoystick* stick = joystick.get(); stick != nullptr && stick->object().parent() != nullptr)
        stick->object().parent()->setActive(true);
}

void PlayerMovement::onFrame() {
    readKeyboard();
    // Read after the keyboard, so a stick off centre replaces the speed the keys gave.
    readJoystick();
    // dontMove holds back just the "Speed" parameter here; horizontalMove has already been
    // updated.
    if (!dontMove)
        if (Animator* a = animator.get()) a->setFloat("Speed", std::fabs(horizontalMove));
    // The press is stored until the next physics step, so it is not lost when a frame passes
    // without one.
    if (const Input* input = world().module<Input>();
        input != nullptr && input->getButtonDown("Jump"))
        jump = true;
    SceneObject* ending = ending1.get();
    if (ending != nullptr && ending->activeSelf() && !endingActivated) {
        // A negative x scale mirrors the animal. endingActivated keeps this to a single time.
        object().setLocalScale({-1.0f, object().localScale().y, 0.0f});
        endingActivated = true;
    }
}

void PlayerMovement::readKeyboard() {
    const Input* input = world().module<Input>();
    if (input != nullptr && (input->getKey("D") || input->getKey("A")))
        horizontalMove = input->getAxisRaw("Horizontal") * runSpeed;
    else
        slideTowardsStop();
}

void PlayerMovement::readJoystick() {
    const UiJoystick* stick = joystick.get();
    const float h = stick != nullptr ? stick->horizontal : 0.0f;
    if (h == 0.0f)
        slideTowardsStop();
    else
        horizontalMove = h * runSpeed;
    if (stick != nullptr && stick->vertical > 0.5f) jump = true;
}

// Takes the same amount off at each call and stops at zero, as a plain subtraction would overshoot
// and flip the direction. With slideSpeed 100 and a frame of 0.02 s the decay is 2, so 5 goes to
// 3, 1 and 0, and -5 goes to -3.
void PlayerMovement::slideTowardsStop() {
    const float decay = slideSpeed * world().deltaTime();
    if (std::fabs(horizontalMove) <= decay)
        horizontalMove = 0.0f;
    else
        horizontalMove -= std::copysign(decay, horizontalMove);
}

void PlayerMovement::onPhysicsStep() {
    moveBody();
    // Cleared after moveBody has used it, or one press would ask for a jump in each later step.
    jump = false;
    probeGround();
}

void PlayerMovement::moveBody() {
    const HideBush* hideBush = object().getScript<HideBush>();
    const PlayerHealth* health = object().getScript<PlayerHealth>();
    const bool hiding = hideBush != nullptr && hideBush->isHiding();
    // Without a PlayerHealth the animal counts as dead and does not move.
    const int hp = health != nullptr ? health->health : 0;
    if (!hiding && hp > 0) {
        // Speed becomes distance per step: 40 with a step of 0.02 s gives 0.8.
        if (CharacterController2D* mover = controller.get())
            mover->Move(horizontalMove * world().time().fixedDelta, jump);
    } else if (hp <= 0) {
        if (Rigidbody* body = object().getPart<Rigidbody>()) body->setVelocity({0.0f, 0.0f});
    }
}

void PlayerMovement::probeGround() {
    Physics* physics = world().module<Physics>();
    const SceneObject* probe = groundCheck.get();
    // A missing physics module or probe object counts as being in the air.
    const bool found =
        physics != nullptr && probe != nullptr &&
        physics->overlapCircle(probe->position().xy(), groundCheckRadius, isGround) != nullptr;
    Animator* a = animator.get();
    if (a != nullptr) a->setBool("IsJumping", !found);
    FadeTrail(!found);
    if (SceneObject* particles = TrailParticles.get()) particles->setActive(!found);
    grounded = found;
    // Raised last, so listeners already see grounded as true.
    if (found) OnGrounded.raise(this);
}

void PlayerMovement::FadeTrail(bool fadeIn) {
    TrailRenderer* trail = trailRenderer.get();
    if (trail == nullptr) return;
    const float step = world().deltaTime();
    Rgba c = trail->startColor;
    c.a += fadeIn ? TrailAppearSpeed * step : -TrailDisapearSpeed * step;
    // Kept within 0..1: left unbounded, a few seconds on the ground would drive the alpha so far
    // below zero that the trail could no longer show on the next jump.
    c.a = std::clamp(c.a, 0.0f, 1.0f);
    trail->startColor = c;
}

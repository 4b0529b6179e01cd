#include "player/CharacterController2D.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"
#include "platform/audio/Audio.hpp"

namespace {
constexpr const char* kLandSound = "audio/land.ogg";
// Units/s: the speed of a drop of about 0.3 units at the animal's gravity. Slower touch-downs
// (settling at the start, the lip of a tile) land silently.
constexpr float kThumpingFall = 3.0f;
}  // namespace

void CharacterController2D::describe(KindBuilder<CharacterController2D>& k) {
    k.field("m_JumpForce", &CharacterController2D::m_JumpForce)
        .field("m_MovementSmoothing", &CharacterController2D::m_MovementSmoothing)
        .field("m_AirControl", &CharacterController2D::m_AirControl)
        .field("m_WhatIsGround", &CharacterController2D::m_WhatIsGround)
        .field("m_GroundCheck", &CharacterController2D::m_GroundCheck)
        .field("OnLandEvent", &CharacterController2D::OnLandEvent);
}

// An EventList is a value here, so "no list given" and "an empty list" are the same thing.
void CharacterController2D::onCreate() {
    m_Body = object().getPart<Rigidbody>();
}

void CharacterController2D::onPhysicsStep() {
    const bool wasGrounded = m_Grounded;
    m_Grounded = false;
    if (risingFromJump()) return;
    Physics* physics = world().module<Physics>();
    const SceneObject* probe = m_GroundCheck.get();
    if (physics == nullptr || probe == nullptr) return;
    for (const Collider* hit :
         physics->overlapCircleAll(probe->position().xy(), k_GroundedRadius, m_WhatIsGround)) {
        if (&hit->object() == &object()) continue;
        m_Grounded = true;
        if (!wasGrounded) OnLandEvent.invoke();
    }
    trackFall(wasGrounded);
    slideOffLip();
}

namespace {
// A body falling or rising slower than this, units/s, is held. One step's gravity changes the
// animal's speed by far more, so only a support holds it so two steps running.
constexpr float kHeldSpeed = 0.05f;
// Units/s sideways off a lip: clear of it within a few steps.
constexpr float kLipSlideSpeed = 2.0f;
// How far below a lower corner of the body box a lip is looked for, and the probe's radius.
constexpr float kLipProbe = 0.05f;
}  // namespace

void CharacterController2D::slideOffLip() {
    Rigidbody* body = m_Body.get();
    const bool held = body != nullptr && !m_Grounded && m_JumpPhase == JumpPhase::None &&
                      std::fabs(body->velocity().y) < kHeldSpeed;
    m_StillInAir = held ? m_StillInAir + 1 : 0;
    if (m_StillInAir < 2) return;
    if (const int side = lipSide(); side != 0)
        body->setVelocity({-static_cast<float>(side) * kLipSlideSpeed, body->velocity().y});
}

int CharacterController2D::lipSide() const {
    const BoxCollider* box = object().getPart<BoxCollider>();
    Physics* physics = world().module<Physics>();
    if (box == nullptr || !box->enabled() || physics == nullptr) return 0;
    // In the world, as the animal may face either way (a mirrored body mirrors its corners).
    const Affine2 toWorld = object().worldMatrix();
    const auto corner = [&](float side) {
        return toWorld.apply(box->offset() +
                             Vec2{side * box->size().x / 2.0f, -box->size().y / 2.0f});
    };
    Vec2 west = corner(-1.0f), east = corner(1.0f);
    if (west.x > east.x) std::swap(west, east);
    const auto lipUnder = [&](Vec2 c) {
        return physics->overlapCircle({c.x, c.y - kLipProbe}, kLipProbe, m_WhatIsGround) != nullptr;
    };
    const bool onWest = lipUnder(west), onEast = lipUnder(east);
    return onWest == onEast ? 0 : (onWest ? -1 : 1);
}

void CharacterController2D::trackFall(bool wasGrounded) {
    if (!m_Grounded) {
        if (const Rigidbody* body = m_Body.get())
            m_FallSpeed = std::min(m_FallSpeed, body->velocity().y);
        return;
    }
    if (!wasGrounded && m_FallSpeed < -kThumpingFall)
        if (Audio* audio = world().module<Audio>()) audio->playOnce(kLandSound);
    m_FallSpeed = 0.0f;
}

bool CharacterController2D::risingFromJump() {
    if (m_JumpPhase == JumpPhase::TakeOff) {
        m_JumpPhase = JumpPhase::Rising;
        return true;
    }
    const Rigidbody* body = m_Body.get();
    if (m_JumpPhase == JumpPhase::Rising && (body == nullptr || body->velocity().y <= 0.0f))
        m_JumpPhase = JumpPhase::None;
    return m_JumpPhase == JumpPhase::Rising;
}

float CharacterController2D::smoothDamp(float current, float target, float& velocity,
                                        float smoothTime, float dt) {
    const float t = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / t;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float result = target + (change + temp) * e;
    if ((target - current) * (result - target) > 0.0f) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

void CharacterController2D::Move(float move, bool jump) {
    Rigidbody* body = m_Body.get();
    if (body == nullptr) return;
    if (m_Grounded || m_AirControl) {
        const Vec2 v = body->velocity();
        const float x =
            smoothDamp(v.x, move * 10.0f, m_Velocity.x, m_MovementSmoothing, world().deltaTime());
        body->setVelocity({x, v.y});
        if (move > 0.0f && !m_FacingRight)
            Flip(true);
        else if (move < 0.0f && m_FacingRight)
            Flip(false);
    }
    if (m_Grounded && jump) {
        m_Grounded = false;
        m_JumpPhase = JumpPhase::TakeOff;
        body->addForce({0.0f, m_JumpForce});
    }
}

void CharacterController2D::Flip(bool right) {
    m_FacingRight = right;
    Vec3 scale = object().localScale();
    if (right && scale.x < 0.0f) scale.x = 0.9f;
    if (!right && scale.x > 0.0f) scale.x = -0.9f;
    object().setLocalScale(scale);
}

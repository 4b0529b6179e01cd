/*
 * Keeps a body's settings in plain fields and mirrors them onto a Box2D body while one exists.
 * Setters store the value, then pass it on through currentBody(), which first lets Physics apply
 * pending changes; the velocity getters read the live body and fall back to the stored field. The
 * scene callbacks only report to Physics, which does the work on the body itself. Forces and
 * impulses have no stored field, so without a body they are lost.
 */
#include "platform/physics/Rigidbody.hpp"

#include <cmath>
#include <numbers>
#include <string>

#include <box2d/box2d.h>

#include "platform/Log.hpp"
#include "platform/World.hpp"
#include "platform/physics/Physics.hpp"

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}

bool finiteVec(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
}  // namespace

// After onDestroying() physics_ is null and nothing happens here; this covers a body deleted while
// still registered.
Rigidbody::~Rigidbody() {
    if (physics_ != nullptr) physics_->unregisterBody(*this);
}

// body_ is read only after the sync, so callers get the pointer as the sync left it. Callers use
// physics_ unchecked once they hold a body, so body_ must be null whenever physics_ is.
b2Body* Rigidbody::currentBody() const {
    if (physics_ != nullptr && physics_->dirty_) physics_->bringUpToDate();
    return body_;
}

void Rigidbody::onAttached() {
    physics_ = object().world().module<Physics>();
    if (physics_ != nullptr) physics_->registerBody(*this);
}

void Rigidbody::onActiveInSceneChanged(bool /*active*/) {
    if (physics_ != nullptr) physics_->changed(*this);
}

void Rigidbody::onPlacementChanged() {
    if (physics_ != nullptr) physics_->moved(*this);
}

void Rigidbody::onDestroying() {
    if (physics_ != nullptr) physics_->unregisterBody(*this);
    physics_ = nullptr;
}

void Rigidbody::setBodyType(BodyType type) {
    // Setting the same type again must not disturb the velocities or the resting bodies.
    if (type == type_) return;
    type_ = type;
    if (type == BodyType::Static) {
        velocity_ = {};
        angularVelocity_ = 0.0f;
    }
    if (b2Body* body = currentBody()) {
        physics_->restingChanged();  // its fixtures join or leave the resting ones
        body->SetType(type == BodyType::Dynamic     ? b2_dynamicBody
                      : type == BodyType::Kinematic ? b2_kinematicBody
                                                    : b2_staticBody);
        // SetType recomputes mass from the shapes; the authored mass wins again.
        if (type == BodyType::Dynamic) setMass(mass_);
    }
}

Vec2 Rigidbody::velocity() const {
    if (const b2Body* body = currentBody())
        return {body->GetLinearVelocity().x, body->GetLinearVelocity().y};
    return velocity_;
}

void Rigidbody::setVelocity(Vec2 velocity) {
    if (!finiteVec(velocity)) {
        devLog("Rigidbody.setVelocity: not a finite velocity on '" + object().name() +
               "'; ignored");
        return;
    }
    velocity_ = velocity;
    if (b2Body* body = currentBody()) body->SetLinearVelocity(toB2(velocity));
}

float Rigidbody::angularVelocity() const {
    // Box2D turns in radians: 180 degrees per second is stored there as about 3.14 and comes back
    // as 180.
    if (const b2Body* body = currentBody()) return body->GetAngularVelocity() * kRadToDeg;
    return angularVelocity_;
}

void Rigidbody::setAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) return;
    angularVelocity_ = degreesPerSecond;
    if (b2Body* body = currentBody()) body->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody::setGravityScale(float scale) {
    if (!std::isfinite(scale)) return;
    gravityScale_ = scale;
    if (b2Body* body = currentBody()) {
        body->SetGravityScale(scale);
        body->SetAwake(true);  // a sleeping body would not notice gravity returning
    }
}

void Rigidbody::setFixedRotation(bool fixed) {
    fixedRotation_ = fixed;
    if (b2Body* body = currentBody()) {
        body->SetFixedRotation(fixed);  // resets the mass data from the shapes
        setMass(mass_);
    }
}

void Rigidbody::setMass(float kilograms) {
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too.
    if (!(kilograms > 0.0f) || !std::isfinite(kilograms)) {
        devLog("Rigidbody.setMass: " + std::to_string(kilograms) + " kg on '" + object().name() +
               "' is not a mass (expected a finite number > 0); kept " + std::to_string(mass_));
        return;
    }
    mass_ = kilograms;
    if (currentBody() != nullptr) physics_->refreshMass(*this);
}

void Rigidbody::addForce(Vec2 newtons) {
    if (!finiteVec(newtons)) return;
    // The true passed below wakes a sleeping body; Box2D drops a force applied to a sleeping one
    // otherwise.
    if (b2Body* body = currentBody(); body != nullptr && body->GetType() == b2_dynamicBody)
        body->ApplyForceToCenter(toB2(newtons), true);
}

void Rigidbody::addImpulse(Vec2 newtonSeconds) {
    if (!finiteVec(newtonSeconds)) return;
    if (b2Body* body = currentBody(); body != nullptr && body->GetType() == b2_dynamicBody)
        body->ApplyLinearImpulseToCenter(toB2(newtonSeconds), true);
}

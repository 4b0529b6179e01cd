/*
 * Holds a collider's settings and tells Physics when they matter, without touching Box2D itself.
 * Setters drop bad or unchanged values, store the rest, then mark the collider stale; the next
 * sync does the rebuilding. Notices go out as changed(), which also sets the module's dirty_ flag,
 * or as moved(), which does not. With no Physics module physics_ stays null and the setters just
 * store.
 */
#include "platform/physics/Collider.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/Log.hpp"
#include "platform/World.hpp"
#include "platform/physics/Physics.hpp"

float colliderWorldExtent(const SceneObject& object, Vec2 size, Vec2 offset) {
    const Affine2 frame = object.worldMatrix();
    // The longer axis scales the longer side, so this is an upper bound: size [1, 4] under scale
    // [3, 1] gives 4 * 3 = 12, though the box is only 3 by 4.
    const float scale = std::max(std::hypot(frame.a, frame.b), std::hypot(frame.c, frame.d));
    const Vec2 centre = frame.applyLinear(offset);
    float widest = 0.0f;
    for (const float extent :
         {std::max(size.x, size.y) * scale, std::fabs(centre.x), std::fabs(centre.y)}) {
        // Must return here: std::max(widest, NaN) yields widest, so a NaN would vanish from the
        // result.
        if (!std::isfinite(extent)) return std::numeric_limits<float>::infinity();
        widest = std::max(widest, extent);
    }
    return widest;
}

bool Collider::fitsTheWorld() const {
    const Vec2 size = shape_ == Shape::Box ? boxSize_ : Vec2{2.0f * radius_, 2.0f * radius_};
    const float extent = colliderWorldExtent(object(), size, offset_);
    return std::isfinite(extent) && extent <= kLargestColliderExtent;
}

Collider::~Collider() {
    // Covers a collider that never got onDestroying; after that call, or once Physics is gone,
    // physics_ is null and nothing is unregistered twice.
    if (physics_ != nullptr) physics_->unregisterCollider(*this);
}

void Collider::onAttached() {
    physics_ = object().world().module<Physics>();
    if (physics_ != nullptr) physics_->registerCollider(*this);
}

void Collider::onActiveInSceneChanged(bool /*active*/) {
    if (physics_ != nullptr) physics_->changed(*this);
}

void Collider::onRemovalRequested() {
    // Out of the simulation from the next sync, as a disabled collider; no query waits for it.
    if (physics_ != nullptr) physics_->moved(*this);
}

void Collider::onPlacementChanged() {
    if (physics_ != nullptr) physics_->moved(*this);
}

void Collider::onDestroying() {
    // Unregistering calls onTriggerExit on scripts at once, so physics_ is cleared only
    // afterwards.
    if (physics_ != nullptr) physics_->unregisterCollider(*this);
    physics_ = nullptr;
}

void Collider::shapeChanged() {
    shapeDirty_ = true;
    if (physics_ != nullptr) physics_->changed(*this);
}

void Collider::setOffset(Vec2 offset) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
        devLog("Collider.setOffset: not a finite offset on '" + object().name() + "'; ignored");
        return;
    }
    offset_ = offset;
    shapeChanged();
}

void Collider::setTrigger(bool trigger) {
    if (trigger == trigger_) return;
    trigger_ = trigger;
    shapeChanged();
}

void Collider::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    // Leaves shapeDirty_ alone, since the shape itself is the same.
    enabled_ = enabled;
    if (physics_ != nullptr) physics_->changed(*this);
}

void Collider::setFriction(float friction) {
    if (!(friction >= 0.0f) || !std::isfinite(friction)) {
        devLog("Collider.setFriction: " + std::to_string(friction) + " on '" + object().name() +
               "' is not a friction (expected a finite number >= 0); ignored");
        return;
    }
    friction_ = friction;
    shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    // While a fixture exists owner_ is the answer, null meaning a static body; without one the
    // hierarchy is searched.
    if (fixture_ != nullptr) return owner_;
    return object().getPartInParent<Rigidbody>();
}

SceneObject* Collider::attachedBodyObject() const {
    Rigidbody* rb = attachedRigidbody();
    return rb != nullptr ? &rb->object() : &object();
}

namespace {
bool validExtent(float v) {
    return std::isfinite(v) && v > 0.0f;
}
}  // namespace

BoxCollider::BoxCollider(Vec2 size) : Collider(Shape::Box) {
    // One bad side rejects both: {2, 0} silently leaves the default 1 by 1.
    if (validExtent(size.x) && validExtent(size.y)) boxSize_ = size;
}

void BoxCollider::setSize(Vec2 size) {
    if (!validExtent(size.x) || !validExtent(size.y)) {
        devLog("BoxCollider.setSize: [" + std::to_string(size.x) + ", " + std::to_string(size.y) +
               "] on '" + object().name() +
               "' is not a size (expected finite numbers > 0); ignored");
        return;
    }
    boxSize_ = size;
    shapeChanged();
}

CircleCollider::CircleCollider(float radius) : Collider(Shape::Circle) {
    // A bad radius silently leaves the default 0.5.
    if (validExtent(radius)) radius_ = radius;
}

void CircleCollider::setRadius(float radius) {
    if (!validExtent(radius)) {
        devLog("CircleCollider.setRadius: " + std::to_string(radius) + " on '" + object().name() +
               "' is not a radius (expected a finite number > 0); ignored");
        return;
    }
    radius_ = radius;
    shapeChanged();
}

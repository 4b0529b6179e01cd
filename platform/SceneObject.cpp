/*
 * Holds an object's place in the scene tree: its transform, its active state, its parent and
 * children, and the scripts and parts attached to it. Only local values and the object's own
 * active flag are set directly; world transforms are worked out through the parents on request,
 * while the in-scene state is stored and pushed down to the children. Setters change the fields
 * first and then tell the parts that follow placement, or the world. Names, tags and parts are
 * mirrored in the world's index, which has to be kept in step with each change here.
 */
#include "platform/SceneObject.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Log.hpp"
#include "platform/World.hpp"

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
}  // namespace

// The right-hand matrix is applied first, so a parent's matrix goes on the left of its child's.
Affine2 Affine2::operator*(const Affine2& o) const {
    Affine2 r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

Affine2 Affine2::inverse() const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return Affine2{};  // a zero scale has no inverse; stay put
    Affine2 r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    // Uses the already inverted a to d, so it must come after them. With scale 2 and tx 6, r.a is
    // 0.5 and r.tx is -3, which takes 6 back to 0.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

// Scales, then rotates, then moves: 90 degrees with scale (2, 1) gives about a 0, b 2, c -1, d 0.
Affine2 Affine2::trs(Vec2 t, float degrees, Vec2 s) {
    const float rad = degrees * kDegToRad;
    const float cs = std::cos(rad);
    const float sn = std::sin(rad);
    return Affine2{cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

namespace {
struct Decomposed {
    float degrees;
    Vec2 scale;
};
// A mirrored matrix is read as a negative x scale, never as a half turn: facing is the sign of
// the horizontal scale throughout the game.
Decomposed decompose(const Affine2& m) {
    const float det = m.a * m.d - m.b * m.c;
    float sx = std::sqrt(m.a * m.a + m.b * m.b);
    float angle = std::atan2(m.b, m.a);
    // For a = -2, d = 1 and no b or c, det is -2, so the result is angle 0 with scale (-2, 1)
    // instead of a turn of 180 degrees.
    if (det < 0) {
        sx = -sx;
        angle = std::atan2(-m.b, -m.a);
    }
    // Dividing by the signed sx keeps sy from going negative in a mirrored matrix. Any shear is
    // lost here, since an angle and two scales cannot hold it.
    const float sy = std::fabs(sx) > 1e-12f ? det / sx : std::sqrt(m.c * m.c + m.d * m.d);
    return {angle * kRadToDeg, {sx, sy}};
}
}  // namespace

SceneObject::SceneObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        devLog("setLayer: layer " + std::to_string(layer) + " of '" + name_ + "' is not 0..31");
        return;
    }
    layer_ = layer;
    // The layer is reported like a move, but to this object's parts only; children keep their own
    // layers.
    placementChanged();
}

// ---- activation ---------------------------------------------------------------------------

void SceneObject::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    std::vector<SceneObject*> changed;
    propagateActive(parent_ == nullptr || parent_->activeInScene_, changed);
    // Called once the whole subtree has its new state, with just the objects whose state really
    // changed, parents before children.
    world_->activeStateChanged(changed);
}

void SceneObject::propagateActive(bool parentActiveInScene, std::vector<SceneObject*>& changed) {
    // An object switched off itself stays inactive when its parent comes on, and so does
    // everything below it.
    const bool now = parentActiveInScene && active_;
    if (now != activeInScene_) {
        activeInScene_ = now;
        changed.push_back(this);
    }
    for (SceneObject* c : children_) c->propagateActive(now, changed);
}

// ---- transform ----------------------------------------------------------------------------

void SceneObject::touchTransform() {
    ++transformRevision_;
    placementChanged();
    // Descendants' world matrices are derived from this one, so their revisions must rise too.
    for (SceneObject* c : children_) c->touchTransform();
}

void SceneObject::placementChanged() {
    if (placementFollowers_ == 0) return;
    // The size is read again on each pass, so a part attached by a callback does not break the
    // loop.
    for (std::size_t i = 0; i < parts_.size(); ++i)
        if (parts_[i]->followsPlacement()) parts_[i]->onPlacementChanged();
}

void SceneObject::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    touchTransform();
}

void SceneObject::setLocalRotation(float degrees) {
    localRotation_ = degrees;
    touchTransform();
}

void SceneObject::setLocalScale(Vec3 s) {
    localScale_ = s;
    touchTransform();
}

Affine2 SceneObject::worldMatrix() const {
    const Affine2 local = Affine2::trs(localPosition_.xy(), localRotation_, localScale_.xy());
    return parent_ == nullptr ? local : parent_->worldMatrix() * local;
}

Vec3 SceneObject::position() const {
    const Affine2 m = worldMatrix();
    // Depth simply adds up along the parents; rotation and scale leave it alone.
    const float z = localPosition_.z + (parent_ != nullptr ? parent_->position().z : 0.0f);
    return {m.tx, m.ty, z};
}

float SceneObject::rotation() const {
    return decompose(worldMatrix()).degrees;
}

Vec3 SceneObject::lossyScale() const {
    const Decomposed d = decompose(worldMatrix());
    float z = localScale_.z;
    for (const SceneObject* p = parent_; p != nullptr; p = p->parent_) z *= p->localScale_.z;
    return {d.scale.x, d.scale.y, z};
}

void SceneObject::setPosition(Vec3 worldPosition) {
    if (parent_ == nullptr) {
        setLocalPosition(worldPosition);
        return;
    }
    const Vec2 local = parent_->worldMatrix().inverse().apply(worldPosition.xy());
    setLocalPosition({local.x, local.y, worldPosition.z - parent_->position().z});
}

void SceneObject::setRotation(float worldDegrees) {
    const float parentDegrees = parent_ == nullptr ? 0.0f : parent_->rotation();
    setLocalRotation(worldDegrees - parentDegrees);
}

void SceneObject::setWorldTransform(const Affine2& world) {
    const Affine2 local = parent_ == nullptr ? world : parent_->worldMatrix().inverse() * world;
    const Decomposed d = decompose(local);
    // Fields are set directly so that one touchTransform reports the whole change. The 2D matrix
    // carries no depth, so z position and z scale keep their local values.
    localPosition_ = {local.tx, local.ty, localPosition_.z};
    localRotation_ = d.degrees;
    localScale_ = {d.scale.x, d.scale.y, localScale_.z};
    touchTransform();
}

// ---- hierarchy ----------------------------------------------------------------------------

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_ != nullptr) o = o->parent_;
    return o;
}

bool SceneObject::isDescendantOf(const SceneObject& other) const {
    for (const SceneObject* p = parent_; p != nullptr; p = p->parent_)
        if (p == &other) return true;
    return false;
}

void SceneObject::setParent(SceneObject* parent) {
    if (parent == parent_ || parent == this) return;
    // A cycle would make the walks up to the root endless.
    if (parent != nullptr && parent->isDescendantOf(*this)) {
        devLog("setParent: '" + parent->name_ + "' is below '" + name_ + "'; not re-parented");
        return;
    }
    // World placement must be taken before parent_ changes, because it is computed through the
    // parent.
    const Affine2 world = worldMatrix();
    const float worldZ = position().z;
    SceneObject* oldParent = parent_;
    if (oldParent != nullptr) std::erase(oldParent->children_, this);
    parent_ = parent;
    if (parent_ != nullptr) parent_->children_.push_back(this);
    world_->rootsChanged(*this, oldParent);
    setWorldTransform(world);
    // setWorldTransform left the old local z in place. A world z of 5 under a parent at 2 becomes
    // 3.
    localPosition_.z = worldZ - (parent_ != nullptr ? parent_->position().z : 0.0f);
    std::vector<SceneObject*> changed;
    propagateActive(parent_ == nullptr || parent_->activeInScene_, changed);
    world_->activeStateChanged(changed);
}

void SceneObject::setName(std::string name) {
    // Removal finds the bucket by the current name, so it has to come before the rename; adding
    // again assigns fresh slots.
    world_->index_.remove(*this);
    name_ = std::move(name);
    world_->index_.add(*this);
}

void SceneObject::setTag(std::string tag) {
    world_->index_.remove(*this);
    tag_ = std::move(tag);
    world_->index_.add(*this);
}

// Looks at direct children only and returns the first match in child order.
SceneObject* SceneObject::findChild(std::string_view name) const {
    for (SceneObject* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

// ---- scripts and parts --------------------------------------------------------------------

Script* SceneObject::addScript(const ScriptKind& kind, bool enabled) {
    std::unique_ptr<Script> script = kind.create();
    Script* raw = script.get();
    raw->object_ = this;
    raw->kind_ = &kind;
    raw->enabled_ = enabled;
    // A script added to an object already torn down is pending removal from the start, so
    // sendMessage passes it over.
    raw->removalPending_ = tornDown_;
    scripts_.push_back(std::move(script));
    world_->registerScript(*raw);
    return raw;
}

// Kinds are compared by address, so asking for a base class's kind does not find a derived script.
Script* SceneObject::getScript(const ScriptKind& kind) const {
    for (const auto& s : scripts_)
        if (s->kind_ == &kind) return s.get();
    return nullptr;
}

void SceneObject::removeScript(Script& script) {
    if (script.object_ != this || script.removalPending_) return;
    script.removalPending_ = true;
    // The script stays in scripts_ for now; the flag makes a second request do nothing, so it
    // queues the object only once.
    world_->componentsRemovedOn_.push_back(handle());
}

void SceneObject::removePart(Part& part) {
    if (part.object_ != this || part.removalPending_) return;
    part.removalPending_ = true;
    world_->componentsRemovedOn_.push_back(handle());
    // Marks the matching lists stale; their next rebuild leaves this part out because its flag is
    // already set.
    world_->index_.partChanged(part);
    part.onRemovalRequested();
}

int SceneObject::sendMessage(std::string_view method, const MethodArg& arg) {
    int called = 0;
    // Index loop: a handler may add scripts to this object.
    for (std::size_t i = 0; i < scripts_.size(); ++i) {
        // The pointer stays good if a handler makes scripts_ grow, since the vector moves only the
        // owning pointers.
        Script* s = scripts_[i].get();
        if (s->removalPending_) continue;
        if (const MethodInfo* m = s->kind_->method(method)) {
            m->call(*s, arg);
            ++called;
        }
    }
    if (called == 0)
        devLog("no script on '" + name_ + "' has a method named '" + std::string(method) + "'");
    return called;
}

void SceneObject::attachPart(std::unique_ptr<Part> part) {
    part->object_ = this;
    part->removalPending_ = tornDown_;
    Part* raw = part.get();
    parts_.push_back(std::move(part));
    if (raw->followsPlacement()) ++placementFollowers_;
    world_->index_.partChanged(*raw);
    // Comes last, so the part is already owned, counted and indexed when its hook runs.
    raw->onAttached();
}

void SceneObject::setSurvivesSceneLoads() {
    // The flag lives on the root, so the whole tree shares one answer, and an object moved under
    // another root takes that root's.
    root()->survives_ = true;
}

bool SceneObject::survivesSceneLoads() const {
    const SceneObject* o = this;
    while (o->parent_ != nullptr) o = o->parent_;
    return o->survives_;
}

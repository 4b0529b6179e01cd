#include "enemies/ActivateHunterWithCub.hpp"

#include "enemies/EnemyHealth.hpp"
#include "enemies/HunterShortAttack.hpp"
#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"

namespace {
// How many times its own height the frozen hunter's collider stands: tall enough that the
// player cannot jump over the wall and must bite the hunter instead.
constexpr float kWallHeightFactor = 5.0f;
// Hit points a strike of the released hunter takes: all of the player's health.
constexpr int kReleasedStrikeDamage = 50;
// The hunter is released on its last hit point.
constexpr int kReleaseHealth = 1;
// Normal game speed, restored at the release.
constexpr float kNormalTimeScale = 1.0f;
}  // namespace

void ActivateHunterWithCub::describe(KindBuilder<ActivateHunterWithCub>& k) {
    k.field("timeScaleOnEnter", &ActivateHunterWithCub::timeScaleOnEnter);
}

void ActivateHunterWithCub::onCreate() {
    anim = object().getPartInChildren<Animator>();
    healthScript = object().getScriptInChildren<EnemyHealth>();
    shortAttackScript = object().getScriptInChildren<HunterShortAttack>();
    if (!object().children().empty()) {
        SceneObject* first = object().children().front();
        hunterCol = first->getPart<BoxCollider>();
        hunter = first;
    }
    if (Animator* a = anim.get()) a->enabled = false;
}

void ActivateHunterWithCub::onFirstFrame() {
    resizeWall(kWallHeightFactor, true);
}

// Trigger calls arrive whether the script is on or not; switching off the encounter's own
// trigger collider at the release is what ends them.
void ActivateHunterWithCub::onTriggerEnter(Collider& other) {
    if (other.object().compareTag("Player")) world().setTimeScale(timeScaleOnEnter);
}

// Exactly the last hit point, read every frame from the hunter's first one: a hunter authored
// with a single hit point stands at 1 from the start and is released at once, before it ever
// blocks; one bitten past 1 in a single frame would stay a wall.
void ActivateHunterWithCub::onFrame() {
    const EnemyHealth* health = healthScript.get();
    if (health != nullptr && health->getCurrentHealth() == kReleaseHealth) release();
}

void ActivateHunterWithCub::release() {
    world().setTimeScale(kNormalTimeScale);
    if (Animator* a = anim.get()) a->enabled = true;
    if (SceneObject* h = hunter.get()) {
        const Vec3 scale = h->localScale();
        h->setLocalScale({-scale.x, scale.y, scale.z});
    }
    if (HunterShortAttack* strike = shortAttackScript.get()) strike->damage = kReleasedStrikeDamage;
    resizeWall(1.0f / kWallHeightFactor, false);
    if (Collider* area = object().getPart<Collider>()) area->setEnabled(false);
    setEnabled(false);
}

// Scales the hunter collider's height (width kept) and makes it solid or a trigger area.
void ActivateHunterWithCub::resizeWall(float heightFactor, bool solid) {
    BoxCollider* col = hunterCol.get();
    if (col == nullptr) return;
    const Vec2 size = col->size();
    col->setSize({size.x, size.y * heightFactor});
    col->setTrigger(!solid);
}

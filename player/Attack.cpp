#include "player/Attack.hpp"

#include "enemies/EnemyHealth.hpp"
#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"
#include "player/PlayerMovement.hpp"

namespace {
// The probe's radius facing right, metres; fixed at creation whatever the level data says.
constexpr float kRayWidth = 0.1f;
// Desktop key for the bite, next to the hide key "F"; the touch bite control calls SetBite.
constexpr std::string_view kBiteKey = "B";

// The enemies' behaviour scripts belong to other subsystems (hunters, buffalo, wolf, chief):
// they are reached by kind name, searching the hit object and then its ancestors.
Script* findInParent(const SceneObject& object, std::string_view kindName) {
    const ScriptKind* kind = ScriptKinds::find(kindName);
    if (kind == nullptr) return nullptr;
    for (const SceneObject* o = &object; o != nullptr; o = o->parent())
        if (Script* s = o->getScript(*kind)) return s;
    return nullptr;
}

void disable(Script* script) {
    if (script != nullptr) script->setEnabled(false);
}
}  // namespace

void Attack::describe(KindBuilder<Attack>& k) {
    k.field("rayLength", &Attack::rayLength)
        .field("isEnemy", &Attack::isEnemy)
        .field("BloodEffect", &Attack::BloodEffect)
        .field("waitTimeBetweenAtacks", &Attack::waitTimeBetweenAtacks)
        .field("rayWidth", &Attack::rayWidth)
        .field("onBite", &Attack::onBite)
        .method("SetBite", &Attack::SetBite);
}

void Attack::onCreate() {
    rayWidth = kRayWidth;
    playerMovement = object().getScript<PlayerMovement>();
    anim = object().getPart<Animator>();
    rig = object().getPart<Rigidbody>();
    mouth = object().findChild("Mouth");
}

void Attack::onFrame() {
    if (const Input* input = world().module<Input>();
        input != nullptr && input->getKeyDown(kBiteKey))
        SetBite(true);
}

void Attack::SetBite(bool /*val*/) {
    bite = true;
}

void Attack::onPhysicsStep() {
    const std::optional<PhysicsHit> hit = probe();
    if (!hit) {
        bite = false;
        return;
    }
    const PlayerMovement* movement = playerMovement.get();
    if (hit->object->compareTag("EnemyBack") && bite && movement != nullptr && movement->grounded &&
        movement->enabled()) {
        bite = false;
        killEnemy(*hit);
    }
}

std::optional<PhysicsHit> Attack::probe() const {
    Physics* physics = world().module<Physics>();
    if (physics == nullptr) return std::nullopt;
    const Vec2 from = object().position().xy();
    std::optional<PhysicsHit> hit =
        physics->circleCast(from, rayWidth, {1.0f, 0.0f}, rayLength, isEnemy, &object());
    // Facing left the probe is a thin ray: an enemy's back just off the line is missed.
    if (object().localScale().x < 0.0f)
        hit = physics->raycast(from, {-1.0f, 0.0f}, rayLength, isEnemy, &object());
    return hit;
}

void Attack::killEnemy(const PhysicsHit& hit) {
    const SceneObject& target = hit.bodyObject != nullptr ? *hit.bodyObject : *hit.object;
    EnemyHealth* health = target.getScriptInParent<EnemyHealth>();
    const auto damage = [health] {
        if (health != nullptr) health->ReceiveDamage();
    };
    if (Script* hunter = findInParent(target, "EnemyMovement")) {
        hunter->setEnabled(false);
        damage();
        startSequence(AttackAnimation());
    }
    if (Script* buffalo = findInParent(target, "BuffaloCharge")) {
        buffalo->setEnabled(false);
        damage();
        // Only the last bite of the buffalo plays the full bite; earlier ones just bleed.
        if (health == nullptr || health->getCurrentHealth() != 0)
            spawnBlood();
        else
            startSequence(AttackAnimation());
    }
    if (Script* wolfPatrol = findInParent(target, "WolfPatrol")) {
        if (health != nullptr && health->getCurrentHealth() == 1) {
            if (Script* wolfAttack = findInParent(target, "WolfAttack")) {
                wolfAttack->callMethod("SetCanAttack", false);
                wolfAttack->setEnabled(false);
            }
            disable(findInParent(target, "WolfMovement"));
            wolfPatrol->setEnabled(false);
        }
        damage();
        startSequence(AttackAnimation());
    }
    if (findInParent(target, "Chief") != nullptr ||
        findInParent(target, "ChiefController") != nullptr) {
        damage();
        startSequence(AttackAnimation());
    }
}

TimedSequence Attack::AttackAnimation() {
    if (!onBite.empty()) {
        onBite.invoke();
        onBite = EventList{};
    }
    if (PlayerMovement* movement = playerMovement.get()) movement->setEnabled(false);
    if (Rigidbody* body = rig.get()) body->setVelocity({0.0f, 0.0f});
    if (Animator* a = anim.get()) a->setTrigger("Attack");
    spawnBlood();
    co_await waitSeconds(waitTimeBetweenAtacks);
    if (PlayerMovement* movement = playerMovement.get()) movement->setEnabled(true);
}

void Attack::spawnBlood() {
    // Without a mouth or an effect the bite is simply bloodless.
    const SceneObject* at = mouth.get();
    if (BloodEffect && at != nullptr) BloodEffect->instantiate(world(), at->position(), 0.0f);
}

#include "enemies/EnemyHealth.hpp"

#include "enemies/HunterShortAttack.hpp"
#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"

namespace {
// Seconds the death animation plays before the enemy's object goes; the detached graphics stay.
constexpr float kDeadAnimationSeconds = 1.2f;

// The buffalo belongs to the bosses: it is reached by kind name, so an enemy without it (or a
// build without the bosses) simply skips those steps.
Script* scriptOfKind(const SceneObject& object, std::string_view kindName) {
    const ScriptKind* kind = ScriptKinds::find(kindName);
    return kind != nullptr ? object.getScript(*kind) : nullptr;
}
}  // namespace

void EnemyHealth::describe(KindBuilder<EnemyHealth>& k) {
    k.field("initialHealth", &EnemyHealth::initialHealth)
        .field("isChief", &EnemyHealth::isChief)
        .field("TimelineA", &EnemyHealth::TimelineA)
        .field("TimelineB", &EnemyHealth::TimelineB)
        .field("timeNotDamaging", &EnemyHealth::timeNotDamaging)
        .field("scripts", &EnemyHealth::scripts)
        .field("EnemyBack", &EnemyHealth::EnemyBack)
        .field("backCol", &EnemyHealth::backCol)
        .field("mainCol", &EnemyHealth::mainCol)
        .field("longAttack", &EnemyHealth::longAttack)
        .field("OnOneThirdHPLoss", &EnemyHealth::OnOneThirdHPLoss)
        .field("OnOneHalfHPLoss", &EnemyHealth::OnOneHalfHPLoss)
        .field("firstHit", &EnemyHealth::firstHit)
        .field("secondHit", &EnemyHealth::secondHit)
        .field("thirdHit", &EnemyHealth::thirdHit)
        .field("fourthHit", &EnemyHealth::fourthHit)
        .method("ReceiveDamage", &EnemyHealth::ReceiveDamage)
        .method("activateEnemyBack", &EnemyHealth::activateEnemyBack)
        .method("deactivateEnemyBack", &EnemyHealth::deactivateEnemyBack)
        .method("EndOfDeadAnimation", &EnemyHealth::EndOfDeadAnimation);
}

void EnemyHealth::onCreate() {
    controller = scriptOfKind(object(), "BuffaloController");
    anim = object().getPartInChildren<Animator>();
    if (!object().children().empty()) GFX = object().children().front();
}

void EnemyHealth::onFirstFrame() {
    currentHealth = initialHealth;
    // A buffalo stays passive until its first bite wakes it.
    if (Script* buffalo = controller.get()) buffalo->setEnabled(false);
}

void EnemyHealth::ReceiveDamage() {
    // A dead enemy's body takes no more hits: its death, its count events and `OnEnemyDie`
    // (which the wolf's defeat starts a cutscene on) happen once.
    if (dead) return;
    const int before = currentHealth;
    currentHealth = before - 1;
    fireCountEvent(before);
    if (currentHealth <= 0) {
        Die();
    } else if (currentHealth == 1 && isChief) {
        handOverChief();
    } else if (Script* buffalo = controller.get()) {
        buffalo->setEnabled(true);
    }
    deactivateEnemyBack();
    callAfter("activateEnemyBack", timeNotDamaging);
}

void EnemyHealth::fireCountEvent(int before) {
    // Integer division truncates toward zero, as the counts were designed with.
    const int third = (2 * initialHealth) / 3;
    const int half = initialHealth / 2;
    const EventList* chosen = nullptr;
    if (currentHealth == third)
        chosen = &OnOneThirdHPLoss;
    else if (before == half)
        chosen = &OnOneHalfHPLoss;
    else if (before == half - 1)
        chosen = &firstHit;
    else if (before == half - 2)
        chosen = &secondHit;
    else if (before == half - 3)
        chosen = &thirdHit;
    else if (before == half - 4)
        chosen = &fourthHit;
    if (chosen != nullptr && !chosen->empty()) chosen->invoke();
}

void EnemyHealth::handOverChief() {
    SceneObject* timeline = object().localScale().x > 0.0f ? TimelineA.get() : TimelineB.get();
    if (timeline != nullptr) timeline->setActive(true);
    world().destroy(object());
}

void EnemyHealth::Die() {
    dead = true;
    if (Animator* a = anim.get()) {
        a->setBool("Dead", true);
        a->setTrigger("Die");
    }
    if (BoxCollider* main = mainCol.get()) main->setEnabled(false);
    if (BoxCollider* back = backCol.get()) back->setEnabled(false);
    if (HunterShortAttack* strikes = object().getScript<HunterShortAttack>()) strikes->Dead();
    switchOffBehaviour();
    OnEnemyDie.raise(this);
    if (SceneObject* gfx = GFX.get()) gfx->detach();
    callAfter("EndOfDeadAnimation", kDeadAnimationSeconds);
}

void EnemyHealth::switchOffBehaviour() {
    // An enemy authored with no behaviour scripts keeps its spear thrower too.
    if (scripts.empty()) return;
    if (SceneObject* thrower = longAttack.get()) thrower->setActive(false);
    for (const Handle<Script>& s : scripts)
        if (Script* script = s.get()) script->setEnabled(false);
}

void EnemyHealth::EndOfDeadAnimation() {
    if (!isChief) world().destroy(object());
}

void EnemyHealth::activateEnemyBack() {
    if (SceneObject* back = EnemyBack.get()) back->setActive(true);
}

void EnemyHealth::deactivateEnemyBack() {
    if (SceneObject* back = EnemyBack.get()) back->setActive(false);
}

#include "bosses/ChiefController.hpp"

#include "bosses/ChiefAboveSpin.hpp"
#include "bosses/ChiefFrontAttack.hpp"
#include "enemies/EnemyHealth.hpp"
#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"
#include "player/PlayerHealth.hpp"

namespace {
// Hit points from which the chief stands and fights; below it has collapsed.
constexpr int kFightingHealth = 11;
// Hit points from which the collapsed chief keeps collapsing; at 1 a cutscene takes it away.
constexpr int kCollapsedHealth = 2;
// The chief's drawing is 1.1 times the size of its frames; turning keeps that size.
constexpr float kSize = 1.1f;
}  // namespace

void ChiefController::describe(KindBuilder<ChiefController>& k) {
    k.field("DetectionRadius", &ChiefController::DetectionRadius)
        .field("playerLayer", &ChiefController::playerLayer);
}

void ChiefController::onCreate() {
    chiefAboveSpin = object().getScript<ChiefAboveSpin>();
    chiefFrontAttack = object().getScript<ChiefFrontAttack>();
    enemyHealth = object().getScript<EnemyHealth>();
    anim = object().getPart<Animator>();
    const auto& children = object().children();
    if (children.size() > 0) detectJump = children[0];
    if (children.size() > 1) detectFront = children[1];
    player = world().find("Player");
    PlayerHealth* health = player ? player->getScript<PlayerHealth>() : nullptr;
    ChiefAboveSpin* spin = chiefAboveSpin.get();
    ChiefFrontAttack* strike = chiefFrontAttack.get();
    if (spin != nullptr) spin->SetPlayerHealth(health);
    if (strike != nullptr) strike->SetPlayerHealth(health);
    if (spin != nullptr) spin->setEnabled(false);
    if (strike != nullptr) strike->setEnabled(false);
}

void ChiefController::onFrame() {
    // Without its health the chief cannot tell fighting from collapsed: it stands still.
    const EnemyHealth* health = enemyHealth.get();
    if (health == nullptr) return;
    const int h = health->getCurrentHealth();
    if (h >= kFightingHealth) {
        if (!frontAttackRunning()) facePlayer();
    } else if (h >= kCollapsedHealth) {
        // Fired on every frame of the collapse, not once.
        if (Animator* a = anim.get()) a->setTrigger("Collapse");
    }
}

void ChiefController::facePlayer() {
    const SceneObject* target = player.get();
    if (target == nullptr) return;
    const float chiefX = object().position().x;
    const float playerX = target->position().x;
    const float facing = object().localScale().x;
    if (chiefX < playerX && facing > 0.0f)
        object().setLocalScale({-kSize, kSize, 0.0f});
    else if (chiefX > playerX && facing < 0.0f)
        object().setLocalScale({kSize, kSize, 0.0f});
}

bool ChiefController::frontAttackRunning() const {
    const ChiefFrontAttack* strike = chiefFrontAttack.get();
    return strike != nullptr && strike->isActiveAndEnabled();
}

void ChiefController::onPhysicsStep() {
    const EnemyHealth* health = enemyHealth.get();
    if (health == nullptr || health->getCurrentHealth() < kFightingHealth) return;
    // The spin is tested first, so a player found by both circles in one step is spun first.
    if (!frontAttackRunning() && playerAt(detectJump))
        if (ChiefAboveSpin* spin = chiefAboveSpin.get()) spin->setEnabled(true);
    if (playerAt(detectFront))
        if (ChiefFrontAttack* strike = chiefFrontAttack.get()) strike->setEnabled(true);
}

bool ChiefController::playerAt(const Handle<SceneObject>& detector) const {
    const SceneObject* centre = detector.get();
    Physics* physics = world().module<Physics>();
    if (centre == nullptr || physics == nullptr) return false;
    return physics->overlapCircle(centre->position().xy(), DetectionRadius, playerLayer) != nullptr;
}

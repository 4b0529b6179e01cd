#include "bosses/ChiefFrontAttack.hpp"

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"
#include "player/PlayerHealth.hpp"

namespace {
// The strike kills up and to the left whichever way the chief faces.
constexpr Vec2 kKillDirection{-1.0f, 1.0f};
// Fraction of the strike after which the club is deadly: the swing's downward half.
constexpr float kHarmlessShare = 0.5f;
}  // namespace

void ChiefFrontAttack::describe(KindBuilder<ChiefFrontAttack>& k) {
    k.field("AttackDuration", &ChiefFrontAttack::AttackDuration)
        .field("DetectionRadius", &ChiefFrontAttack::DetectionRadius)
        .field("PlayerLayer", &ChiefFrontAttack::PlayerLayer)
        .field("detectFront", &ChiefFrontAttack::detectFront)
        .field("detectMiddle", &ChiefFrontAttack::detectMiddle)
        .method("activateCanKill", &ChiefFrontAttack::activateCanKill)
        .method("DisableScript", &ChiefFrontAttack::DisableScript);
}

void ChiefFrontAttack::onCreate() {
    anim = object().getPart<Animator>();
}

void ChiefFrontAttack::SetPlayerHealth(PlayerHealth* script) {
    playerHealth = script;
}

void ChiefFrontAttack::onEnable() {
    if (Animator* a = anim.get()) a->setTrigger("FrontAttack");
    callAfter("DisableScript", AttackDuration);
    callAfter("activateCanKill", AttackDuration * kHarmlessShare);
}

void ChiefFrontAttack::activateCanKill() {
    // With an AttackDuration of 0 s (or less) both calls fall due together and this one comes
    // second; arming a strike that has already ended would make the next one deadly from its
    // first step, so only a strike still under way is armed.
    if (enabled()) canKill = true;
}

void ChiefFrontAttack::DisableScript() {
    setEnabled(false);
    canKill = false;
}

void ChiefFrontAttack::onPhysicsStep() {
    if (!canKill) return;
    const bool inFront = playerIn(detectFront);
    const bool inMiddle = playerIn(detectMiddle);
    if (!(inFront || inMiddle) || playerKilled) return;
    if (PlayerHealth* health = playerHealth.get())
        health->instantDeath(kKillDirection, 0.0f, false);
    playerKilled = true;
    canKill = false;
}

bool ChiefFrontAttack::playerIn(const Handle<SceneObject>& centre) const {
    const SceneObject* point = centre.get();
    Physics* physics = world().module<Physics>();
    if (point == nullptr || physics == nullptr) return false;
    return physics->overlapCircle(point->position().xy(), DetectionRadius, PlayerLayer) != nullptr;
}

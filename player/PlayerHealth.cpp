/*
 * Subtracts hits and a repeating drain from one health count and, once that is used up, slows
 * time, disables the player's scripts and books a reload of the level. An instant death takes its
 * own path through carryOutInstantDeath, at once or after a delay, and sets the count to zero
 * itself. onFrame imposes the bar's visibility and the movement state, steered by timelinePlaying,
 * which cutscenes and instant deaths both raise. Delayed steps are booked by method name and take
 * no arguments, so what they need waits in fields. The handles filled in onCreate are tested
 * before use, and an absent part just skips its step.
 */
#include "player/PlayerHealth.hpp"

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"
#include "platform/Log.hpp"
#include "player/HealthBar.hpp"
#include "player/HideBush.hpp"
#include "player/PlayerController.hpp"
#include "player/PlayerMovement.hpp"

namespace {
// Seconds a hit keeps `isBeingHit` raised, whatever the stun lasts.
constexpr float kBeingHitSeconds = 2.0f;
constexpr float kSlowMotionOnDeath = 0.3f;
// Of the three reload delays the drain's is the shortest, so a drain tick soon after a fatal hit
// can bring the reload forward.
constexpr float kReloadAfterHitDeath = 3.0f;
constexpr float kReloadAfterDrainDeath = 1.0f;
constexpr float kReloadAfterInstantDeath = 2.0f;
// Force per unit of an instant death's direction, applied for one physics step.
constexpr float kInstantDeathFling = 700.0f;
constexpr float kLastColliderDelay = 0.2f;
constexpr float kStopAfterFling = 0.7f;
// Health is cut back to this each frame, whatever maxHealth says.
constexpr int kHealthCeiling = 100;
}  // namespace

// The names given to callAfter and callRepeating in the methods below are the strings registered
// here; rename a method in both places.
void PlayerHealth::describe(KindBuilder<PlayerHealth>& k) {
    k.field("healthBar", &PlayerHealth::healthBar)
        .field("maxHealth", &PlayerHealth::maxHealth)
        .field("regularDamage", &PlayerHealth::regularDamage)
        .field("timeRegularDamage", &PlayerHealth::timeRegularDamage)
        .field("hurtTime", &PlayerHealth::hurtTime)
        .field("launchTime", &PlayerHealth::launchTime)
        .field("currentLevel", &PlayerHealth::currentLevel)
        .field("timelines", &PlayerHealth::timelines)
        .field("colForInstantDeath", &PlayerHealth::colForInstantDeath)
        .field("cols", &PlayerHealth::cols)
        .field("health", &PlayerHealth::health)
        .method("GainHealth", &PlayerHealth::GainHealth)
        .method("takeRegularDamage", &PlayerHealth::takeRegularDamage)
        .method("recovered", &PlayerHealth::recovered)
        .method("RestartLevel", &PlayerHealth::RestartLevel)
        .method("instantDeathWithDelay", &PlayerHealth::instantDeathWithDelay)
        .method("activateLastCol", &PlayerHealth::activateLastCol)
        .method("stopMoving", &PlayerHealth::stopMoving);
}

void PlayerHealth::onCreate() {
    anim = object().getPart<Animator>();
    playerMov = object().getScript<PlayerMovement>();
    rig = object().getPart<Rigidbody>();
    hideBush = object().getScript<HideBush>();
    playerControl = object().getScript<PlayerController>();
    // The listeners hold a handle instead of a bare this, and look it up on each call, so a
    // cutscene event arriving after this script is gone does nothing.
    const Handle<PlayerHealth> self(this);
    for (const Handle<CutscenePlayer>& timeline : timelines) {
        CutscenePlayer* player = timeline.get();
        if (player == nullptr) continue;
        player->played.add([self](CutscenePlayer* p, const NoArgs&) {
            if (PlayerHealth* h = self.get()) h->cinematicStarted(p);
        });
        const auto stop = [self](CutscenePlayer* p, const NoArgs&) {
            if (PlayerHealth* h = self.get()) h->cinematicStopped(p);
        };
        // A paused cutscene counts as ended: both events lead to cinematicStopped, which gives
        // movement back.
        player->stopped.add(stop);
        player->paused.add(stop);
    }
}

void PlayerHealth::onFirstFrame() {
    health = maxHealth;
    if (HealthBar* bar = healthBar.get()) bar->SetMaxHealth(maxHealth);
    // The first tick comes one full period after the start, not at once.
    callRepeating("takeRegularDamage", timeRegularDamage, timeRegularDamage);
    world().setTimeScale(1.0f);
}

void PlayerHealth::onFrame() {
    HealthBar* bar = healthBar.get();
    // Applied anew each frame, so while timelinePlaying is up, movement that something else
    // switched on is switched off again here.
    if (timelinePlaying) {
        if (bar != nullptr) bar->object().setActive(false);
        setMovementEnabled(false);
    } else if (currentLevel != "Level 3") {
        if (bar != nullptr) bar->object().setActive(true);
        setMovementEnabled(true);
    }
    // Runs after the frame's other work and covers healing too: 95 plus a gain of 10 stands at 105
    // only until this line.
    if (health > kHealthCeiling) health = kHealthCeiling;
}

// A hit that launches ignores noEscape; without a launch, noEscape picks between freezing on the
// ground and a timed stun. The reaction starts before the death check, so a fatal hit shows it as
// well.
void PlayerHealth::takeDamage(int damage, bool withLaunch, Vec2 launchVector, bool noEscape) {
    // During an instant death the count is already zero and the reload booked, so a further hit
    // must not start a second death.
    if (isOnInstantDeath) return;
    isBeingHit = true;
    callAfter("recovered", kBeingHitSeconds);
    health -= damage;
    showHealth();
    if (withLaunch) {
        LaunchPlayer(launchVector);
    } else {
        fireTrigger("Hurt");
        if (noEscape) {
            if (PlayerMovement* movement = playerMov.get()) {
                const Handle<PlayerHealth> self(this);
                // The freeze waits for PlayerMovement to report ground, so an animal hit in
                // mid-air is not turned static where it hangs.
                movement->OnGrounded.add([self](PlayerMovement* sender, const NoArgs& args) {
                    if (PlayerHealth* h = self.get()) h->Freeze(sender, args);
                });
            }
        } else {
            startSequence(StopMoving(hurtTime));
        }
    }
    if (HideBush* bush = hideBush.get(); bush != nullptr && bush->isHiding()) bush->StopHiding();
    // Health may go below zero: 10 less a hit of 25 leaves -15, which is as fatal as exactly 0.
    if (health > 0) return;
    die(kReloadAfterHitDeath);
    if (currentLevel != "Level 5") OnDie.raise(this);
}

void PlayerHealth::die(float reloadDelay) {
    if (Animator* a = anim.get()) a->setBool("Dead", true);
    world().setTimeScale(kSlowMotionOnDeath);
    if (PlayerController* control = playerControl.get()) control->DisableScripts();
    // A fatal hit books the reload 3 s ahead; if a drain tick lands 0.5 s later, it books another
    // for 1.5 s after the hit, and that one comes first.
    callAfter("RestartLevel", reloadDelay);
    showDeathCue(reloadDelay);
}

// A further death before the reload (the drain ticking on, a second hit) keeps the first cue;
// when its reload comes sooner, the earlier one wins and the cue keeps pace.
void PlayerHealth::showDeathCue(float reloadDelay) {
    if (cue.shown() == nullptr)
        startSequence(cue.play(object(), reloadDelay));
    else
        cue.reloadSooner(reloadDelay);
}

void PlayerHealth::LaunchPlayer(Vec2 /*launchVector*/) {
    // The launch is an animation and a longer stun; the vector is not applied to the body.
    fireTrigger("Hurt");
    startSequence(StopMovingLaunched(launchTime));
}

// Runs up to the wait at once and finishes after it. Zeroing the velocity keeps the animal from
// sliding through the stun on the speed it had.
TimedSequence PlayerHealth::StopMoving(float waitTime) {
    setMovementEnabled(false);
    if (Rigidbody* body = rig.get()) body->setVelocity({0.0f, 0.0f});
    co_await waitSeconds(waitTime);
    setMovementEnabled(true);
    fireTrigger("StandUp");
}

// Unlike StopMoving, this leaves the body's velocity alone and switches the PlayerController off
// as well for the length of the stun.
TimedSequence PlayerHealth::StopMovingLaunched(float waitTime) {
    setMovementEnabled(false);
    if (PlayerController* control = playerControl.get()) control->setEnabled(false);
    co_await waitSeconds(waitTime);
    if (PlayerController* control = playerControl.get()) control->setEnabled(true);
    setMovementEnabled(true);
    fireTrigger("StandUp");
}

void PlayerHealth::Freeze(PlayerMovement* /*sender*/, const NoArgs& /*args*/) {
    if (Rigidbody* body = rig.get()) body->setBodyType(BodyType::Static);
    setMovementEnabled(false);
    if (PlayerController* control = playerControl.get()) {
        control->setEnabled(false);
        control->DisableScripts();
    }
}

void PlayerHealth::GainHealth(int addedHealth) {
    health += addedHealth;
    showHealth();
}

void PlayerHealth::takeRegularDamage() {
    // The repeating call goes on during a cutscene; its ticks are dropped, not saved up, so no
    // lump of damage follows when the cutscene ends.
    if (timelinePlaying) return;
    health -= regularDamage;
    showHealth();
    // A point taken with no hit to show for it: the bar flashes so the player sees it go.
    if (HealthBar* bar = healthBar.get(); bar != nullptr && regularDamage != 0) bar->Pulse();
    if (health <= 0) die(kReloadAfterDrainDeath);
}

void PlayerHealth::instantDeath(Vec2 direction, float delay, bool disableColliders) {
    if (currentLevel != "Level 5") OnDie.raise(this);
    devLog("instantDeath");
    // The collider choice and the force are stored because the delayed call by name cannot carry
    // them. A direction of (1, 0.5) becomes a force of (700, 350).
    disableCols = disableColliders;
    directionForInstantDeath = direction * kInstantDeathFling;
    if (delay > 0.0f) {
        // A static body holds the animal in place until the delay is over.
        if (Rigidbody* body = rig.get()) body->setBodyType(BodyType::Static);
        callAfter("instantDeathWithDelay", delay);
        return;
    }
    carryOutInstantDeath();
}

void PlayerHealth::instantDeathWithDelay() {
    // Must come before the force is applied: a static body does not respond to forces.
    if (Rigidbody* body = rig.get()) body->setBodyType(BodyType::Dynamic);
    carryOutInstantDeath();
}

void PlayerHealth::carryOutInstantDeath() {
    setMovementEnabled(false);
    if (HideBush* bush = hideBush.get()) bush->StopHiding();
    isOnInstantDeath = true;
    fireTrigger("HurtLaunch");
    if (Animator* a = anim.get()) a->setBool("Dead", true);
    world().setTimeScale(kSlowMotionOnDeath);
    if (PlayerController* control = playerControl.get()) control->DisableScripts();
    // Borrows the cutscene flag: onFrame then keeps movement off and the bar hidden, and
    // takeRegularDamage stops draining. isTimelinePlaying() therefore reports true during an
    // instant death too.
    timelinePlaying = true;
    if (Rigidbody* body = rig.get()) body->addForce(directionForInstantDeath);
    callAfter("RestartLevel", kReloadAfterInstantDeath);
    showDeathCue(kReloadAfterInstantDeath);
    health = 0;
    showHealth();
    if (disableCols)
        for (const Handle<Collider>& c : cols)
            if (Collider* collider = c.get()) collider->setEnabled(false);
    // Counted from here, colForInstantDeath is activated at 0.2 s, after the listed colliders may
    // have gone; the fling is halted at 0.7 s and the level reloads at 2 s.
    callAfter("activateLastCol", kLastColliderDelay);
    callAfter("stopMoving", kStopAfterFling);
    if (currentLevel != "Level 5") OnDie.raise(this);
}

void PlayerHealth::activateLastCol() {
    if (SceneObject* col = colForInstantDeath.get()) col->setActive(true);
}

void PlayerHealth::stopMoving() {
    if (Rigidbody* body = rig.get()) body->setVelocity({0.0f, 0.0f});
}

void PlayerHealth::RestartLevel() {
    // Undoes the 0.3 slow motion of a death before the load.
    world().setTimeScale(1.0f);
    world().loadScene(currentLevel);
}

void PlayerHealth::cinematicStarted(CutscenePlayer* /*player*/) {
    timelinePlaying = true;
}

void PlayerHealth::cinematicStopped(CutscenePlayer* /*player*/) {
    timelinePlaying = false;
    // In "Level 3" onFrame leaves the bar alone outside cutscenes, so it has to be brought back
    // here; elsewhere the next frame does it.
    if (currentLevel == "Level 3")
        if (HealthBar* bar = healthBar.get()) bar->object().setActive(true);
    if (PlayerMovement* movement = playerMov.get()) {
        movement->setEnabled(true);
        // Speed left over from before or during the cutscene would otherwise carry the animal off
        // as control returns.
        if (Rigidbody* body = rig.get()) body->setVelocity({0.0f, 0.0f});
    }
}

void PlayerHealth::showHealth() {
    if (HealthBar* bar = healthBar.get()) bar->SetHealth(health);
}

void PlayerHealth::setMovementEnabled(bool enabled) {
    if (PlayerMovement* movement = playerMov.get()) movement->setEnabled(enabled);
}

void PlayerHealth::fireTrigger(const char* trigger) {
    if (Animator* a = anim.get()) a->setTrigger(trigger);
}

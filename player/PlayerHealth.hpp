#pragma once
// The animal's health: hits, stuns, launches, freezes, the slow drain, instant deaths, the
// health bar, and the reload of the level after a death. Watches the level's cutscenes and
// keeps the animal still and the bar hidden while one plays.

#include <string>
#include <vector>

#include "platform/Notification.hpp"
#include "platform/World.hpp"
#include "player/DeathCue.hpp"

class Animator;
class Collider;
class CutscenePlayer;
class HealthBar;
class HideBush;
class PlayerController;
class PlayerMovement;
class Rigidbody;

class PlayerHealth : public Script {
  public:
    static constexpr std::string_view kindName = "PlayerHealth";
    static void describe(KindBuilder<PlayerHealth>& k);

    Handle<HealthBar> healthBar;
    int maxHealth = 0;
    int regularDamage = 0;
    float timeRegularDamage = 0.0f;
    float hurtTime = 0.0f;
    float launchTime = 0.0f;
    std::string currentLevel;
    std::vector<Handle<CutscenePlayer>> timelines;
    Handle<SceneObject> colForInstantDeath;
    std::vector<Handle<Collider>> cols;
    int health = 0;

  private:
    Handle<Animator> anim;
    Handle<PlayerMovement> playerMov;
    Handle<Rigidbody> rig;
    Handle<HideBush> hideBush;
    Handle<PlayerController> playerControl;
    bool isBeingHit = false;
    bool timelinePlaying = false;
    bool isOnInstantDeath = false;
    bool disableCols = false;
    Vec2 directionForInstantDeath;
    DeathCue cue;

  public:
    /// Raised when the player dies (never in "Level 5"); twice for an instant death.
    Notification<PlayerHealth> OnDie;

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

    void takeDamage(int damage, bool withLaunch, Vec2 launchVector, bool noEscape);
    void GainHealth(int addedHealth);
    void LaunchPlayer(Vec2 launchVector);
    void instantDeath(Vec2 direction, float delay, bool disableCols);
    [[nodiscard]] bool getIsBeingHit() const { return isBeingHit; }
    [[nodiscard]] bool isTimelinePlaying() const { return timelinePlaying; }
    [[nodiscard]] const DeathCue& deathCue() const { return cue; }

    // Reached by name through delayed calls.
    void takeRegularDamage();
    void recovered() { isBeingHit = false; }
    void RestartLevel();
    void instantDeathWithDelay();
    void activateLastCol();
    void stopMoving();

    void cinematicStarted(CutscenePlayer* player);
    void cinematicStopped(CutscenePlayer* player);
    void Freeze(PlayerMovement* sender, const NoArgs& args);

  private:
    TimedSequence StopMoving(float waitTime);
    TimedSequence StopMovingLaunched(float waitTime);
    void showHealth();
    void die(float reloadDelay);
    void carryOutInstantDeath();
    void showDeathCue(float reloadDelay);
    void setMovementEnabled(bool enabled);
    void fireTrigger(const char* trigger);
};

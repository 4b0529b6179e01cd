#pragma once
// An enemy's hit points: one per bite, a short untouchable spell after each, level events at
// fixed counts, the death (body left lying where it fell) and the enemy's removal.

#include <vector>

#include "platform/EventList.hpp"
#include "platform/Notification.hpp"
#include "platform/World.hpp"

class Animator;
class BoxCollider;

class EnemyHealth : public Script {
  public:
    static constexpr std::string_view kindName = "EnemyHealth";
    static void describe(KindBuilder<EnemyHealth>& k);

    int initialHealth = 0;

  private:
    int currentHealth = 0;

  public:
    bool isChief = false;
    Handle<SceneObject> TimelineA;
    Handle<SceneObject> TimelineB;
    float timeNotDamaging = 0.0f;
    std::vector<Handle<Script>> scripts;
    Handle<SceneObject> EnemyBack;
    Handle<BoxCollider> backCol;
    Handle<BoxCollider> mainCol;

  private:
    // The buffalo's controller, known here by kind name only: the buffalo is built elsewhere.
    Handle<Script> controller;

  public:
    Handle<SceneObject> longAttack;

  private:
    Handle<Animator> anim;
    Handle<SceneObject> GFX;
    bool dead = false;

  public:
    /// Raised once, at death, with this enemy as sender.
    Notification<EnemyHealth> OnEnemyDie;

  private:
    EventList OnOneThirdHPLoss;
    EventList OnOneHalfHPLoss;
    EventList firstHit;
    EventList secondHit;
    EventList thirdHit;
    EventList fourthHit;

  public:
    void onCreate() override;
    void onFirstFrame() override;

    /// One bite: one hit point less, then the events, death or hand-over of that count.
    void ReceiveDamage();
    [[nodiscard]] int getCurrentHealth() const { return currentHealth; }

    // Reached by name through delayed calls.
    void activateEnemyBack();
    void deactivateEnemyBack();
    void EndOfDeadAnimation();

  private:
    void Die();
    void fireCountEvent(int before);
    void handOverChief();
    void switchOffBehaviour();
};

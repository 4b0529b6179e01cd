#pragma once
// The chief's brain: faces the player, watches the spot above its head and the spot in front
// of it, starts the spin or the front strike when the player is there, and collapses once a
// few bites have worn it down.

#include "platform/World.hpp"

class Animator;
class ChiefAboveSpin;
class ChiefFrontAttack;
class EnemyHealth;

class ChiefController : public Script {
  public:
    static constexpr std::string_view kindName = "ChiefController";
    static void describe(KindBuilder<ChiefController>& k);

    float DetectionRadius = 0.0f;
    LayerMask playerLayer;

  private:
    Handle<SceneObject> detectJump;
    Handle<SceneObject> detectFront;
    Handle<ChiefAboveSpin> chiefAboveSpin;
    Handle<ChiefFrontAttack> chiefFrontAttack;
    Handle<EnemyHealth> enemyHealth;
    Handle<Animator> anim;
    Handle<SceneObject> player;

  public:
    void onCreate() override;
    void onFrame() override;
    void onPhysicsStep() override;

  private:
    void facePlayer();
    [[nodiscard]] bool frontAttackRunning() const;
    [[nodiscard]] bool playerAt(const Handle<SceneObject>& detector) const;
};

#pragma once
// The wall encounter: a hunter frozen in place blocks the way as a tall wall; time slows when
// the player arrives, and once the player has bitten it down to its last hit point the hunter
// comes alive with a deadly strike and stops blocking. Sits on the encounter object, whose
// trigger area the player walks into and whose first child is the hunter.

#include "platform/World.hpp"

class Animator;
class BoxCollider;
class EnemyHealth;
class HunterShortAttack;

class ActivateHunterWithCub : public Script {
  public:
    static constexpr std::string_view kindName = "ActivateHunterWithCub";
    static void describe(KindBuilder<ActivateHunterWithCub>& k);

    float timeScaleOnEnter = 0.0f;

  private:
    Handle<Animator> anim;
    Handle<EnemyHealth> healthScript;
    Handle<SceneObject> hunter;
    Handle<HunterShortAttack> shortAttackScript;
    Handle<BoxCollider> hunterCol;

  public:
    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;
    void onTriggerEnter(Collider& other) override;

  private:
    void release();
    void resizeWall(float heightFactor, bool solid);
};

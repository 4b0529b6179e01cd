#pragma once
// A hunter that starts crouched in hiding and stands up to hunt a moment later.

#include "platform/World.hpp"

class Animator;
class EnemyHealth;
class HunterController;
class HunterLongAttack;

class HunterCrouch : public Script {
  public:
    static constexpr std::string_view kindName = "HunterCrouch";
    static void describe(KindBuilder<HunterCrouch>& k);

  private:
    Handle<Animator> anim;
    Handle<HunterController> controller;
    Handle<EnemyHealth> enemyHealth;
    Handle<HunterLongAttack> longAttack;

  public:
    void onCreate() override;
    void onFirstFrame() override;

    /// Reached by name through the delayed call set on the first frame: the hunt begins.
    void startMoving();

  private:
    void switchHunt(bool on);
};

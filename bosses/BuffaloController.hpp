#pragma once
// Wakes the buffalo's head butt after a bite, then hands it back to its charge after a pause.

#include "platform/World.hpp"

class BuffaloCharge;
class BuffaloHeadAttack;
class EnemyHealth;

class BuffaloController : public Script {
  public:
    static constexpr std::string_view kindName = "BuffaloController";
    static void describe(KindBuilder<BuffaloController>& k);

    int maxHealth = 0;

  private:
    Handle<BuffaloCharge> chargeScript;
    Handle<EnemyHealth> healthScript;
    Handle<BuffaloHeadAttack> headAttackScript;
    bool doneHeadAttack = false;
    bool doneActivatingCharge = false;

  public:
    float chargeAfterAttackDelay = 0.0f;

    void onCreate() override;
    void onEnable() override;
    void onFrame() override;

  private:
    TimedSequence chargeAgainAfterHeadAttack();
};

#pragma once
// The buffalo's one head butt: it turns on the player and launches them, wherever they stand.

#include "platform/World.hpp"

class Animator;
class BuffaloCharge;
class PlayerHealth;

class BuffaloHeadAttack : public Script {
  public:
    static constexpr std::string_view kindName = "BuffaloHeadAttack";
    static void describe(KindBuilder<BuffaloHeadAttack>& k);

    int attackDamage = 0;
    Vec2 launchStrength;

  private:
    Handle<Animator> anim;
    Handle<PlayerHealth> playerHealth;
    bool attackCompleted = false;
    Handle<BuffaloCharge> chargeScript;

  public:
    void onCreate() override;
    void onEnable() override;
    void onFirstFrame() override;

    [[nodiscard]] bool getAttackCompleted() const { return attackCompleted; }

  private:
    [[nodiscard]] float getLookingDir() const;
};

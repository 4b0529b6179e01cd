#pragma once
// The wolf boss's bite: every few seconds for the whole fight, hurts a player within reach of
// its jaws with no chance of escape; the first bite that lands also pins the player down.

#include "platform/World.hpp"

class Collider;

class WolfAttack : public Script {
  public:
    static constexpr std::string_view kindName = "WolfAttack";
    static void describe(KindBuilder<WolfAttack>& k);

    Handle<SceneObject> attackPoint;
    float attackRange = 0.0f;
    LayerMask isPlayer;
    float attackRate = 0.0f;
    int damage = 0;

  private:
    bool canAttack = true;
    Handle<Collider> hitCol;
    bool first = false;

  public:
    void onFirstFrame() override;

    /// The player's last bite stops the loop with false; the loop ends after its current wait.
    void SetCanAttack(bool canAttack);

    [[nodiscard]] bool getCanAttack() const { return canAttack; }

  private:
    TimedSequence Attack();
    void biteTest();
    void bite(SceneObject& victim);
};

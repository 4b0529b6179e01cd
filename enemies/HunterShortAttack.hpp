#pragma once
// A hunter's close strike: every attackRate seconds it looks for the player in a small circle
// around its strike point and, finding the player there, takes hit points and knocks it back.

#include "platform/World.hpp"

class HunterShortAttack : public Script {
  public:
    static constexpr std::string_view kindName = "HunterShortAttack";
    static void describe(KindBuilder<HunterShortAttack>& k);

    Handle<SceneObject> attackPoint;
    float attackRange = 0.0f;
    LayerMask isPlayer;
    /// Authored for a hunter facing left (horizontal scale +1); mirrored by the facing.
    Vec2 launchForce;
    float attackRate = 0.0f;
    int damage = 0;

  private:
    bool isDead = false;

  public:
    void onFirstFrame() override;

    /// The hunter has died: the strike loop ends at its next wake-up, without striking.
    void Dead() { isDead = true; }
    [[nodiscard]] bool dead() const { return isDead; }
    /// The knock-back a strike hands over now: launchForce mirrored, both components, by the
    /// hunter's horizontal scale.
    [[nodiscard]] Vec2 knockBack() const;

  private:
    TimedSequence strikeLoop();
    void strike();
};

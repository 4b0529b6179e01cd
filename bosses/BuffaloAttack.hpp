#pragma once
// Hurts the player who runs into the buffalo, once per touch, until the buffalo lies dead.

#include "platform/World.hpp"

class BuffaloAttack : public Script {
  public:
    static constexpr std::string_view kindName = "BuffaloAttack";
    static void describe(KindBuilder<BuffaloAttack>& k);

    int damage = 0;

  private:
    bool dead = false;

  public:
    void onTriggerEnter(Collider& other) override;

    /// Ends the contact damage for good (an animation event of the death, or a level event).
    void Dead() { dead = true; }
};

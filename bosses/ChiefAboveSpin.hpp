#pragma once
// The chief's spin at a player who jumps at or over it: deadly the first time only.

#include "platform/World.hpp"

class Animator;
class PlayerHealth;

class ChiefAboveSpin : public Script {
  public:
    static constexpr std::string_view kindName = "ChiefAboveSpin";
    static void describe(KindBuilder<ChiefAboveSpin>& k);

  private:
    bool playerKilled = false;
    Handle<PlayerHealth> playerHealth;
    Handle<Animator> anim;

  public:
    void onCreate() override;
    void onEnable() override;

    /// Handed over by the chief's controller at creation.
    void SetPlayerHealth(PlayerHealth* script);
};

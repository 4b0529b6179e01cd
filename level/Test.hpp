#pragma once
// A tester's aid on the player: pressing D lands an inescapable hit of damage, to try out hurt
// and freeze behaviour without an enemy. D also runs right, so the animal moves as well.

#include "platform/World.hpp"

class PlayerHealth;

class Test : public Script {
  public:
    static constexpr std::string_view kindName = "Test";

  private:
    Handle<PlayerHealth> health;

  public:
    void onCreate() override;
    void onFrame() override;

  private:
    void RecieveAttack();
};

#pragma once
// Eats a berry within reach on E, when the animal is not at full health.

#include "platform/EventList.hpp"
#include "platform/World.hpp"

class PlayerHealth;

class EatBerries : public Script {
  public:
    static constexpr std::string_view kindName = "EatBerries";
    static void describe(KindBuilder<EatBerries>& k);

    LayerMask isBerry;
    float detectionRadius = 0.0f;
    int healthRestoredBerry = 0;

  private:
    Handle<PlayerHealth> playerHealth;
    EventList OnEat;

  public:
    void onCreate() override;
    void onFrame() override;

    void CheckEating();

  private:
    void Eat(int health);
};

#pragma once
// The on-screen bar of a health value; the player's and the enemies' bars share it.

#include "platform/World.hpp"

class UiSlider;

class HealthBar : public Script {
  public:
    static constexpr std::string_view kindName = "HealthBar";
    static void describe(KindBuilder<HealthBar>& k);

    Handle<UiSlider> slider;

    void SetMaxHealth(int health);
    void SetHealth(int health);
};

#pragma once
// The on-screen bar of a health value; the player's and the enemies' bars share it. A pulse
// flashes the bar's fill for a moment, so a point taken quietly (the slow drain) is seen going.

#include "platform/World.hpp"

class UiSlider;

class HealthBar : public Script {
  public:
    static constexpr std::string_view kindName = "HealthBar";
    static void describe(KindBuilder<HealthBar>& k);

    Handle<UiSlider> slider;
    /// The fill's colour during a pulse.
    Rgba pulseColor{1.0f, 0.93f, 0.72f, 1.0f};
    /// Seconds of game time a pulse lasts.
    float pulseSeconds = 0.35f;

    void SetMaxHealth(int health);
    void SetHealth(int health);
    /// Flashes the fill in `pulseColor` for `pulseSeconds`; a pulse during a pulse starts it
    /// again.
    void Pulse();
    [[nodiscard]] bool pulsing() const { return pulseLeft > 0.0f; }

    void onFrame() override;

  private:
    float pulseLeft = 0.0f;
    Rgba restingColor{1, 1, 1, 1};
};

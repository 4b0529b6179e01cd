#pragma once
// A light that blinks on a fixed rhythm, but only comes on when the animal is close by as the
// lit phase begins.

#include "platform/World.hpp"

class Light2D;

class CreeperLight : public Script {
  public:
    static constexpr std::string_view kindName = "CreeperLight";
    static void describe(KindBuilder<CreeperLight>& k);

    /// Seconds of game time: the dark phase, then the lit one.
    float timeToLight = 0.0f;
    float timeTurnedOn = 0.0f;

  private:
    Handle<Light2D> lightScript;
    Handle<SceneObject> player;

  public:
    void onCreate() override;
    void onFirstFrame() override;

  private:
    /// Both are reached through this script's own delayed calls, each scheduling the other.
    void TurnOff();
    void TurnOn();
    [[nodiscard]] bool playerIsNear() const;
};

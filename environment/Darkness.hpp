#pragma once
// A sprite that turns dark and light again on a fixed rhythm.

#include "platform/World.hpp"

class SpriteRenderer;

class Darkness : public Script {
  public:
    static constexpr std::string_view kindName = "Darkness";
    static void describe(KindBuilder<Darkness>& k);

    /// Seconds of game time: the dark phase, then the lit one.
    float timeToLight = 0.0f;
    float timeTurnedOn = 0.0f;
    Rgba colorDark{0, 0, 0, 0};
    Rgba colorLight{0, 0, 0, 0};

  private:
    Handle<SpriteRenderer> sprite;

  public:
    void onCreate() override;
    void onFirstFrame() override;

  private:
    /// Both are reached through this script's own delayed calls, each scheduling the other.
    void TurnOff();
    void TurnOn();
    void tint(Rgba color);
};

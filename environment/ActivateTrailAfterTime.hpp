#pragma once
// Shows its object's trail only after a wait.

#include "platform/World.hpp"

class TrailRenderer;

class ActivateTrailAfterTime : public Script {
  public:
    static constexpr std::string_view kindName = "ActivateTrailAfterTime";
    static void describe(KindBuilder<ActivateTrailAfterTime>& k);

    /// Seconds of game time.
    float timeToWait = 0.0f;

  private:
    Handle<TrailRenderer> trail;

  public:
    void onCreate() override;
    void onFirstFrame() override;

  private:
    /// Reached through this script's own delayed call.
    void Activate();
};

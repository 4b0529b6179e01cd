#pragma once
// A decoration that glides steadily to a destination, its parent's trail hidden at the start,
// until it is told to go away: then it leaves its destination and shoots up out of sight.

#include "platform/World.hpp"

class TrailRenderer;

class TrailManager : public Script {
  public:
    static constexpr std::string_view kindName = "TrailManager";
    static void describe(KindBuilder<TrailManager>& k);

    Handle<SceneObject> destination;

  private:
    Handle<TrailRenderer> trail;

  public:
    /// World units per frame, not per second.
    float movementSpeed = 0.0f;

  private:
    bool goAway = false;

  public:
    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

    /// From the next frame on the decoration rises straight up, fast, instead of travelling:
    /// the menu's firefly darts off when Play is pressed, drawing its line up after it.
    void TrailGoAway();
    [[nodiscard]] bool isGoingAway() const { return goAway; }
};

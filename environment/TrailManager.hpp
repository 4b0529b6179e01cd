#pragma once
// A decoration that glides steadily to a destination, its parent's trail hidden at the start.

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

    /// Marks the decoration as leaving. Travel and trail do not change: the mark is kept for
    /// whatever the level's scripting reads from it.
    void TrailGoAway();
    [[nodiscard]] bool isGoingAway() const { return goAway; }
};

#pragma once
// The end of a level: an area that wakes up a while after the level starts and from then on
// starts the closing cutscene whenever the player stands in it.

#include "platform/World.hpp"

class BoxCollider;

class Ending : public Script {
  public:
    static constexpr std::string_view kindName = "Ending";
    static void describe(KindBuilder<Ending>& k);

    Handle<SceneObject> timeline;
    float timeToActivate = 0.0f;

  private:
    Handle<BoxCollider> col;

  public:
    void onCreate() override;
    void onFirstFrame() override;
    void onTriggerStay(Collider& other) override;

  private:
    /// Reached through this script's own delayed call.
    void activate();
};

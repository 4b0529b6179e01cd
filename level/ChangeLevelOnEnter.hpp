#pragma once
// A doorway: when the player walks into the area, the next level loads after a delay, with an
// optional cutscene or transition shown while it waits. Every entry asks for one more load.

#include <string>

#include "platform/World.hpp"

class ChangeLevelOnEnter : public Script {
  public:
    static constexpr std::string_view kindName = "ChangeLevelOnEnter";
    static void describe(KindBuilder<ChangeLevelOnEnter>& k);

    std::string levelName;
    float delay = 0.0f;
    Handle<SceneObject> timeline;

    void onTriggerEnter(Collider& other) override;

  private:
    /// Reached only through this script's own delayed call.
    void changeLevel();
};

#pragma once
// Holds the chief back for a while after the level starts, then lets it loose.

#include "platform/World.hpp"

class Chief;

class ActivateScriptsAfterTime : public Script {
  public:
    static constexpr std::string_view kindName = "ActivateScriptsAfterTime";
    static void describe(KindBuilder<ActivateScriptsAfterTime>& k);

    Handle<Chief> chief;
    float time = 0.0f;

    void onFirstFrame() override;

  private:
    // Reached by name through a delayed call.
    void Activate();
};

#pragma once
// Loosens the follow camera along x when its scene starts, so the view trails the player's runs
// instead of being locked to them.

#include "platform/World.hpp"

class FollowCamera;

class ChangeCamSettings : public Script {
  public:
    static constexpr std::string_view kindName = "ChangeCamSettings";
    static void describe(KindBuilder<ChangeCamSettings>& k);

    Handle<FollowCamera> cameraRig;

    void onFirstFrame() override;
};

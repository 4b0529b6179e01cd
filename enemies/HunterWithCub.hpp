#pragma once
// A hunter minding its cub: it stands by, paying no heed, until it first catches sight of the
// player; from then on it hunts and throws like any other.

#include "platform/World.hpp"

class HunterController;

class HunterWithCub : public Script {
  public:
    static constexpr std::string_view kindName = "HunterWithCub";
    static void describe(KindBuilder<HunterWithCub>& k);

    float sightDistance = 0.0f;
    Handle<SceneObject> sight1;
    LayerMask isPlayer;
    Handle<SceneObject> launchPoint;

  private:
    Handle<HunterController> controllerScript;

  public:
    void onCreate() override;
    void onFrame() override;
};

#pragma once
// A bush with a hunter hidden in it, who leaps out when the player comes close.

#include "platform/World.hpp"

class BushHidingHunter : public Script {
  public:
    static constexpr std::string_view kindName = "BushHidingHunter";
    static void describe(KindBuilder<BushHidingHunter>& k);

    float detectionRadius = 0.0f;
    Handle<SceneObject> hunter;
    LayerMask isPlayer;

    void onFrame() override;
};

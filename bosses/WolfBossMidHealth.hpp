#pragma once
// Shows a dialog while the wolf boss is down to its last two hit points.

#include "platform/World.hpp"

class EnemyHealth;

class WolfBossMidHealth : public Script {
  public:
    static constexpr std::string_view kindName = "WolfBossMidHealth";
    static void describe(KindBuilder<WolfBossMidHealth>& k);

    Handle<SceneObject> dialog;

  private:
    Handle<EnemyHealth> healthScript;

  public:
    void onCreate() override;
    void onFrame() override;
};

#pragma once
// Switches its own object off (a wall, a warning sign, a spawner) once every enemy of the list
// is gone.

#include <vector>

#include "platform/World.hpp"

class DisableOnEnemiesDead : public Script {
  public:
    static constexpr std::string_view kindName = "DisableOnEnemiesDead";
    static void describe(KindBuilder<DisableOnEnemiesDead>& k);

    std::vector<Handle<SceneObject>> everyEnemy;

  private:
    bool everyEnemyDead = false;

  public:
    void onFrame() override;
};

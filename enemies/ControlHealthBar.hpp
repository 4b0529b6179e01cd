#pragma once
// Shows one enemy's hit points on an interface bar.

#include "platform/World.hpp"

class EnemyHealth;
class HealthBar;

class ControlHealthBar : public Script {
  public:
    static constexpr std::string_view kindName = "ControlHealthBar";
    static void describe(KindBuilder<ControlHealthBar>& k);

    Handle<HealthBar> barScript;
    Handle<EnemyHealth> enemyHealth;

    void onFirstFrame() override;
    void onFrame() override;
};

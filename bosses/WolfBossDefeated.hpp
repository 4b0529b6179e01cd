#pragma once
// When the wolf boss dies: starts the closing cutscene, takes the controls away from the player
// and pins the player's body where it stands.

#include "platform/Notification.hpp"
#include "platform/World.hpp"

class EnemyHealth;
class PlayerController;

class WolfBossDefeated : public Script {
  public:
    static constexpr std::string_view kindName = "WolfBossDefeated";
    static void describe(KindBuilder<WolfBossDefeated>& k);

    Handle<SceneObject> Cinematic3;

  private:
    Handle<PlayerController> playerController;

  public:
    void onCreate() override;

    /// Removes the object carrying this script (called from the level data, e.g. a cutscene).
    void DestroyThis();

  private:
    void OnWolfDied(EnemyHealth* sender, const NoArgs& e);
};

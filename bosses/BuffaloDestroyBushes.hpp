#pragma once
// Flattens every bush the buffalo runs into, and kills a player hiding in a bush close by.

#include "platform/Template.hpp"
#include "platform/World.hpp"

class HideBush;
class PlayerHealth;

class BuffaloDestroyBushes : public Script {
  public:
    static constexpr std::string_view kindName = "BuffaloDestroyBushes";
    static void describe(KindBuilder<BuffaloDestroyBushes>& k);

  private:
    Handle<HideBush> hideBushScript;
    Handle<PlayerHealth> healthScript;
    Handle<SceneObject> player;
    TemplateRef bushDestroyed;

  public:
    void onCreate() override;
    void onTriggerEnter(Collider& other) override;

  private:
    void killHidingPlayerNearby();
};

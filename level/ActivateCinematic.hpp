#pragma once
// A fight gate: its boundary holds the player in while any enemy of the encounter is left, and
// once they are all gone the player walking into the area starts the cutscene, once.

#include <vector>

#include "platform/World.hpp"

class ActivateCinematic : public Script {
  public:
    static constexpr std::string_view kindName = "ActivateCinematic";
    static void describe(KindBuilder<ActivateCinematic>& k);

    Handle<SceneObject> timeline;
    Handle<SceneObject> boundarie;
    std::vector<Handle<SceneObject>> everyEnemy;

  private:
    bool timelineActivated = false;
    bool everyEnemyDead = false;

  public:
    void onCreate() override;
    void onFrame() override;
    void onTriggerStay(Collider& other) override;

    [[nodiscard]] bool isTimelineActivated() const { return timelineActivated; }
    [[nodiscard]] bool isEveryEnemyDead() const { return everyEnemyDead; }
};

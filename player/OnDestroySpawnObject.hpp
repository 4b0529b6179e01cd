#pragma once
// Leaves a short-lived effect where a berry was eaten.

#include "platform/EventList.hpp"
#include "platform/Template.hpp"
#include "platform/World.hpp"

class OnDestroySpawnObject : public Script {
  public:
    static constexpr std::string_view kindName = "OnDestroySpawnObject";
    static void describe(KindBuilder<OnDestroySpawnObject>& k);

  private:
    TemplateRef spawnable;
    EventList OnDead;

  public:
    void SpawnSomething();
};

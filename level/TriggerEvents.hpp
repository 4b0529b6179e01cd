#pragma once
// An area that runs one list when the player walks in and another when the player first walks
// out; after that first exit the area is spent and the script leaves its object.

#include "platform/EventList.hpp"
#include "platform/World.hpp"

class TriggerEvents : public Script {
  public:
    static constexpr std::string_view kindName = "TriggerEvents";
    static void describe(KindBuilder<TriggerEvents>& k);

  private:
    EventList OnEnter;
    EventList OnExit;

  public:
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

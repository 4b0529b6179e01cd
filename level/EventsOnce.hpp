#pragma once
// A list that runs once: the first call runs it and takes the script off its object. Calls in
// the same frame, before the removal lands, run it again.

#include "platform/EventList.hpp"
#include "platform/World.hpp"

class EventsOnce : public Script {
  public:
    static constexpr std::string_view kindName = "EventsOnce";
    static void describe(KindBuilder<EventsOnce>& k);

  private:
    EventList events;

  public:
    void Trigger();
};

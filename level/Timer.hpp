#pragma once
// Runs a list after a set wait, but only while the player can move; can repeat. Switching the
// timer off abandons the wait in progress; switching it on starts a fresh one.

#include "platform/EventList.hpp"
#include "platform/World.hpp"

namespace Tolvaren::Assets::Scripts::Utility {

class Timer : public Script {
  public:
    static constexpr std::string_view kindName = "Timer";
    static void describe(KindBuilder<Timer>& k);

  private:
    bool loop = false;
    EventList OnTimerFinished;
    float TimeToWait = 0.0f;

  public:
    void onEnable() override;
    void onDisable() override;

  private:
    TimedSequence TimerLoop();
    void finishWait();
};

}  // namespace Tolvaren::Assets::Scripts::Utility

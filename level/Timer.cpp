#include "level/Timer.hpp"

#include "platform/FieldCodec.hpp"
#include "player/PlayerMovement.hpp"

namespace Tolvaren::Assets::Scripts::Utility {

void Timer::describe(KindBuilder<Timer>& k) {
    k.field("loop", &Timer::loop)
        .field("OnTimerFinished", &Timer::OnTimerFinished)
        .field("TimeToWait", &Timer::TimeToWait);
}

void Timer::onEnable() {
    startSequence(TimerLoop());
}

void Timer::onDisable() {
    stopAllSequences();
}

// Each new wait starts in the frame the last one ended, so a skipped end does not shift the
// rhythm. A wait of 0 s (or less) still lasts until the next frame: a looping timer of 0 s fires
// at most once a frame instead of spinning.
TimedSequence Timer::TimerLoop() {
    do {
        co_await waitSeconds(TimeToWait);
        finishWait();
    } while (loop);
}

// A scene without a player movement script has nobody who "can move": the end passes unused,
// as it does while the player is held still.
void Timer::finishWait() {
    const PlayerMovement* movement = world().findScript<PlayerMovement>();
    if (movement != nullptr && movement->enabled() && !OnTimerFinished.empty())
        OnTimerFinished.invoke();
}

}  // namespace Tolvaren::Assets::Scripts::Utility

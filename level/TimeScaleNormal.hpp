#pragma once
// Puts the game back to normal speed when its scene starts, whatever the last scene left
// (a pause, the slow motion of a death).

#include "platform/World.hpp"

class TimeScaleNormal : public Script {
  public:
    static constexpr std::string_view kindName = "TimeScaleNormal";

    void onFirstFrame() override;
};

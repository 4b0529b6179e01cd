#pragma once
// Sets the game's speed when its scene starts (0 pauses; the authored value otherwise).

#include "platform/World.hpp"

class ChangeTimeScale : public Script {
  public:
    static constexpr std::string_view kindName = "ChangeTimeScale";
    static void describe(KindBuilder<ChangeTimeScale>& k);

    float timeScale = 0.0f;

    void onFirstFrame() override;
};

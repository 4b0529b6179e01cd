#pragma once
// Keeps its object alive across scene loads. No guard against copies: every load of a scene
// holding one adds another survivor.

#include "platform/World.hpp"

class DontDestroyOnload : public Script {
  public:
    static constexpr std::string_view kindName = "DontDestroyOnload";

    void onFirstFrame() override;
};

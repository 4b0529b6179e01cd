#pragma once
// Ends its object's life once the game is back in the main menu (a surviving object), or at
// once when it sits in the menu scene itself.

#include "platform/World.hpp"

class DestroyOnMenu : public Script {
  public:
    static constexpr std::string_view kindName = "DestroyOnMenu";

    void onFrame() override;
};

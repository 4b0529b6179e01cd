#pragma once
// Keeps its object under the pointer.

#include "platform/World.hpp"

class FollowCursor : public Script {
  public:
    static constexpr std::string_view kindName = "FollowCursor";

    void onFrame() override;
};

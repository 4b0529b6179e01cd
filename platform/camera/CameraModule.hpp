#pragma once
// Frame stage 8: follow camera rigs move after everything else has moved this frame.

#include "platform/FrameModule.hpp"

class CameraModule : public FrameModule {
  public:
    void late(World& world, float scaledDelta) override;
};

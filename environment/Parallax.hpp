#pragma once
// A background layer that follows a share of the camera's sideways travel, so it seems far away.

#include "platform/World.hpp"

class Parallax : public Script {
  public:
    static constexpr std::string_view kindName = "Parallax";
    static void describe(KindBuilder<Parallax>& k);

  private:
    float startPosX = 0.0f;

  public:
    Handle<SceneObject> cam;
    /// Share of the camera's x the layer follows: 0 stays put, 1 stands still on screen.
    float parallaxEffect = 0.0f;

    void onFirstFrame() override;
    void onFrame() override;
};

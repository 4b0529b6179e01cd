#pragma once
// A follow camera rig: moves its own object after a target, with a dead zone, an offset and a
// per-axis damping that scripts may change while the game runs.

#include "platform/Component.hpp"
#include "platform/Handle.hpp"
#include "platform/Types.hpp"

class SceneObject;

class FollowCamera : public Part {
  public:
    Handle<SceneObject> target;
    /// Seconds the rig lags behind the target per axis (a first-order lag: a target moving at
    /// constant speed is trailed by about this long). 0 follows exactly.
    Vec2 damping{0.0f, 0.0f};
    /// Width and height (world units) of the box around the rig in which the target may move
    /// without the rig following.
    Vec2 deadZone{0.0f, 0.0f};
    /// Added to the target's position to give the point the rig aims at (world units).
    Vec2 offset{0.0f, 0.0f};
    /// World x of the level's west and east ends (left, right). On a rig that carries the
    /// camera, the view's edges stay between them, whatever the screen's shape, so a wide phone
    /// never shows past the end of the level; a level narrower than the view is centred in it.
    /// Left >= right (the default) leaves the rig free.
    Vec2 bounds{0.0f, 0.0f};

    /// Moves the rig's object one frame of `scaledDelta` seconds towards its target; depth and
    /// a missing target leave it where it is. Called by the CameraModule.
    void follow(float scaledDelta);

  private:
    [[nodiscard]] float withinBounds(float x) const;
};

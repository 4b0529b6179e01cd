#pragma once
// The buffalo's charge: it waits in the dark until its sight ray meets the player, then runs
// past the player's place, turns and waits to see the player again.

#include "platform/World.hpp"

class Animator;

class BuffaloCharge : public Script {
  public:
    static constexpr std::string_view kindName = "BuffaloCharge";
    static void describe(KindBuilder<BuffaloCharge>& k);

    float startSightDistance = 0.0f;
    float normalSightDistance = 0.0f;
    LayerMask isPlayer;
    Handle<SceneObject> sightPoint;
    float stopDistance = 0.0f;
    float speed = 0.0f;
    float offset = 0.0f;

  private:
    Handle<SceneObject> player;
    bool startMoving = false;
    Vec2 lookingDirection{-1.0f, 0.0f};
    float directionOffset = 0.0f;
    Handle<Animator> anim;
    bool startedChasing = false;
    float sightDistance = 0.0f;

  public:
    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

    /// Faces the other way: mirrors the object and swaps the run's overshoot and the sight ray.
    void TurnAround();
    void setStartMoving(bool startMoving);

  private:
    bool isPlayerSeen(Vec2 direction);
    void runTowardsPoint(Vec2 target, float stopDistance, float speed);
    [[nodiscard]] bool mayStandStill() const;
};

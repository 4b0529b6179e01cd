#pragma once
// A scripted walk for a cutscene: once switched on, the player turns left and walks a set
// distance at a set pace, then stands where it arrived, with its own controls held off.

#include "platform/World.hpp"

class Animator;
class PlayerMovement;
class Rigidbody;

class MoveLeftCinematic : public Script {
  public:
    static constexpr std::string_view kindName = "MoveLeftCinematic";
    static void describe(KindBuilder<MoveLeftCinematic>& k);

    float distance = 0.0f;
    float speed = 0.0f;

  private:
    Handle<Animator> anim;
    Vec2 targetPos;
    Handle<PlayerMovement> movementScript;
    Handle<Rigidbody> rig;

  public:
    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

    [[nodiscard]] Vec2 target() const { return targetPos; }

  private:
    void walkTowardsTarget(Vec2 from);
    void setSpeedParameter(float value);
};

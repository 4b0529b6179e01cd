#pragma once
// The wolf boss's pursuit: waits until it sees the player, runs at it while it sees it, runs a
// little beyond it when it loses sight, and hands over to the patrol when it arrives unseeing.

#include "platform/World.hpp"

class Animator;
class WolfPatrol;

class WolfMovement : public Script {
  public:
    static constexpr std::string_view kindName = "WolfMovement";
    static void describe(KindBuilder<WolfMovement>& k);

    float chaseSpeed = 0.0f;
    float stopDistance = 0.0f;
    Handle<SceneObject> sightPoint;
    float sightDistance = 0.0f;
    float offset = 0.0f;
    LayerMask isPlayer;

  private:
    Handle<SceneObject> player;
    Vec2 lookingDirection{-1.0f, 0.0f};
    float directionOffset = 0.0f;
    Handle<Animator> anim;
    Handle<WolfPatrol> wolfPatrol;
    bool playerWasSeen = false;

  public:
    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

    /// The patrol hands the wolf back looking along `direction`, (-1, 0) or (1, 0).
    void Face(Vec2 direction);

    [[nodiscard]] Vec2 getLookingDirection() const { return lookingDirection; }
    [[nodiscard]] float getDirectionOffset() const { return directionOffset; }
    [[nodiscard]] bool hasSeenPlayer() const { return playerWasSeen; }

  private:
    [[nodiscard]] bool isPlayerSeen(Vec2 direction);
    void runTowardsPoint(Vec2 target, float stopDistance, float speed);
    void TurnAround();
    void setAttacking(bool attacking);
};

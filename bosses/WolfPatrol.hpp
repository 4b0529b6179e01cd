#pragma once
// The wolf boss's patrol: turns its back on where it lost the player and walks to and fro over
// a stretch around where the player was, until it sees the player and resumes the pursuit.

#include <array>

#include "platform/World.hpp"

class WolfMovement;

class WolfPatrol : public Script {
  public:
    static constexpr std::string_view kindName = "WolfPatrol";
    static void describe(KindBuilder<WolfPatrol>& k);

    Handle<SceneObject> sightPoint;
    float sightDistance = 0.0f;
    LayerMask isPlayer;
    float stopDistance = 0.0f;
    float speed = 0.0f;

  private:
    Handle<WolfMovement> wolfMovement;
    Vec2 lookingDirection{0.0f, 0.0f};
    Handle<SceneObject> player;
    std::array<Vec2, 2> patrolPoints{};
    int currentPatrolPoint = 0;

  public:
    void onCreate() override;
    void onEnable() override;
    void onFrame() override;

    [[nodiscard]] Vec2 getLookingDirection() const { return lookingDirection; }
    [[nodiscard]] const std::array<Vec2, 2>& getPatrolPoints() const { return patrolPoints; }
    [[nodiscard]] int getCurrentPatrolPoint() const { return currentPatrolPoint; }

  private:
    [[nodiscard]] bool isPlayerSeen(Vec2 direction);
    void MoveTowardsPoint(Vec2 target, float stopDistance, float speed, bool mayTurn);
    void TurnAround();
};

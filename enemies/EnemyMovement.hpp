#pragma once
// The plain hunter brain: walks between two patrol markers, and once it has seen the player runs
// after it, throws spears from middle distance and strikes up close, until the player hides
// out of its sight.

#include <array>
#include <vector>

#include "platform/World.hpp"

class Animator;
class HideBush;
class HunterShortAttack;

class EnemyMovement : public Script {
  public:
    static constexpr std::string_view kindName = "EnemyMovement";
    static void describe(KindBuilder<EnemyMovement>& k);

    float chaseSpeed = 0.0f;
    float patrolSpeed = 0.0f;
    float startWaitTime = 0.0f;
    float longAttackDistance = 0.0f;
    float shortAttackDistance = 0.0f;
    Handle<SceneObject> launchPoint;
    std::vector<Handle<SceneObject>> patrolPoints;
    Handle<SceneObject> sight;
    float sightDistance = 0.0f;
    LayerMask isPlayer;

  private:
    Handle<SceneObject> target;
    Handle<Animator> anim;
    Handle<HunterShortAttack> hunterShortAttack;
    Handle<HideBush> playerHideBush;
    float currentWaitTime = 0.0f;
    std::array<Vec2, 2> staticPatrolPoints{};
    bool isPatroling = false;
    int currentPatrolPoint = 0;
    bool playerWasSeen = false;

  public:
    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

    [[nodiscard]] bool isPlayerSeen() const;
    [[nodiscard]] bool chasing() const { return playerWasSeen; }
    [[nodiscard]] int patrolPointIndex() const { return currentPatrolPoint; }

  private:
    void capturePatrolPoints();
    void patrol();
    void chase();
};

#pragma once
// The stealth hunter brain: stands looking both ways, chases, throws and strikes when it sees
// the player, paces beside the bush the player hides in, and walks up to kill a player it
// catches hiding.

#include <array>

#include "platform/World.hpp"

class Animator;
class HunterShortAttack;

class HunterController : public Script {
  public:
    static constexpr std::string_view kindName = "HunterController";
    static void describe(KindBuilder<HunterController>& k);

    float longAttackDistance = 0.0f;
    /// Chase speed; pacing beside a hiding player walks at half of it.
    float chaseSpeed = 0.0f;
    /// Half of it is the distance from which the hunter kills a hiding player.
    float shortAttackDistance = 0.0f;
    float sightDistance = 0.0f;
    float startWaitTime = 0.0f;

  private:
    Handle<Animator> anim;
    Handle<HunterShortAttack> HunterShortAttackScript;
    Handle<SceneObject> GFX;

  public:
    Handle<SceneObject> launchPoint;
    Handle<SceneObject> sight1;

  private:
    Handle<SceneObject> player;

  public:
    LayerMask isPlayer;
    LayerMask isHidingCol;

  private:
    std::array<Vec2, 2> points{};
    int currentPoint = 0;
    float currentWaitTime = 0.0f;
    bool wasHiding = false;

  public:
    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

    [[nodiscard]] bool isPlayerSeen() const;
    [[nodiscard]] bool isPlayerSeenHiding() const;
    [[nodiscard]] bool searching() const { return wasHiding; }
    [[nodiscard]] Vec2 pacingPoint(int index) const {
        return points[static_cast<std::size_t>(index & 1)];
    }

  private:
    void Patrol();
    void Chase(bool onlyShort);
    void killHidingPlayer(float playerX);
    [[nodiscard]] bool playerIsFree() const;
    [[nodiscard]] bool playerIsHiding() const;
};

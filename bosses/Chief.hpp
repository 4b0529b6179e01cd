#pragma once
// The simpler chief: turns to the player (late when the player slips past to its right) and
// clubs the player away whenever the player comes within reach.

#include "platform/World.hpp"

class Animator;
class PlayerHealth;

class Chief : public Script {
  public:
    static constexpr std::string_view kindName = "Chief";
    static void describe(KindBuilder<Chief>& k);

    Handle<SceneObject> attackDetection;
    float radius = 0.0f;
    LayerMask isPlayer;

  private:
    Handle<Animator> anim;
    Handle<SceneObject> player;
    Handle<PlayerHealth> playerHealth;

  public:
    int damage = 0;
    int launchForceX = 0;
    Vec2 launchForce;
    float turnAroundDelay = 0.0f;

  private:
    bool turned = false;

  public:
    void onCreate() override;
    void onFrame() override;

  private:
    void turnLeft();
    // Reached by name through a delayed call.
    void turnRight();
    [[nodiscard]] bool inAttackRadius() const;
    void Attack();
};

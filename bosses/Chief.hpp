#pragma once
// The simpler chief: turns to the player (late when the player slips past to its right) and
// clubs the player away whenever the player comes within reach, at most once every `attackRate`.

#include <limits>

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
    /// Seconds from one strike to the next while the player stays within reach; 0 strikes on
    /// every frame. The strike's launch does not move the animal, so without it a player caught
    /// in the circle loses its health in under a second.
    float attackRate = 0.0f;

  private:
    bool turned = false;
    // Game time since the last strike; the first strike comes at once.
    float sinceStrike = std::numeric_limits<float>::infinity();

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

#pragma once
// The animal's bite: bites an enemy's back within reach when asked (bite control or "B" key),
// hurts it, interrupts what the enemy was doing and pauses the animal while the bite plays.

#include <optional>

#include "platform/EventList.hpp"
#include "platform/Template.hpp"
#include "platform/World.hpp"

class Animator;
class PlayerMovement;
class Rigidbody;
struct PhysicsHit;

class Attack : public Script {
  public:
    static constexpr std::string_view kindName = "Attack";
    static void describe(KindBuilder<Attack>& k);

    float rayLength = 0.0f;
    LayerMask isEnemy;
    TemplateRef BloodEffect;

  private:
    Handle<PlayerMovement> playerMovement;
    Handle<Animator> anim;
    Handle<Rigidbody> rig;
    Handle<SceneObject> mouth;
    bool bite = false;
    float waitTimeBetweenAtacks = 1.3f;
    float rayWidth = 0.1f;
    EventList onBite;

  public:
    void onCreate() override;
    void onFrame() override;
    void onPhysicsStep() override;

    /// Asks for a bite; the argument is ignored (every call asks). The request waits until the
    /// probe meets an enemy's back with the animal grounded and free to move.
    void SetBite(bool val);
    [[nodiscard]] bool isBitePending() const { return bite; }

  private:
    [[nodiscard]] std::optional<PhysicsHit> probe() const;
    void killEnemy(const PhysicsHit& hit);
    TimedSequence AttackAnimation();
    void spawnBlood();
};

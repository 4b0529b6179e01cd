#pragma once
// Hides the animal in a bush within reach on the hide input, and brings it out again.

#include "platform/EventList.hpp"
#include "platform/World.hpp"

class Animator;
class Attack;
class BoxCollider;
class CircleCollider;
class PlayerMovement;
class Rigidbody;
class SpriteRenderer;

class HideBush : public Script {
  public:
    static constexpr std::string_view kindName = "HideBush";
    static void describe(KindBuilder<HideBush>& k);

    LayerMask isBush;
    float detectionRadius = 0.0f;
    Handle<BoxCollider> lastCollider;
    float timeToDisableLastCollider = 0.0f;
    /// Multiplies the animal's picture while it hides: leaf-green and see-through, so a hidden
    /// animal reads as one inside the bush, not one standing beside it.
    Rgba hiddenColor{0.45f, 0.7f, 0.4f, 0.6f};

  private:
    Handle<SpriteRenderer> spriteRenderer;
    Handle<PlayerMovement> playerMovement;
    Handle<Animator> anim;
    Handle<Rigidbody> rig;
    Handle<BoxCollider> boxCol;
    Handle<CircleCollider> circleCol;
    Handle<Script> playerAttack;
    EventList OnHide;
    bool hiding = false;

  public:
    void onCreate() override;
    void onFrame() override;

    /// The hide input: toggles hiding when a bush is in reach, else does nothing.
    void Hiding();
    void Hide();
    void StopHiding();
    [[nodiscard]] bool isHiding() const { return hiding; }

  private:
    TimedSequence disableLastCollider();
    void setBiteAndMovement(bool enabled);
};

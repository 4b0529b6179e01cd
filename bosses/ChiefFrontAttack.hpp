#pragma once
// The chief's strike at a player in front of it: harmless while the club is raised, deadly
// from the middle of the swing to its end.

#include "platform/World.hpp"

class Animator;
class PlayerHealth;

class ChiefFrontAttack : public Script {
  public:
    static constexpr std::string_view kindName = "ChiefFrontAttack";
    static void describe(KindBuilder<ChiefFrontAttack>& k);

    float AttackDuration = 0.0f;

  private:
    bool playerKilled = false;
    bool canKill = false;

  public:
    float DetectionRadius = 0.0f;
    LayerMask PlayerLayer;
    Handle<SceneObject> detectFront;
    Handle<SceneObject> detectMiddle;

  private:
    Handle<PlayerHealth> playerHealth;
    Handle<Animator> anim;

  public:
    void onCreate() override;
    void onEnable() override;
    void onPhysicsStep() override;

    /// Handed over by the chief's controller at creation.
    void SetPlayerHealth(PlayerHealth* script);

  private:
    // Reached by name through delayed calls.
    void activateCanKill();
    void DisableScript();

    [[nodiscard]] bool playerIn(const Handle<SceneObject>& centre) const;
};

#pragma once
// Holds the player's scripts off at the start of a level and releases them after a wait;
// switches them off as a group at a death.

#include <string>
#include <vector>

#include "platform/World.hpp"

class Animator;
class OpenDrums;
class TrailRenderer;

class PlayerController : public Script {
  public:
    static constexpr std::string_view kindName = "PlayerController";
    static void describe(KindBuilder<PlayerController>& k);

    float timeBeforeStarting = 0.0f;
    float normalTimeTrail = 0.0f;
    std::vector<Handle<Script>> scripts;
    Handle<TrailRenderer> trailRend;
    std::string currentLevel;

  private:
    Handle<OpenDrums> drumsScript;
    Handle<Animator> anim;

  public:
    void onCreate() override;
    void onFirstFrame() override;

    void DisableScripts();
    /// Reached through this script's own delayed call.
    void EnableScripts();

  private:
    void setTrailTime(float seconds);
};

#pragma once
// The background music: one song carried from scene to scene, the "Level 4" song, muffled while
// the animal dies and started again once the level is back. Tag the object "Manager 1" or
// "Manager 2" for music that belongs to its own scene only.

#include <optional>

#include "platform/World.hpp"
#include "platform/level/AssetPath.hpp"

class AudioLowPassFilter;
class AudioSource;
class PlayerHealth;

class MusicManager : public Script {
  public:
    static constexpr std::string_view kindName = "MusicManager";
    static void describe(KindBuilder<MusicManager>& k);

    AssetPath gatewayToTheTruth;

  private:
    Handle<AudioSource> audioSource;
    Handle<AudioLowPassFilter> audioEffect;
    Handle<PlayerHealth> healthScript;
    // The scene-change handler, removed with the manager's object.
    std::optional<Notification<World, SceneChange>::Token> sceneChangeToken;

  public:
    void onCreate() override;
    void onFirstFrame() override;
    void onDisable() override;
    void onFrame() override;

    void OnSceneChanged(const SceneChange& change);
    void OnPlayerDied(PlayerHealth* sender, const NoArgs& args);

    // Reached by name through its own delayed call.
    void restartSongAfterTime();

  private:
    /// Tagged "Manager 1" or "Manager 2": lives and dies with its scene, ignores deaths.
    [[nodiscard]] bool belongsToItsScene() const;
    void connectToPlayer();
    void playLevel4Song();
};

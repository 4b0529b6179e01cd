#pragma once
// The short sounds an object makes (a jump, a hurt, a charge, a howl), each played by name from
// its animation events or the level's event lists, on the object's own audio source.

#include <string>
#include <vector>

#include "platform/World.hpp"
#include "platform/level/AssetPath.hpp"

class AudioSource;

class SoundEffects : public Script {
  public:
    static constexpr std::string_view kindName = "SoundEffects";
    static void describe(KindBuilder<SoundEffects>& k);

    /// The object's sounds; a sound is named by its file name without the extension.
    std::vector<AssetPath> clips;

  private:
    Handle<AudioSource> source;

  public:
    void onCreate() override;

    /// Plays the clip named `sound` from its start; an unknown name is logged and skipped.
    void PlaySound(std::string sound);
};

#pragma once
// The sound on/off button. The choice is the game's master volume, so it holds for the rest of
// the run and every scene's button starts out showing it.

#include "platform/World.hpp"
#include "platform/level/AssetPath.hpp"

class UiImage;

class Mute : public Script {
  public:
    static constexpr std::string_view kindName = "Mute";
    static void describe(KindBuilder<Mute>& k);

    Handle<UiImage> image;
    Handle<UiImage> background;
    AssetPath mute;
    AssetPath unmute;
    Rgba red{0, 0, 0, 0};
    Rgba grey{0, 0, 0, 0};

  private:
    bool isMuted = false;

  public:
    void onFirstFrame() override;

    /// The button: sound off when it is on, on when it is off.
    void Change();
    [[nodiscard]] bool getIsMuted() const { return isMuted; }

  private:
    void OnMute();
    void UnMute();
    void show(const AssetPath& icon, Rgba backgroundColor);
    void setMasterVolume(float volume);
};

#pragma once
// The settings panel: music and effects volume, the touch controls' size and opacity, and the
// side they sit on. Its buttons raise and lower one setting a step at a time; what it sets holds
// for the rest of the run, in every scene, and is stored nowhere (a page keeps it in its address).

#include <string>

#include "platform/World.hpp"

class UiText;

class SettingsPanel : public Script {
  public:
    static constexpr std::string_view kindName = "SettingsPanel";
    static void describe(KindBuilder<SettingsPanel>& k);

    /// Where each setting's value shows; any may be missing.
    Handle<UiText> musicText;
    Handle<UiText> effectsText;
    Handle<UiText> sizeText;
    Handle<UiText> opacityText;
    Handle<UiText> handText;

    void onEnable() override;

    /// One step up or down of "music", "effects", "size" or "opacity"; another name is logged
    /// and changes nothing.
    void Raise(std::string setting);
    void Lower(std::string setting);
    /// The stick to the other side, the buttons' column to the one it left.
    void SwapHands();

  private:
    void step(const std::string& setting, int direction);
    void show();
};

/*
 * Steps the sound and control settings up or down and writes their current values as text. The
 * panel keeps no values of its own: `step` and `SwapHands` read from the audio and layout modules,
 * set the new value there, and end in `show`, which reads the modules again. A module the world
 * lacks is passed over, and its texts stay as they were.
 */
#include "audio_ui/SettingsPanel.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"
#include "platform/Log.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/ui/UiLayout.hpp"
#include "platform/ui/Widgets.hpp"

namespace {
// Steps in percent: ten to a volume's range, four sizes (75, 100, 125, 150) and five opacities
// (20 to 100), few enough to find one again by thumb.
constexpr int kVolumeStep = 10;
constexpr int kSizeStep = 25;
constexpr int kOpacityStep = 20;

int percent(float share) {
    // Rounds rather than truncates, so a share stored just under 0.7 still reads as 70.
    return static_cast<int>(std::lround(share * 100.0f));
}

/// `share` moved by `direction` steps of `stepPercent`, on the steps' grid.
float stepped(float share, int direction, int stepPercent) {
    // Snaps to the nearest step before moving, so a value off the grid joins it: 0.33 in steps of
    // 10 is 3 steps, and goes up to 0.4 or down to 0.2. Working in whole percents keeps float
    // error from building up over repeated presses.
    const int steps = static_cast<int>(
        std::lround(static_cast<float>(percent(share)) / static_cast<float>(stepPercent)));
    return static_cast<float>((steps + direction) * stepPercent) / 100.0f;
}

void setText(const Handle<UiText>& text, const std::string& value) {
    if (UiText* t = text.get()) t->text = value;
}
}  // namespace

void SettingsPanel::describe(KindBuilder<SettingsPanel>& k) {
    k.field("musicText", &SettingsPanel::musicText)
        .field("effectsText", &SettingsPanel::effectsText)
        .field("sizeText", &SettingsPanel::sizeText)
        .field("opacityText", &SettingsPanel::opacityText)
        .field("handText", &SettingsPanel::handText)
        .method("Raise", &SettingsPanel::Raise)
        .method("Lower", &SettingsPanel::Lower)
        .method("SwapHands", &SettingsPanel::SwapHands);
}

void SettingsPanel::onEnable() {
    // The values may have changed while the panel was off, so the texts are refreshed each time it
    // comes on.
    show();
}

void SettingsPanel::Raise(std::string setting) {
    step(setting, 1);
}

void SettingsPanel::Lower(std::string setting) {
    step(setting, -1);
}

void SettingsPanel::SwapHands() {
    if (UiLayout* layout = world().module<UiLayout>()) layout->setLeftHanded(!layout->leftHanded());
    show();
}

void SettingsPanel::step(const std::string& setting, int direction) {
    Audio* audio = world().module<Audio>();
    UiLayout* layout = world().module<UiLayout>();
    const auto volume = [&](SoundGroup group) {
        if (audio != nullptr)
            audio->setGroupVolume(group,
                                  stepped(audio->groupVolume(group), direction, kVolumeStep));
    };
    if (setting == "music")
        volume(SoundGroup::Music);
    else if (setting == "effects")
        volume(SoundGroup::Effects);
    else if (setting != "size" && setting != "opacity")
        devLog("SettingsPanel: no setting \"" + setting + "\"");
    else if (layout != nullptr && setting == "size")
        layout->setControlScale(stepped(layout->controlScale(), direction, kSizeStep));
    else if (layout != nullptr)
        layout->setControlOpacity(stepped(layout->controlOpacity(), direction, kOpacityStep));
    // Shows what the modules now hold, not what was asked of them.
    show();
}

void SettingsPanel::show() {
    if (const Audio* audio = world().module<Audio>()) {
        setText(musicText, std::to_string(percent(audio->groupVolume(SoundGroup::Music))) + " %");
        setText(effectsText,
                std::to_string(percent(audio->groupVolume(SoundGroup::Effects))) + " %");
    }
    if (const UiLayout* layout = world().module<UiLayout>()) {
        setText(sizeText, std::to_string(percent(layout->controlScale())) + " %");
        setText(opacityText, std::to_string(percent(layout->controlOpacity())) + " %");
        setText(handText, layout->leftHanded() ? "Left" : "Right");
    }
}

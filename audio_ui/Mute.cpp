/*
 * Flips the master volume between 0 and 1 and redraws the button to match. The first frame reads
 * the volume back; from then on a click goes by the private flag, and both routes end in the same
 * two methods, which set picture, volume and flag together.
 */
#include "audio_ui/Mute.hpp"

#include "platform/Engine.hpp"
#include "platform/audio/Audio.hpp"

namespace {
// The game only ever writes these two master volumes.
constexpr float kSilent = 0.0f;
constexpr float kFull = 1.0f;
}  // namespace

void Mute::describe(KindBuilder<Mute>& k) {
    k.field("image", &Mute::image)
        .field("background", &Mute::background)
        .field("mute", &Mute::mute)
        .field("unmute", &Mute::unmute)
        .field("red", &Mute::red)
        .field("grey", &Mute::grey)
        .method("Change", &Mute::Change);
}

void Mute::onFirstFrame() {
    // Any volume but exactly 0 counts as sound on (and becomes 1).
    const Audio* audio = world().module<Audio>();
    // Without an audio module the button starts out showing sound on.
    if (audio != nullptr && audio->masterVolume() == kSilent)
        OnMute();
    else
        UnMute();
}

void Mute::Change() {
    if (isMuted)
        UnMute();
    else
        OnMute();
}

void Mute::OnMute() {
    show(mute, red);
    setMasterVolume(kSilent);
    isMuted = true;
}

void Mute::UnMute() {
    show(unmute, grey);
    setMasterVolume(kFull);
    isMuted = false;
}

void Mute::show(const AssetPath& icon, Rgba backgroundColor) {
    // Each image is looked up on its own, so a button with only one of them still shows that half.
    if (UiImage* picture = image.get()) picture->picture = icon.path;
    if (UiImage* back = background.get()) back->color = backgroundColor;
}

void Mute::setMasterVolume(float volume) {
    if (Audio* audio = world().module<Audio>()) audio->setMasterVolume(volume);
}

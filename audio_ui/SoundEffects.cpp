/*
 * Picks a clip by its file stem and plays it on the audio source looked up once at creation.
 */
#include "audio_ui/SoundEffects.hpp"

#include <filesystem>

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"
#include "platform/Log.hpp"
#include "platform/audio/AudioSource.hpp"

void SoundEffects::describe(KindBuilder<SoundEffects>& k) {
    k.field("clips", &SoundEffects::clips).method("PlaySound", &SoundEffects::PlaySound);
}

void SoundEffects::onCreate() {
    source = object().getPart<AudioSource>();
}

void SoundEffects::PlaySound(std::string sound) {
    AudioSource* speaker = source.get();
    if (speaker == nullptr) return;  // an object without a source is silent
    for (const AssetPath& clip : clips) {
        // "sounds/jump.wav" has the stem "jump". The match is case-sensitive, and of two clips
        // with the same stem the earlier in the list plays.
        if (std::filesystem::path(clip.path).stem() != sound) continue;
        speaker->setClip(clip.path);
        speaker->play();
        return;
    }
    devLog("SoundEffects on " + object().name() + ": no sound named '" + sound + "'");
}

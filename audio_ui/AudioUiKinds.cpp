/*
 * Calls `kindOf` once for each of the seven script types and keeps no result, so a type added to
 * this folder needs its own line here.
 */
#include "audio_ui/AudioUiKinds.hpp"

#include "audio_ui/ButtonHighlight.hpp"
#include "audio_ui/DialogSystem.hpp"
#include "audio_ui/MusicManager.hpp"
#include "audio_ui/Mute.hpp"
#include "audio_ui/PauseMenu.hpp"
#include "audio_ui/SettingsPanel.hpp"
#include "audio_ui/SoundEffects.hpp"
#include "platform/Reflection.hpp"

void registerAudioUiKinds() {
    kindOf<MusicManager>();
    kindOf<Mute>();
    kindOf<PauseMenu>();
    kindOf<DialogSystem>();
    kindOf<SoundEffects>();
    kindOf<ButtonHighlight>();
    kindOf<SettingsPanel>();
}

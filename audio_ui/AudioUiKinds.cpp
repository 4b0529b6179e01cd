#include "audio_ui/AudioUiKinds.hpp"

#include "platform/Reflection.hpp"

void registerAudioUiKinds() {
    // Each music and interface kind is added here as it is written: kindOf<Kind>();
}

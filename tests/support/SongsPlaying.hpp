#pragma once
// How many songs play at once: the music managers' sources that are playing.

#include "audio_ui/MusicManager.hpp"
#include "platform/World.hpp"
#include "platform/audio/AudioSource.hpp"

namespace support {
inline int songsPlaying(World& world) {
    int count = 0;
    for (const SceneObject* o : world.allObjects()) {
        const auto* source = o->getPart<AudioSource>();
        if (o->getScript<MusicManager>() != nullptr && source != nullptr && source->isPlaying())
            ++count;
    }
    return count;
}
}  // namespace support

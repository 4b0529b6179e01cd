#pragma once
// How many songs play at once: the playing sources that loop. Songs loop (the music managers',
// the ending's); effects play once.

#include "platform/World.hpp"
#include "platform/audio/AudioSource.hpp"

namespace support {
inline int songsPlaying(World& world) {
    int count = 0;
    for (const SceneObject* o : world.allObjects()) {
        const auto* source = o->getPart<AudioSource>();
        if (source != nullptr && source->loop && source->isPlaying()) ++count;
    }
    return count;
}
}  // namespace support

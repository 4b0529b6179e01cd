// The voices the music and the effects are made of. Each returns one note, starting at its
// attack, with its natural tail included.
#pragma once

#include "Synth.hpp"

namespace soundgen {

Buffer pluck(float hz, float seconds, float brightness, uint32_t seed);  ///< plucked string
Buffer bell(float hz, float seconds);                                    ///< kalimba-like
Buffer pad(float hz, float seconds, float cutoffHz);                     ///< soft chord layer
Buffer bass(float hz, float seconds);
Buffer flute(float hz, float seconds, float vibratoDepth, uint32_t seed);
Buffer kick(float punch);
Buffer handDrum(float hz, uint32_t seed);
Buffer shaker(float seconds, uint32_t seed);

/// A tone sweeping from `fromHz` to `toHz` through a band of noise and a waveform mix: the
/// building block of the creature voices.
Buffer glide(float fromHz, float toHz, float seconds, float noiseMix, float harmonics,
             uint32_t seed);

}  // namespace soundgen

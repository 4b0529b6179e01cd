// Small synthesis kit: mono float buffers at one sample rate, voices rendered note by note and
// mixed in. Everything is deterministic: noise comes from seeded generators.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace soundgen {

/// Samples a second. 22050 Hz keeps the files small; nothing we make needs more than 10 kHz.
inline constexpr int kRate = 22050;
using Buffer = std::vector<float>;

inline size_t samples(float seconds) {
    return size_t(seconds * float(kRate));
}
float midiToHz(float note);

class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed * 747796405u + 2891336453u) {}
    float next();  ///< white noise in [-1, 1)

  private:
    uint32_t state_;
};

/// Chamberlin state-variable filter: one resonant low / band / high pass per voice.
class Filter {
  public:
    float low(float in, float cutoffHz, float resonance = 0.7f);
    float high(float in, float cutoffHz, float resonance = 0.7f);
    float band(float in, float cutoffHz, float resonance = 0.7f);

  private:
    void step(float in, float cutoffHz, float resonance);
    float low_ = 0, band_ = 0, high_ = 0;
};

/// Attack, exponential decay: `decay` seconds to fall by about 60 dB.
float percussive(float t, float attack, float decay);
/// Attack, sustain level, release after `length` seconds.
float sustained(float t, float length, float attack, float release, float level = 1);

void mixInto(Buffer& dst, const Buffer& src, size_t at, float gain);
/// A short Schroeder reverb; the tail past the input's end wraps to the start when `loop`.
Buffer reverb(const Buffer& in, float wet, float roomSeconds, bool loop);
/// Removes DC, then scales the loudest sample to `peak` (below 1, so nothing clips).
void master(Buffer& buffer, float peak);

/// Encodes as Ogg Vorbis at `quality` (-0.1 .. 1; 0 is about 30 kbit/s at our rate).
void writeOgg(const std::filesystem::path& path, const Buffer& buffer, float quality);

}  // namespace soundgen

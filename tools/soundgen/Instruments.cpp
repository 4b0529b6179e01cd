/*
 * Builds each voice sample by sample: an oscillator or noise source, often passed through a
 * filter, is multiplied by an envelope from the synth layer. Voices with a release allocate it on
 * top of the requested duration, so the buffer can outlast `seconds`. Phases are counted in
 * cycles, and where pitch moves they are accumulated per sample. Noise is seeded by the caller, so
 * equal arguments repeat the same note.
 */
#include "Instruments.hpp"

#include <cmath>
#include <numbers>

namespace soundgen {
namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// Takes phase in cycles and keeps only its fraction, giving a ramp from -1 up to just below 1.
float saw(float phase) {
    return 2.0f * (phase - std::floor(phase)) - 1.0f;
}

}  // namespace

Buffer pluck(float hz, float seconds, float brightness, uint32_t seed) {
    // Karplus-Strong: a noise burst circulating in a delay line one period long, averaged.
    Noise noise(seed);
    // The line length sets the pitch, rounded down to whole samples. The minimum of two keeps the
    // averaged neighbours distinct even for a very high `hz`.
    std::vector<float> line(std::max<size_t>(2, size_t(float(kRate) / hz)));
    Filter shape;
    for (float& s : line) s = shape.low(noise.next(), 800 + 5000 * brightness);
    Buffer out(samples(seconds));
    for (size_t i = 0, k = 0; i < out.size(); ++i) {
        const size_t next = (k + 1) % line.size();
        out[i] = line[k];
        // The two weights add up to 0.997, so each trip round the line loses a little level, and
        // averaging neighbours removes high frequencies fastest.
        line[k] = 0.4985f * (line[k] + line[next]);
        k = next;
    }
    return out;
}

Buffer bell(float hz, float seconds) {
    Buffer out(samples(seconds));
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / kRate;
        // The overtone at 5.4 times the pitch is inharmonic and dies in a fifth of the time,
        // leaving a nearly pure tone after the strike.
        out[i] = std::sin(kTau * hz * t) * percussive(t, 0.002f, seconds) +
                 0.35f * std::sin(kTau * hz * 5.4f * t) * percussive(t, 0.001f, seconds * 0.2f);
    }
    return out;
}

Buffer pad(float hz, float seconds, float cutoffHz) {
    const float release = 1.2f;
    Buffer out(samples(seconds + release));
    Filter filter;
    // Slight mistuning makes the saws beat against each other: at 440 Hz they sound at 437.8, 440
    // and 442.6 Hz.
    const float detune[] = {0.995f, 1.0f, 1.006f};
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / kRate;
        float s = 0;
        for (float d : detune) s += saw(hz * d * t + d);
        out[i] = filter.low(s / 3, cutoffHz) * sustained(t, seconds, 0.6f, release);
    }
    return out;
}

Buffer bass(float hz, float seconds) {
    Buffer out(samples(seconds + 0.1f));
    Filter filter;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / kRate;
        const float s = std::sin(kTau * hz * t) + 0.3f * saw(hz * t);
        // A zero attack makes `percussive` start at 1, so this factor accents the onset and
        // settles towards 0.7 over about 0.3 s.
        out[i] = filter.low(s, 900) * sustained(t, seconds, 0.01f, 0.1f) *
                 (0.7f + 0.3f * percussive(t, 0, 0.3f));
    }
    return out;
}

Buffer flute(float hz, float seconds, float vibratoDepth, uint32_t seed) {
    const float release = 0.25f;
    Buffer out(samples(seconds + release));
    Noise breath(seed);
    Filter air;
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / kRate;
        // Vibrato fades in after the attack, as a player's does.
        const float vibrato = 1 + vibratoDepth * std::min(1.0f, t * 2) * std::sin(kTau * 5.2f * t);
        phase += hz * vibrato / kRate;
        const float tone = std::sin(kTau * phase) + 0.15f * std::sin(2 * kTau * phase);
        out[i] = (tone + 0.12f * air.band(breath.next(), hz * 2, 2)) *
                 sustained(t, seconds, 0.06f, release);
    }
    return out;
}

Buffer kick(float punch) {
    Buffer out(samples(0.45f));
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / kRate;
        // The pitch drops quickly to 45 Hz. With a punch of 0.5 it starts at 100 Hz and is under
        // 48 Hz after 0.1 s.
        phase += (45 + 110 * punch * std::exp(-t * 30)) / kRate;
        out[i] = std::sin(kTau * phase) * percussive(t, 0.001f, 0.4f);
    }
    return out;
}

Buffer handDrum(float hz, uint32_t seed) {
    Buffer out(samples(0.5f));
    Noise noise(seed);
    Filter slap;
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / kRate;
        phase += hz * (1 + 0.5f * std::exp(-t * 40)) / kRate;
        out[i] = std::sin(kTau * phase) * percussive(t, 0.001f, 0.35f) +
                 0.5f * slap.band(noise.next(), hz * 6, 1) * percussive(t, 0.0005f, 0.04f);
    }
    return out;
}

Buffer shaker(float seconds, uint32_t seed) {
    Buffer out(samples(seconds));
    Noise noise(seed);
    Filter filter;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / kRate;
        out[i] = filter.high(noise.next(), 6000) * percussive(t, 0.004f, seconds);
    }
    return out;
}

Buffer glide(float fromHz, float toHz, float seconds, float noiseMix, float harmonics,
             uint32_t seed) {
    Buffer out(samples(seconds));
    Noise noise(seed);
    Filter body;
    float phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / kRate, u = t / seconds;
        // Moves by equal ratios, not equal steps, so the sweep sounds even: halfway from 360 to
        // 640 Hz is 480 Hz. Both ends must be above zero. No envelope is applied here; callers
        // shape the result.
        const float hz = fromHz * std::pow(toHz / fromHz, u);
        phase += hz / kRate;
        const float tone = std::sin(kTau * phase) + harmonics * saw(phase);
        out[i] = tone * (1 - noiseMix) + noiseMix * body.band(noise.next(), hz * 2, 1.5f);
    }
    return out;
}

}  // namespace soundgen

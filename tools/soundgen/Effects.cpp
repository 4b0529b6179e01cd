// The short effects, one recipe each.
#include "Effects.hpp"

#include <cmath>
#include <numbers>

#include "Instruments.hpp"

namespace soundgen {
namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
// Effects peak at -1.4 dBFS: loud enough to cut through the music, never clipping.
constexpr float kEffectPeak = 0.85f;
// Vorbis quality 0.4 (oggenc's -q 4): a sixth of the PCM it replaces, and still clean on the
// clicks and bells that the music's lower setting would smear.
constexpr float kEffectQuality = 0.4f;

/// Fills `seconds` of sound from a per-sample function of time.
template <typename F>
Buffer render(float seconds, F sample) {
    Buffer out(samples(seconds));
    // Calls `sample` once per sample, in rising time. Recipes rely on that order where their
    // lambdas carry filter, noise or phase state between calls.
    for (size_t i = 0; i < out.size(); ++i) out[i] = sample(float(i) / kRate);
    return out;
}

Buffer bite() {
    Noise noise(1);
    Filter snap, thump;
    return render(0.28f, [&](float t) {
        // Two clicks of teeth meeting, 60 ms apart, over a dull thud of the jaw.
        const float clicks =
            percussive(t, 0.001f, 0.03f) + 0.8f * percussive(t - 0.06f, 0.001f, 0.05f);
        // `percussive` returns 0 for negative time, so the shift by 0.06 keeps the thud silent
        // until the second click.
        return snap.band(noise.next(), 2600, 1.5f) * clicks * 1.6f +
               thump.low(noise.next(), 300) * percussive(t - 0.06f, 0.002f, 0.12f) * 2;
    });
}

Buffer hurt() {
    Buffer yelp = glide(950, 480, 0.3f, 0.15f, 0.4f, 2);
    for (size_t i = 0; i < yelp.size(); ++i) {
        const float t = float(i) / kRate;
        // The envelope holds to 0.18 s and releases over 0.12 s, reaching zero as the 0.3 s glide
        // ends. The 28 Hz factor flutters the level between 0.7 and 1.3.
        yelp[i] *= sustained(t, 0.18f, 0.01f, 0.12f) * (1 + 0.3f * std::sin(kTau * 28 * t));
    }
    return yelp;
}

Buffer spearThrow() {
    Noise noise(3);
    Filter air;
    return render(0.45f, [&](float t) {
        // Half a sine carries the band centre from 600 Hz to 2600 Hz and back. The same curve sets
        // the loudness, so pitch and level peak together at 0.225 s.
        const float sweep = 600 + 2000 * std::sin(std::numbers::pi_v<float> * t / 0.45f);
        return air.band(noise.next(), sweep, 3) * std::sin(std::numbers::pi_v<float> * t / 0.45f);
    });
}

Buffer spearHit() {
    Buffer out = handDrum(110, 4);
    Noise noise(5);
    Filter wood;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / kRate;
        out[i] += wood.band(noise.next(), 1800, 4) * percussive(t, 0.0005f, 0.06f) * 2;
    }
    // The drum's body decays over 0.35 s, so it is about 60 dB down where this cuts its 0.5 s
    // buffer.
    out.resize(samples(0.35f));
    return out;
}

Buffer drum() {
    Buffer out = handDrum(78, 6);
    mixInto(out, kick(0.5f), 0, 0.6f);
    // Without looping, the reverb appends twice the room time: 1.6 s after the 0.5 s of drum.
    return reverb(out, 0.35f, 0.8f, false);
}

Buffer berry() {
    Buffer out = render(0.06f, [](float t) {
        // Frequency is the slope of the phase, so the inner t counts double: the chirp ends at 600
        // + 2 * 4000 * 0.06 = 1080 Hz, not 840.
        return std::sin(kTau * (600 + 4000 * t) * t) * percussive(t, 0.001f, 0.05f);
    });
    mixInto(out, bell(midiToHz(88), 0.3f), samples(0.03f), 0.5f);
    // `mixInto` grows the buffer as needed, so the effect lasts until this bell ends, at 0.1 +
    // 0.35 = 0.45 s.
    mixInto(out, bell(midiToHz(95), 0.35f), samples(0.1f), 0.5f);
    return out;
}

Buffer jump() {
    return render(0.16f, [](float t) {
        return std::sin(kTau * (280 + 1000 * t) * t) * sustained(t, 0.08f, 0.005f, 0.08f) * 0.7f;
    });
}

Buffer land() {
    Noise noise(7);
    Filter dull;
    Buffer out = render(0.16f, [&](float t) {
        return dull.low(noise.next(), 400) * percussive(t, 0.002f, 0.1f) * 2.5f;
    });
    mixInto(out, kick(0.2f), 0, 0.4f);
    // Mixing in the kick stretched the buffer to 0.45 s; this restores the 0.16 s length.
    out.resize(samples(0.16f));
    return out;
}

Buffer buttonClick() {
    Buffer out = bell(1700, 0.06f);
    Noise noise(8);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] += 0.4f * noise.next() * percussive(float(i) / kRate, 0.0005f, 0.008f);
    return out;
}

Buffer buffaloCharge() {
    Noise noise(9);
    Filter rumble, snort;
    return render(1.3f, [&](float t) {
        // A snort, then hooves: noise pulsed at a gallop's eight beats a second.
        const float hooves =
            std::pow(0.5f + 0.5f * std::sin(kTau * 8 * t), 4.0f) * std::min(1.0f, t * 2);
        return snort.band(noise.next(), 450, 2) * percussive(t, 0.03f, 0.35f) * 2.5f +
               rumble.low(noise.next(), 220) * hooves * sustained(t, 1.0f, 0.2f, 0.3f) * 3;
    });
}

Buffer wolfHowl() {
    const float seconds = 2.4f;
    Buffer howl = glide(360, 640, 0.6f, 0.08f, 0.15f, 10);
    Buffer hold = glide(640, 560, 1.2f, 0.08f, 0.15f, 11);
    Buffer fall = glide(560, 380, 0.6f, 0.1f, 0.15f, 12);
    Buffer out;
    mixInto(out, howl, 0, 1);
    // Each part starts at the sample where the previous one ends and at the pitch it reached, 640
    // Hz here and 560 Hz for the fall. Changing one glide's end means changing the next one's
    // start.
    mixInto(out, hold, howl.size(), 1);
    mixInto(out, fall, howl.size() + hold.size(), 1);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / kRate;
        out[i] *= sustained(t, seconds - 0.5f, 0.3f, 0.5f) * (1 + 0.12f * std::sin(kTau * 5 * t));
    }
    return reverb(out, 0.45f, 1.0f, false);
}

Buffer chiefShout() {
    Filter formantLow, formantHigh;
    float phase = 0;
    Buffer out = render(0.55f, [&](float t) {
        // Phase is summed in cycles because the pitch keeps falling, from 210 Hz to about 171 Hz
        // at 0.55 s; the sum keeps the wave continuous.
        phase += (210 - 70 * t) / kRate;
        const float voice = 2 * (phase - std::floor(phase)) - 1;
        // Two vowel formants near "ah": 750 and 1200 Hz.
        return (formantLow.band(voice, 750, 5) + 0.7f * formantHigh.band(voice, 1200, 6)) *
               sustained(t, 0.35f, 0.03f, 0.18f);
    });
    return reverb(out, 0.3f, 0.7f, false);
}

Buffer death() {
    // A dull thud, then three low falling notes, A, F and a long E, on a breathy flute over a
    // soft bass: the half-step fall at the end is what makes it sad.
    Buffer out = kick(0.2f);
    // `note` is a MIDI number, `start` and `length` are seconds. The bass plays each note two
    // octaves lower, for example 33 under 57.
    const struct {
        float note, start, length;
    } fall[] = {{57, 0.08f, 0.22f}, {53, 0.32f, 0.22f}, {52, 0.56f, 0.6f}};
    uint32_t seed = 21;
    for (const auto& n : fall) {
        mixInto(out, flute(midiToHz(n.note), n.length, 0.006f, seed++), samples(n.start), 0.55f);
        mixInto(out, bass(midiToHz(n.note - 24), n.length), samples(n.start), 0.45f);
    }
    out = reverb(out, 0.3f, 0.5f, false);
    out.resize(samples(1.6f));  // the room has died away by then
    return out;
}

}  // namespace

void writeEffects(const std::filesystem::path& directory) {
    const struct {
        const char* name;
        Buffer (*make)();
    } effects[] = {{"bite", bite},
                   {"hurt", hurt},
                   {"spearThrow", spearThrow},
                   {"spearHit", spearHit},
                   {"drum", drum},
                   {"berry", berry},
                   {"jump", jump},
                   {"land", land},
                   {"buttonClick", buttonClick},
                   {"buffaloCharge", buffaloCharge},
                   {"wolfHowl", wolfHowl},
                   {"chiefShout", chiefShout},
                   {"death", death}};
    for (const auto& effect : effects) {
        Buffer sound = effect.make();
        master(sound, kEffectPeak);
        writeOgg(directory / (std::string(effect.name) + ".ogg"), sound, kEffectQuality);
    }
}

}  // namespace soundgen

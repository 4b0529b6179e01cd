// The game's music: four short pieces composed in code. Each is a chord progression, a melody
// grown from a seeded motif on the piece's scale, a bass line and percussion, rendered and
// reverberated with its tail wrapped to the start so the loop has no seam.
#include "Music.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Instruments.hpp"

namespace soundgen {
namespace {

// Music peaks at -2.5 dBFS, a little under the effects so they stay on top.
constexpr float kMusicPeak = 0.75f;
// Vorbis quality 0.1: about 35 kbit/s mono at 22 kHz, well under 600 KB a minute.
constexpr float kOggQuality = 0.1f;

struct Note {
    float beat, length;
    int pitch;  // MIDI
};

class Piece {
  public:
    Piece(float bpm, int bars) : bpm_(bpm), bars_(bars), mix_(samples(seconds(float(bars * 4)))) {}
    float seconds(float beats) const { return beats * 60.0f / bpm_; }
    int bars() const { return bars_; }
    void play(const Buffer& voice, float beat, float gain) {
        mixInto(mix_, voice, samples(seconds(beat)), gain);
    }
    /// Folds anything past the last bar back to the start, then reverberates around the loop.
    Buffer finish(float reverbWet, float room) {
        const size_t length = samples(seconds(float(bars_ * 4)));
        for (size_t i = length; i < mix_.size(); ++i) mix_[i % length] += mix_[i];
        mix_.resize(length);
        Buffer out = reverb(mix_, reverbWet, room, true);
        master(out, kMusicPeak);
        return out;
    }

  private:
    float bpm_;
    int bars_;
    Buffer mix_;
};

/// Deterministic choices for the composer.
class Dice {
  public:
    explicit Dice(uint32_t seed) : noise_(seed) {}
    int pick(int count) {
        return std::min(count - 1, int((noise_.next() + 1) * 0.5f * float(count)));
    }

  private:
    Noise noise_;
};

/// Rhythms of one bar, in beats, a melody chooses from.
const std::vector<std::vector<float>> kRhythms = {
    {1, 1, 2}, {0.5f, 0.5f, 1, 2}, {1.5f, 0.5f, 1, 1}, {2, 1, 1}, {1, 0.5f, 0.5f, 2}};

/// A four-bar phrase: a walking motif on `scale` that comes to rest on `home`.
std::vector<Note> phrase(const std::vector<int>& scale, int home, float startBeat, uint32_t seed) {
    Dice dice(seed);
    std::vector<Note> notes;
    int degree = home + 2;
    for (int bar = 0; bar < 4; ++bar) {
        const std::vector<float>& rhythm =
            bar == 3 ? kRhythms[3] : kRhythms[size_t(dice.pick(int(kRhythms.size())))];
        float beat = startBeat + float(bar * 4);
        for (size_t i = 0; i < rhythm.size(); ++i) {
            const bool cadence = bar == 3 && i == rhythm.size() - 1;
            // Mostly steps, sometimes a leap: the shape of a tune rather than a random walk.
            const int moves[] = {-2, -1, -1, 1, 1, 2, 3, -3};
            degree =
                cadence ? home : std::clamp(degree + moves[dice.pick(8)], 0, int(scale.size()) - 1);
            notes.push_back({beat, rhythm[i] * 0.95f, scale[size_t(degree)]});
            beat += rhythm[i];
        }
    }
    return notes;
}

/// Song form A A B A: the first phrase returns, so the tune is remembered.
std::vector<Note> melody(const std::vector<int>& scale, int home, float startBeat, uint32_t seed) {
    std::vector<Note> a = phrase(scale, home, 0, seed), b = phrase(scale, home + 2, 0, seed + 7);
    std::vector<Note> out;
    const std::vector<Note>* form[] = {&a, &a, &b, &a};
    for (int section = 0; section < 4; ++section)
        for (Note n : *form[section]) {
            n.beat += startBeat + float(section * 16);
            out.push_back(n);
        }
    return out;
}

std::vector<int> triad(int root, bool minor) {
    return {root, root + (minor ? 3 : 4), root + 7};
}

Buffer forestTheme() {
    // Calm, A minor pentatonic, plucked arpeggios under a wooden flute.
    Piece piece(84, 16);
    const std::vector<std::vector<int>> chords = {triad(57, true), triad(53, false),
                                                  triad(48, false), triad(55, false)};
    for (int bar = 0; bar < piece.bars(); ++bar) {
        const std::vector<int>& chord = chords[size_t(bar % 4)];
        const float b = float(bar * 4);
        for (int note : chord)
            piece.play(pad(midiToHz(float(note)), piece.seconds(4), 900), b, 0.08f);
        const int arp[] = {0, 1, 2, 1, 2, 0, 1, 2};
        for (int i = 0; i < 8; ++i)
            piece.play(pluck(midiToHz(float(chord[size_t(arp[i])] + 12)), 1.2f, 0.5f,
                             uint32_t(bar * 8 + i)),
                       b + float(i) * 0.5f, 0.22f);
        piece.play(bass(midiToHz(float(chord[0] - 12)), piece.seconds(1.5f)), b, 0.35f);
        piece.play(bass(midiToHz(float(chord[0] - 12)), piece.seconds(1)), b + 2.5f, 0.25f);
        piece.play(handDrum(150, uint32_t(bar)), b, 0.3f);
        piece.play(handDrum(210, uint32_t(bar + 50)), b + 1.5f, 0.18f);
        piece.play(handDrum(150, uint32_t(bar + 90)), b + 2.5f, 0.22f);
        for (int i = 0; i < 8; ++i)
            piece.play(shaker(0.06f, uint32_t(bar * 8 + i)), b + float(i) * 0.5f,
                       i % 2 ? 0.05f : 0.08f);
    }
    const std::vector<int> pentatonic = {57, 60, 62, 64, 67, 69, 72, 74, 76, 79, 81};
    for (const Note& n : melody(pentatonic, 5, 0, 21))
        piece.play(flute(midiToHz(float(n.pitch + 12)), piece.seconds(n.length), 0.006f,
                         uint32_t(n.beat * 4)),
                   n.beat, 0.22f);
    return piece.finish(0.35f, 1.6f);
}

Buffer ascentTheme() {
    // Uplifting: C major rising through bells and a swelling pad, the melody lifted an octave
    // in its last section.
    Piece piece(92, 20);
    const std::vector<std::vector<int>> chords = {triad(48, false), triad(55, false),
                                                  triad(57, true), triad(53, false)};
    for (int bar = 0; bar < piece.bars(); ++bar) {
        const std::vector<int>& chord = chords[size_t(bar % 4)];
        const float b = float(bar * 4);
        for (int note : chord)
            piece.play(pad(midiToHz(float(note + 12)), piece.seconds(4), 600 + 60 * float(bar)), b,
                       0.07f);
        for (int i = 0; i < 8; ++i) {
            const int pitch = chord[size_t(i % 3)] + 24 + (i >= 3 ? 12 : 0);
            piece.play(bell(midiToHz(float(pitch)), 0.9f), b + float(i) * 0.5f, 0.12f);
        }
        piece.play(bass(midiToHz(float(chord[0] - 12)), piece.seconds(3.5f)), b, 0.35f);
        if (bar >= 4) {
            piece.play(kick(0.6f), b, 0.35f);
            piece.play(kick(0.6f), b + 2.5f, 0.2f);
            for (int i = 0; i < 8; ++i)
                piece.play(shaker(0.06f, uint32_t(bar * 8 + i)), b + float(i) * 0.5f, 0.05f);
        }
    }
    const std::vector<int> major = {60, 62, 64, 67, 69, 72, 74, 76, 79, 81, 84};
    for (const Note& n : melody(major, 5, 16, 45)) {
        const int lift = n.beat >= 64 ? 12 : 0;
        piece.play(flute(midiToHz(float(n.pitch + lift)), piece.seconds(n.length), 0.005f,
                         uint32_t(n.beat * 4)),
                   n.beat, 0.2f);
    }
    return piece.finish(0.4f, 2.0f);
}

Buffer wolfTheme() {
    // Moonlit menace: D harmonic minor, a heartbeat kick, a howling lead that glides.
    Piece piece(96, 16);
    const std::vector<std::vector<int>> chords = {
        triad(50, true), triad(46, false), triad(43, true), {45, 49, 52}};
    for (int bar = 0; bar < piece.bars(); ++bar) {
        const std::vector<int>& chord = chords[size_t(bar % 4)];
        const float b = float(bar * 4);
        for (int note : chord)
            piece.play(pad(midiToHz(float(note)), piece.seconds(4), 500), b, 0.1f);
        piece.play(bass(midiToHz(float(chord[0] - 12)), piece.seconds(3.8f)), b, 0.4f);
        for (float beat : {0.0f, 2.0f}) {  // lub-dub
            piece.play(kick(0.4f), b + beat, 0.5f);
            piece.play(kick(0.3f), b + beat + 0.4f, 0.3f);
        }
        for (int i = 0; i < 8; ++i)
            piece.play(pluck(midiToHz(float(chord[size_t(i % 3)] + 12)), 0.6f, 0.2f,
                             uint32_t(bar * 8 + i)),
                       b + float(i) * 0.5f, i % 2 ? 0.1f : 0.16f);
        if (bar >= 8)
            for (float t : {1.5f, 3.0f, 3.5f})
                piece.play(handDrum(95, uint32_t(bar * 4 + int(t * 2))), b + t, 0.3f);
    }
    const std::vector<int> harmonicMinor = {62, 64, 65, 67, 69, 70, 73, 74, 76, 77};
    for (const Note& n : melody(harmonicMinor, 0, 0, 57))
        piece.play(
            flute(midiToHz(float(n.pitch)), piece.seconds(n.length), 0.012f, uint32_t(n.beat * 4)),
            n.beat, 0.2f);
    return piece.finish(0.45f, 2.2f);
}

}  // namespace

void writeMusic(const std::filesystem::path& directory) {
    writeOgg(directory / "menuTheme.ogg", forestTheme(), kOggQuality);
    writeOgg(directory / "gatewayToTheTruth.ogg", ascentTheme(), kOggQuality);
    writeOgg(directory / "wolfTheme.ogg", wolfTheme(), kOggQuality);
}

}  // namespace soundgen

/*
 * Makes, shapes, mixes and encodes mono sound. Noise and Filter work one sample at a time and keep
 * state between calls, while the envelopes are pure functions of time that callers multiply in.
 * Finished notes are added together by mixInto, then reverb builds a new, wetter buffer. Because
 * both can raise the peak, master has to come after them and just before writeOgg, which encodes
 * the samples as they stand.
 */
#include "Synth.hpp"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace soundgen {

// Twelve notes double the frequency, counted from note 69 at 440 Hz: note 57 gives 220 Hz.
float midiToHz(float note) {
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

float Noise::next() {
    // Unsigned wraparound is the generator's modulus. Only the top 24 bits are used: the low bits
    // of such a generator repeat quickly, and a float holds 24 bits exactly, so the result stays
    // below 1.
    state_ = state_ * 1664525u + 1013904223u;
    return float(state_ >> 8) / float(1u << 23) - 1.0f;
}

void Filter::step(float in, float cutoffHz, float resonance) {
    // Run twice per sample: the Chamberlin filter is only stable well below a sixth of its rate,
    // and oversampling lifts that limit above the shaker's highs.
    const float f = 2.0f * std::sin(std::numbers::pi_v<float> * std::min(cutoffHz, kRate * 0.25f) /
                                    (2.0f * kRate));
    // The floor of 0.5 limits damping to 2; a higher resonance damps less and rings longer.
    const float damping = 1.0f / std::max(0.5f, resonance);
    for (int pass = 0; pass < 2; ++pass) {
        // The order matters: high_ needs the new low_, and band_ the new high_.
        low_ += f * band_;
        high_ = in - low_ - damping * band_;
        band_ += f * high_;
    }
}
float Filter::low(float in, float c, float r) {
    // The comma runs step first, then returns the output it has just updated.
    return step(in, c, r), low_;
}
float Filter::high(float in, float c, float r) {
    return step(in, c, r), high_;
}
float Filter::band(float in, float c, float r) {
    return step(in, c, r), band_;
}

float percussive(float t, float attack, float decay) {
    // Negative time is silence, so a caller can delay a hit by passing t - 0.06f.
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    // e to the -6.9 is about 0.001, the 60 dB fall reached at attack + decay.
    return std::exp(-6.9f * (t - attack) / decay);
}

float sustained(float t, float length, float attack, float release, float level) {
    if (t < 0) return 0;
    if (t < attack) return level * t / attack;
    // length counts from the note's start, attack included, so silence comes at length + release.
    if (t < length) return level;
    return level * std::max(0.0f, 1.0f - (t - length) / release);
}

void mixInto(Buffer& dst, const Buffer& src, size_t at, float gain) {
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

Buffer reverb(const Buffer& in, float wet, float room, bool loop) {
    // Comb delays in seconds chosen mutually prime-ish so the echoes do not ring together.
    const float combs[] = {0.0297f, 0.0371f, 0.0411f, 0.0437f};
    const float allpasses[] = {0.005f, 0.0017f};
    // Feedback loses 60 dB per room time, so twice that leaves the tail about 120 dB down.
    const size_t tail = samples(room * 2);
    Buffer out(in.size() + tail, 0.0f), wetSignal(in.size() + tail, 0.0f);
    for (float delaySeconds : combs) {
        std::vector<float> line(samples(delaySeconds), 0.0f);
        // Each trip round the line multiplies by this, reaching 0.001 after `room` seconds: 0.0297
        // s in a 1.6 s room gives about 0.88.
        const float feedback = std::pow(0.001f, delaySeconds / room);
        float damp = 0;
        for (size_t i = 0, k = 0; i < out.size(); ++i, k = (k + 1) % line.size()) {
            const float x = i < in.size() ? in[i] : 0.0f;
            const float y = line[k];
            damp = y * 0.6f + damp * 0.4f;  // darkens the tail like a real room
            line[k] = x + damp * feedback;
            wetSignal[i] += y * 0.25f;
        }
    }
    // The combs each hear the dry input, but these run in series, the second on what the first
    // left in wetSignal.
    for (float delaySeconds : allpasses) {
        std::vector<float> line(samples(delaySeconds), 0.0f);
        for (size_t i = 0, k = 0; i < out.size(); ++i, k = (k + 1) % line.size()) {
            const float delayed = line[k];
            const float x = wetSignal[i];
            line[k] = x + delayed * 0.5f;
            wetSignal[i] = delayed - x * 0.5f;
        }
    }
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = (i < in.size() ? in[i] : 0.0f) * (1 - wet * 0.5f) + wetSignal[i] * wet;
    if (loop) {
        // The modulo lets a tail longer than the loop go round more than once.
        for (size_t i = in.size(); i < out.size(); ++i) out[(i - in.size()) % in.size()] += out[i];
        out.resize(in.size());
    }
    return out;
}

void master(Buffer& buffer, float peak) {
    // Plucked noise bursts leave a little DC; removing the mean keeps the speaker centred and,
    // being constant, cannot put a seam into a loop.
    double sum = 0;
    for (float s : buffer) sum += s;
    const float mean = buffer.empty() ? 0.0f : float(sum / double(buffer.size()));
    for (float& s : buffer) s -= mean;
    // A tiny floor instead of zero keeps a silent buffer from dividing by zero.
    float loudest = 1e-6f;
    for (float s : buffer) loudest = std::max(loudest, std::abs(s));
    const float gain = peak / loudest;
    for (float& s : buffer) s *= gain;
}

void writeOgg(const std::filesystem::path& path, const Buffer& buffer, float quality) {
    std::ofstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot write " + path.string());
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, kRate, quality) != 0)
        throw std::runtime_error("vorbis encoder refused the settings");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "tolvaren soundgen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x746f6c76);  // fixed serial: identical input, identical file
    // A page points into memory the stream owns, so it is written out before the next stream call.
    auto writePage = [&](const ogg_page& page) {
        file.write(reinterpret_cast<const char*>(page.header), page.header_len);
        file.write(reinterpret_cast<const char*>(page.body), page.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) writePage(page);

    constexpr size_t kChunk = 4096;
    for (size_t at = 0;; at += kChunk) {
        // 10000 samples go in as 4096, 4096 and 1808, then a count of 0 ends the stream.
        const size_t count = at < buffer.size() ? std::min(kChunk, buffer.size() - at) : 0;
        if (count > 0) {
            float** channels = vorbis_analysis_buffer(&dsp, int(count));
            std::copy_n(buffer.data() + at, count, channels[0]);
        }
        vorbis_analysis_wrote(&dsp, int(count));  // zero marks the end of the stream
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) writePage(page);
            }
        }
        if (count == 0) break;
    }
    while (ogg_stream_flush(&stream, &page)) writePage(page);
    // The block and dsp state refer to info, so info is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
}

}  // namespace soundgen

#include "platform/audio/ClipFile.hpp"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/ContentFolder.hpp"
#include "platform/audio/SongStream.hpp"
#include "platform/level/AssetPath.hpp"

namespace {
std::uint32_t littleEndian32(const unsigned char* at) {
    return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

const unsigned char* bytesOf(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

bool isWav(const std::string& bytes) {
    return bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 &&
           bytes.compare(8, 4, "WAVE") == 0;
}

/// A WAV's chunks must lie inside the file: the decoder takes a chunk's claimed length at its
/// word and reserves memory for it before reading (a 44-byte file can claim 4 GB).
std::optional<std::string> wavHeaderFault(const std::string& bytes) {
    const std::uintmax_t size = bytes.size();
    constexpr std::uintmax_t kChunkHead = 8;
    for (std::uintmax_t at = 12; at + kChunkHead <= size;) {
        const std::uintmax_t length = littleEndian32(bytesOf(bytes) + at + 4);
        at += kChunkHead + length + (length & 1);
        if (at > size + 1)  // a last odd-sized chunk may leave out its pad byte
            return "a WAV chunk of " + std::to_string(length) + " bytes in a file of " +
                   std::to_string(size) + " (expected chunks that fit in the file)";
    }
    return std::nullopt;
}

/// Seconds of a WAV, decoded by SDL as the mixer would; nothing (SDL's reason in `fault`) when
/// it does not decode.
std::optional<double> wavSeconds(const std::string& bytes, std::string& fault) {
    SDL_AudioSpec spec;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (SDL_LoadWAV_RW(in, 1, &spec, &samples, &length) == nullptr) {
        fault = SDL_GetError();
        return std::nullopt;
    }
    SDL_FreeWAV(samples);
    const double frameBytes = spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8.0);
    return length / (frameBytes * spec.freq);
}

std::optional<std::string> readWhole(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

ClipFile readClipFile(const std::string& contentRoot, const std::string& path) {
    ClipFile clip;
    const auto refuse = [&](const std::string& why) {
        clip.fault = "clip path \"" + path + "\" refused: " + why;
        return clip;
    };
    if (std::string why; !isAcceptableContentPath(path, why)) return refuse(why);
    if (auto escape = linkEscapeFault(contentRoot, path)) return refuse(*escape);
    std::optional<std::string> bytes = readWhole(contentRoot + "/" + path);
    if (bytes && isWav(*bytes))
        if (auto header = wavHeaderFault(*bytes)) return refuse(*header);
    std::string why = "the file cannot be read (expected a readable file)";
    std::optional<double> seconds;
    if (bytes && isWav(*bytes)) {
        seconds = wavSeconds(*bytes, why);
    } else if (bytes) {
        clip.vorbis = true;
        seconds = vorbisSeconds(*bytes, why);
    }
    if (!seconds) {
        clip.fault = "cannot load clip \"" + path + "\": " + why;
        return clip;
    }
    clip.seconds = *seconds;
    clip.bytes = std::make_shared<const std::string>(std::move(*bytes));
    return clip;
}

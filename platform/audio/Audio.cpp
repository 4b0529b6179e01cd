#include "platform/audio/Audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "platform/ContentFolder.hpp"
#include "platform/Log.hpp"
#include "platform/level/AssetPath.hpp"

namespace {
std::uint32_t littleEndian32(const unsigned char* at) {
    return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

/// A WAV's chunks must lie inside the file: the decoder takes a chunk's claimed length at its
/// word and reserves memory for it before reading (a 44-byte file can claim 4 GB).
std::optional<std::string> wavHeaderFault(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return std::nullopt;  // no WAV: the decoder says what it is not
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return "the file cannot be read (expected a readable file)";
    std::uintmax_t at = sizeof head;
    unsigned char chunk[8];
    while (at + sizeof chunk <= size && in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) {
        const std::uintmax_t length = littleEndian32(chunk + 4);
        at += sizeof chunk + length + (length & 1);
        if (at > size + 1)  // a last odd-sized chunk may leave out its pad byte
            return "a WAV chunk of " + std::to_string(length) + " bytes in a file of " +
                   std::to_string(size) + " (expected chunks that fit in the file)";
        in.seekg(static_cast<std::streamoff>(at));
    }
    return std::nullopt;
}

// Samples per mixing buffer: about 21 ms at 48 kHz, short enough that a sound starts with its
// event, long enough not to underrun on a busy frame.
constexpr int kBufferSamples = 1024;
constexpr int kSpeakers = 2;
// Lowest and highest cutoffs the filter is built for, Hz and fraction of the mixer's rate: below
// 10 Hz nothing is heard anyway, at half the rate the biquad's formula breaks down.
constexpr float kMinCutoffHz = 10.0f;
constexpr float kMaxCutoffOfRate = 0.45f;
constexpr float kMinResonance = 0.1f;

void makeLowPass(ChannelFilter& f, float rate) {
    const float cutoff = std::clamp(f.cutoffHz.load(), kMinCutoffHz, kMaxCutoffOfRate * rate);
    const float q = std::max(f.resonanceQ.load(), kMinResonance);
    const float w0 = 2.0f * std::numbers::pi_v<float> * cutoff / rate;
    const float alpha = std::sin(w0) / (2.0f * q);
    const float cosw = std::cos(w0);
    const float a0 = 1.0f + alpha;
    f.b0 = (1.0f - cosw) / 2.0f / a0;
    f.b1 = (1.0f - cosw) / a0;
    f.b2 = f.b0;
    f.a1 = -2.0f * cosw / a0;
    f.a2 = (1.0f - alpha) / a0;
    f.lastCutoff = f.cutoffHz.load();
    f.lastQ = f.resonanceQ.load();
}

// Runs on the mixer's thread for every buffer of the channel (signed 16-bit, interleaved stereo:
// the device is opened with no format changes allowed).
void lowPassEffect(int /*channel*/, void* stream, int bytes, void* userData) {
    auto& f = *static_cast<ChannelFilter*>(userData);
    if (!f.enabled.load()) {
        f.resetHistory.store(true);
        return;
    }
    if (f.resetHistory.exchange(false)) {
        std::fill(std::begin(f.x1), std::end(f.x1), 0.0f);
        std::fill(std::begin(f.x2), std::end(f.x2), 0.0f);
        std::fill(std::begin(f.y1), std::end(f.y1), 0.0f);
        std::fill(std::begin(f.y2), std::end(f.y2), 0.0f);
    }
    if (f.cutoffHz.load() != f.lastCutoff || f.resonanceQ.load() != f.lastQ) makeLowPass(f, f.rate);
    auto* samples = static_cast<Sint16*>(stream);
    const int count = bytes / static_cast<int>(sizeof(Sint16));
    for (int i = 0; i < count; ++i) {
        const int s = i % kSpeakers;
        const float x = samples[i];
        const float y =
            f.b0 * x + f.b1 * f.x1[s] + f.b2 * f.x2[s] - f.a1 * f.y1[s] - f.a2 * f.y2[s];
        f.x2[s] = f.x1[s];
        f.x1[s] = x;
        f.y2[s] = f.y1[s];
        f.y1[s] = y;
        samples[i] = static_cast<Sint16>(std::clamp(y, -32768.0f, 32767.0f));
    }
}
}  // namespace

Audio::Audio(Options options)
    : contentRoot_(std::move(options.contentRoot)), frequency_(options.frequency) {
    if (options.headless && SDL_getenv("SDL_AUDIODRIVER") == nullptr)
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        devLog(std::string("audio: no sound device (") + SDL_GetError() + "); playing silently");
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudioDevice(frequency_, AUDIO_S16SYS, kSpeakers, kBufferSamples, nullptr, 0) != 0) {
        devLog(std::string("audio: no sound device (") + Mix_GetError() + "); playing silently");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    Mix_QuerySpec(&frequency_, nullptr, nullptr);
    Mix_AllocateChannels(0);
}

Audio::~Audio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : clips_)
        if (chunk != nullptr) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {
/// `volume` kept within 0..1 into `into`; false (logged) for NaN.
bool takeVolume(float volume, float& into, const char* which) {
    if (std::isnan(volume)) {
        devLog(std::string("audio: ") + which + " volume NaN refused");
        return false;
    }
    into = std::clamp(volume, 0.0f, 1.0f);
    return true;
}
}  // namespace

void Audio::setMasterVolume(float volume) {
    if (!takeVolume(volume, master_, "master")) return;
    for (int c = 0; c < static_cast<int>(channels_.size()); ++c) applyVolume(c);
}

void Audio::setGroupVolume(SoundGroup group, float volume) {
    const bool music = group == SoundGroup::Music;
    if (!takeVolume(volume, music ? music_ : effects_, music ? "music" : "effects")) return;
    for (int c = 0; c < static_cast<int>(channels_.size()); ++c) applyVolume(c);
}

float Audio::groupVolume(SoundGroup group) const {
    return group == SoundGroup::Music ? music_ : effects_;
}

void Audio::setPaused(bool paused) {
    paused_ = paused;
    if (!open_) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

void Audio::playOnce(const std::string& path) {
    ++playedOnce_[path];
    Mix_Chunk* chunk = clip(path);
    if (chunk != nullptr) start(oneShotChannel(), chunk, false);
}

int Audio::timesPlayedOnce(const std::string& path) const {
    const auto it = playedOnce_.find(path);
    return it != playedOnce_.end() ? it->second : 0;
}

int Audio::oneShotChannel() {
    auto free = std::find_if(oneShots_.begin(), oneShots_.end(),
                             [this](int c) { return !channelPlaying(c); });
    if (free == oneShots_.end() && oneShots_.size() < kOneShotChannels) {
        oneShots_.push_back(takeChannel());
        return oneShots_.back();
    }
    if (free == oneShots_.end()) free = oneShots_.begin();  // all busy: the oldest is cut
    const int channel = *free;
    oneShots_.erase(free);
    oneShots_.push_back(channel);
    return channel;
}

Mix_Chunk* Audio::clip(const std::string& path) {
    if (!open_) return nullptr;
    if (const auto it = clips_.find(path); it != clips_.end()) return it->second;
    if (auto fault = clipFault(path)) devLog("audio: " + *fault);
    return clips_[path];
}

std::optional<std::string> Audio::clipFault(const std::string& path) {
    if (!clips_.contains(path)) {
        std::string fault;
        clips_[path] = load(path, fault);
        if (!fault.empty()) clipFaults_[path] = fault;
    }
    const auto it = clipFaults_.find(path);
    return it == clipFaults_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

Mix_Chunk* Audio::load(const std::string& path, std::string& fault) const {
    if (auto why = pathOrHeaderFault(path)) {
        fault = "clip path \"" + path + "\" refused: " + *why;
        return nullptr;
    }
    Mix_Chunk* chunk = open_ ? Mix_LoadWAV((contentRoot_ + "/" + path).c_str()) : nullptr;
    if (chunk == nullptr)
        fault =
            "cannot load clip \"" + path + "\": " + (open_ ? Mix_GetError() : "no sound device");
    return chunk;
}

std::optional<std::string> Audio::pathOrHeaderFault(const std::string& path) const {
    if (std::string why; !isAcceptableContentPath(path, why)) return why;
    if (auto escape = linkEscapeFault(contentRoot_, path)) return escape;
    return wavHeaderFault(std::filesystem::path(contentRoot_) / path);
}

int Audio::takeChannel() {
    if (!open_) return -1;
    auto it =
        std::find_if(channels_.begin(), channels_.end(), [](const Channel& c) { return !c.taken; });
    if (it == channels_.end()) {
        channels_.emplace_back();
        Mix_AllocateChannels(static_cast<int>(channels_.size()));
        it = channels_.end() - 1;
    }
    it->taken = true;
    it->volume = 1.0f;
    return static_cast<int>(it - channels_.begin());
}

void Audio::giveBackChannel(int channel) {
    if (channel < 0 || channel >= static_cast<int>(channels_.size())) return;
    halt(channel);
    // A song running on stays its channel's until a new source takes it up or the load ends.
    if (!channels_[static_cast<std::size_t>(channel)].runningOn)
        channels_[static_cast<std::size_t>(channel)].taken = false;
}

int Audio::runningOn(const Mix_Chunk* chunk) const {
    const auto it = std::find_if(channels_.begin(), channels_.end(),
                                 [&](const Channel& c) { return c.runningOn && c.chunk == chunk; });
    return it == channels_.end() ? -1 : static_cast<int>(it - channels_.begin());
}

int Audio::start(int channel, Mix_Chunk* chunk, bool loop) {
    if (!open_ || channel < 0 || chunk == nullptr) return channel;
    if (const int song = loop ? runningOn(chunk) : -1; song >= 0 && song != channel) {
        giveBackChannel(channel);
        channels_[static_cast<std::size_t>(song)].runningOn = false;
        return song;
    }
    Channel& c = channels_[static_cast<std::size_t>(channel)];
    c.chunk = chunk;
    c.looping = loop;
    c.runningOn = false;
    ++started_[chunk];
    // Halting removes the channel's effects; the filter goes back on before the new start.
    Mix_HaltChannel(channel);
    ChannelFilter* f = filter(channel);
    f->rate = static_cast<float>(frequency_);
    f->resetHistory.store(true);
    Mix_RegisterEffect(channel, lowPassEffect, nullptr, f);
    applyVolume(channel);
    Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
    if (paused_) Mix_Pause(channel);
    return channel;
}

void Audio::halt(int channel) {
    if (!open_ || channel < 0) return;
    if (loading_ && channel < static_cast<int>(channels_.size())) {
        Channel& c = channels_[static_cast<std::size_t>(channel)];
        if (c.looping && Mix_Playing(channel) != 0) {
            c.runningOn = true;
            return;
        }
    }
    Mix_HaltChannel(channel);
}

void Audio::sceneUnloading(World& /*world*/) {
    loading_ = true;
}

void Audio::sceneLoaded(World& /*world*/) {
    loading_ = false;
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].runningOn) {
            channels_[i].runningOn = false;
            giveBackChannel(static_cast<int>(i));
        }
}

int Audio::timesStarted(const std::string& path) const {
    const auto clip = clips_.find(path);
    if (clip == clips_.end()) return 0;
    const auto count = started_.find(clip->second);
    return count == started_.end() ? 0 : count->second;
}

bool Audio::channelPlaying(int channel) const {
    return open_ && channel >= 0 && Mix_Playing(channel) != 0;
}

void Audio::setChannelVolume(int channel, float volume) {
    if (channel < 0 || channel >= static_cast<int>(channels_.size())) return;
    channels_[static_cast<std::size_t>(channel)].volume = volume;
    applyVolume(channel);
}

ChannelFilter* Audio::filter(int channel) {
    if (channel < 0 || channel >= static_cast<int>(channels_.size())) return nullptr;
    return channels_[static_cast<std::size_t>(channel)].filter.get();
}

float Audio::heardVolume(int channel) const {
    if (channel < 0 || channel >= static_cast<int>(channels_.size())) return 0.0f;
    const Channel& c = channels_[static_cast<std::size_t>(channel)];
    return c.volume * (c.looping ? music_ : effects_) * master_;
}

void Audio::applyVolume(int channel) {
    if (!open_) return;
    Mix_Volume(channel, static_cast<int>(std::lround(heardVolume(channel) * MIX_MAX_VOLUME)));
}

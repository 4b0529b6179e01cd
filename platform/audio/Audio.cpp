#include "platform/audio/Audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Log.hpp"
#include "platform/World.hpp"
#include "platform/audio/ClipFile.hpp"
#include "platform/audio/SongStream.hpp"

/// A clip as the module keeps it: its file, and with a device what the mixer plays of it.
struct AudioClip {
    ClipFile file;
    /// Decoded whole (a sound effect); null for a song, which streams.
    Mix_Chunk* chunk = nullptr;
};

namespace {
// Samples per mixing buffer: about 21 ms at 48 kHz, short enough that a sound starts with its
// event, long enough not to underrun on a busy frame.
constexpr int kBufferSamples = 1024;
constexpr int kSpeakers = 2;
// Lowest and highest cutoffs the filter is built for, Hz and fraction of the mixer's rate: below
// 10 Hz nothing is heard anyway, at half the rate the biquad's formula breaks down.
constexpr float kMinCutoffHz = 10.0f;
constexpr float kMaxCutoffOfRate = 0.45f;
// The resonance is a divisor in makeLowPass, so zero must not get through.
constexpr float kMinResonance = 0.1f;

// Computes biquad low-pass coefficients, already divided by a0 so that the sample loop needs no
// division. The b terms sum to 1 + a1 + a2, so a steady level passes unchanged.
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
    // Keeps the requested values, not the clamped ones, because lowPassEffect compares against
    // requests. 30000 Hz at a rate of 48000 is built as 21600; storing that would rebuild the
    // filter for every buffer.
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

// Runs on the mixer's thread, first on a streamed song's channel: the song's next samples in
// place of the silence the channel plays, for the filter and the volume to work on as on any
// clip.
void songEffect(int /*channel*/, void* stream, int bytes, void* userData) {
    static_cast<SongStream*>(userData)->fill(stream, bytes);
}
}  // namespace

Audio::Audio(Options options)
    : contentRoot_(std::move(options.contentRoot)),
      streamedLongerThan_(options.streamedLongerThan),
      frequency_(options.frequency) {
    if (options.headless && !options.sound) return;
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
    silence_.assign(kBufferSamples * kSpeakers * sizeof(Sint16), 0);
    carrier_ = Mix_QuickLoad_RAW(silence_.data(), static_cast<Uint32>(silence_.size()));
}

Audio::~Audio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    channels_.clear();  // the songs' streams, unhooked from the halted channels
    for (auto& [path, clip] : clips_)
        if (clip->chunk != nullptr) Mix_FreeChunk(clip->chunk);
    if (carrier_ != nullptr) Mix_FreeChunk(carrier_);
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

// The flag is kept as well as passed on, because start reads it to hold back a sound that begins
// during a pause.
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
    if (const AudioClip* c = clip(path)) start(oneShotChannel(), c, false);
}

int Audio::timesPlayedOnce(const std::string& path) const {
    const auto it = playedOnce_.find(path);
    return it != playedOnce_.end() ? it->second : 0;
}

// Prefers an idle channel, then a new one, then the first in the list. A reused channel moves to
// the end: with 3, 5, 6, 7 all busy, 3 is returned and the list becomes 5, 6, 7, 3.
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

AudioClip& Audio::clipAt(const std::string& path, bool* loaded) {
    std::unique_ptr<AudioClip>& slot = clips_[path];
    if (loaded != nullptr) *loaded = slot == nullptr;
    if (slot != nullptr) return *slot;
    slot = std::make_unique<AudioClip>();
    ClipFile& file = slot->file;
    file = readClipFile(contentRoot_, path);
    if (open_ && file.fault.empty() && !streams(*slot)) {
        SDL_RWops* in =
            SDL_RWFromConstMem(file.bytes->data(), static_cast<int>(file.bytes->size()));
        slot->chunk = Mix_LoadWAV_RW(in, 1);
        if (slot->chunk == nullptr)
            file.fault = "cannot load clip \"" + path + "\": " + Mix_GetError();
    }
    // Only a song playing from its file still needs the file.
    if (!open_ || !streams(*slot)) file.bytes.reset();
    return *slot;
}

bool Audio::streams(const AudioClip& clip) const {
    return clip.file.vorbis && clip.file.seconds > streamedLongerThan_;
}

const AudioClip* Audio::clip(const std::string& path) {
    bool loaded = false;
    const AudioClip& c = clipAt(path, &loaded);
    if (loaded && !c.file.fault.empty()) devLog("audio: " + c.file.fault);
    return c.file.fault.empty() ? &c : nullptr;
}

std::optional<std::string> Audio::clipFault(const std::string& path) {
    const std::string& fault = clipAt(path).file.fault;
    return fault.empty() ? std::nullopt : std::optional<std::string>(fault);
}

int Audio::takeChannel() {
    auto it =
        std::find_if(channels_.begin(), channels_.end(), [](const Channel& c) { return !c.taken; });
    if (it == channels_.end()) {
        channels_.emplace_back();
        if (open_) Mix_AllocateChannels(static_cast<int>(channels_.size()));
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

int Audio::runningOn(const AudioClip* clip) const {
    const auto it = std::find_if(channels_.begin(), channels_.end(),
                                 [&](const Channel& c) { return c.runningOn && c.clip == clip; });
    return it == channels_.end() ? -1 : static_cast<int>(it - channels_.begin());
}

int Audio::start(int channel, const AudioClip* clip, bool loop) {
    if (channel < 0 || channel >= static_cast<int>(channels_.size()) || clip == nullptr)
        return channel;
    if (const int song = loop ? runningOn(clip) : -1; song >= 0 && song != channel) {
        giveBackChannel(channel);
        channels_[static_cast<std::size_t>(song)].runningOn = false;
        return song;
    }
    Channel& c = channels_[static_cast<std::size_t>(channel)];
    c.clip = clip;
    c.looping = loop;
    c.runningOn = false;
    c.playing = true;
    c.playedSeconds = 0.0;
    ++started_[clip];
    if (open_) sound(channel);
    return channel;
}

void Audio::sound(int channel) {
    Channel& c = channels_[static_cast<std::size_t>(channel)];
    // Halting removes the channel's effects; they go back on before the new start.
    Mix_HaltChannel(channel);
    c.stream.reset();
    if (c.clip->chunk == nullptr) {
        c.stream = std::make_unique<SongStream>(c.clip->file.bytes, frequency_, c.looping);
        Mix_RegisterEffect(channel, songEffect, nullptr, c.stream.get());
    }
    ChannelFilter* f = c.filter.get();
    f->rate = static_cast<float>(frequency_);
    f->resetHistory.store(true);
    Mix_RegisterEffect(channel, lowPassEffect, nullptr, f);
    applyVolume(channel);
    // A song's channel loops its silence until halted; the song says when it has ended.
    if (c.stream != nullptr)
        Mix_PlayChannel(channel, carrier_, -1);
    else
        Mix_PlayChannel(channel, c.clip->chunk, c.looping ? -1 : 0);
    if (paused_) Mix_Pause(channel);
}

void Audio::halt(int channel) {
    if (channel < 0 || channel >= static_cast<int>(channels_.size())) return;
    Channel& c = channels_[static_cast<std::size_t>(channel)];
    if (loading_ && c.looping && channelPlaying(channel)) {
        c.runningOn = true;
        return;
    }
    c.playing = false;
    if (!open_) return;
    Mix_HaltChannel(channel);
    c.stream.reset();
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

void Audio::animate(World& world, float /*scaledDelta*/) {
    if (open_ || paused_) return;
    for (Channel& c : channels_)
        if (c.playing) c.playedSeconds += world.time().unscaledDelta;
}

int Audio::timesStarted(const std::string& path) const {
    const auto clip = clips_.find(path);
    if (clip == clips_.end()) return 0;
    const auto count = started_.find(clip->second.get());
    return count == started_.end() ? 0 : count->second;
}

bool Audio::channelPlaying(int channel) const {
    if (channel < 0 || channel >= static_cast<int>(channels_.size())) return false;
    const Channel& c = channels_[static_cast<std::size_t>(channel)];
    if (open_) return Mix_Playing(channel) != 0 && (c.stream == nullptr || !c.stream->finished());
    return c.playing && (c.looping || c.playedSeconds < c.clip->file.seconds);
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

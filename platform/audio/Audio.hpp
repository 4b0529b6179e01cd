#pragma once
// Sound through SDL2_mixer: every AudioSource plays on a mixer channel of its own, a low-pass
// filter is an effect on that channel, and the master volume scales every channel. With no
// sound device (a headless run, a server) everything still works as state and plays silently:
// the same clips start on the same channels, and each ends when its length has gone by.

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/FrameModule.hpp"

struct AudioClip;
struct Mix_Chunk;
class SongStream;

/// The two volumes a player sets apart: the songs (every looping clip) and every other sound.
enum class SoundGroup { Music, Effects };

/// What the filter effect reads on the mixer's thread; written by the game thread.
struct ChannelFilter {
    std::atomic<bool> enabled{false};
    std::atomic<float> cutoffHz{5000.0f};
    std::atomic<float> resonanceQ{1.0f};
    /// Mixer rate, Hz; set before the effect is registered.
    float rate = 48000.0f;
    // Mixer-thread state: the biquad's history per speaker and the settings it was made for.
    float lastCutoff = -1.0f, lastQ = -1.0f;
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1[2] = {0, 0}, x2[2] = {0, 0}, y1[2] = {0, 0}, y2[2] = {0, 0};
    std::atomic<bool> resetHistory{true};
};

class Audio : public FrameModule {
  public:
    struct Options {
        /// Folder clip paths are relative to.
        std::string contentRoot = "content";
        /// Headless runs open no sound device (nobody listens, and a device's thread and
        /// decoded songs only cost time and memory) unless `sound` asks for one.
        bool headless = false;
        /// Hz. 48 kHz is what most devices run at natively, sparing a resampling step.
        int frequency = 48000;
        /// Headless: open a sound device all the same, the one SDL_AUDIODRIVER names if set
        /// ("disk" records the mix to a file).
        bool sound = false;
        /// Ogg Vorbis clips longer than this many seconds (the songs) are decoded as they play;
        /// shorter ones (the effects) are decoded whole, ready to start at once however often.
        double streamedLongerThan = 10.0;
    };

    explicit Audio(Options options);
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    /// False when no device opened: sources keep their state and stay silent.
    [[nodiscard]] bool deviceOpen() const { return open_; }
    [[nodiscard]] int frequency() const { return frequency_; }

    /// 0..1, scales every source; kept for the whole run (scene loads do not touch it). Values
    /// outside are clamped; NaN is refused and logged.
    void setMasterVolume(float volume);
    [[nodiscard]] float masterVolume() const { return master_; }
    /// 0..1, scales the group's sounds under the master volume; kept for the whole run. Values
    /// outside are clamped; NaN is refused and logged.
    void setGroupVolume(SoundGroup group, float volume);
    [[nodiscard]] float groupVolume(SoundGroup group) const;

    /// Pauses or resumes every channel (the window lost or regained focus).
    void setPaused(bool paused);
    [[nodiscard]] bool paused() const { return paused_; }

    /// Plays a clip (content-relative) once on a channel of no object: the sound outlives
    /// whatever made it (a spear gone as it strikes, a button whose press leaves the scene).
    /// At most kOneShotChannels sound at once; past that the oldest is cut.
    void playOnce(const std::string& path);
    /// How often playOnce was asked for `path` in this run, device or not.
    [[nodiscard]] int timesPlayedOnce(const std::string& path) const;
    /// How often `path` was started from its beginning in this run, one-shots included, device
    /// or not.
    [[nodiscard]] int timesStarted(const std::string& path) const;

    /// A song runs on across a scene load: a looping clip that the scene being torn down was
    /// playing keeps playing until the new scene is built, and a source of the new scene that
    /// starts the same clip takes it up where it is instead of from its beginning (a level's
    /// next section, or its reload after a death, keeps its music running). What no new source
    /// takes up stops once the new scene is built.
    void sceneUnloading(World& world) override;
    void sceneLoaded(World& world) override;
    /// Without a device, moves every playing clip on by the frame's real time.
    void animate(World& world, float scaledDelta) override;
    /// A landing, a spear's thunk and a click can overlap; more at once is noise.
    static constexpr std::size_t kOneShotChannels = 4;

    // ---- for AudioSource -------------------------------------------------------------------
    /// The clip of a content-relative path (WAV or OGG), loaded once: decoded with a device,
    /// or, for a song, kept as its file and decoded as it plays; null (logged once per path)
    /// when it cannot be used. Paths that leave the content folder are refused.
    const AudioClip* clip(const std::string& path);
    /// Why a clip cannot be used (a refused path, a WAV whose header claims more than the file
    /// holds, a file that does not decode), or nothing; the clip is then loaded. Needs no
    /// device: the file is read and its headers decoded all the same.
    [[nodiscard]] std::optional<std::string> clipFault(const std::string& path);
    /// A channel of its own for a source.
    int takeChannel();
    void giveBackChannel(int channel);
    /// Starts `clip` on `channel` from its beginning, through the channel's filter, and returns
    /// `channel`; or, for a looping clip that runs on from the scene before, frees `channel` and
    /// returns the channel the clip is playing on. The source plays on the returned channel.
    int start(int channel, const AudioClip* clip, bool loop);
    void halt(int channel);
    [[nodiscard]] bool channelPlaying(int channel) const;
    /// Source volume 0..1; the channel plays at it times the master volume.
    void setChannelVolume(int channel, float volume);
    /// What `channel` plays at, 0..1: its source's volume times its group's times the master
    /// volume (0 for no channel), device or not.
    [[nodiscard]] float heardVolume(int channel) const;
    [[nodiscard]] ChannelFilter* filter(int channel);

  private:
    void applyVolume(int channel);
    /// The channel playing `clip` on from the scene before, or -1.
    int runningOn(const AudioClip* clip) const;
    int oneShotChannel();
    /// The clip of `path`, read (and with a device decoded) the first time; `loaded` says
    /// whether it was this time.
    AudioClip& clipAt(const std::string& path, bool* loaded = nullptr);
    [[nodiscard]] bool streams(const AudioClip& clip) const;
    /// Plays what start() has set up on `channel` through the mixer.
    void sound(int channel);

    std::string contentRoot_;
    double streamedLongerThan_;
    bool open_ = false;
    bool paused_ = false;
    int frequency_ = 0;
    int speakers_ = 2;
    float master_ = 1.0f;
    float music_ = 1.0f;
    float effects_ = 1.0f;
    struct Channel {
        bool taken = false;
        float volume = 1.0f;
        /// What start() last played on it, and whether it loops.
        const AudioClip* clip = nullptr;
        bool looping = false;
        /// Started and neither halted nor (without a device) past its clip's length.
        bool playing = false;
        /// Without a device: the real time it has played since it started.
        double playedSeconds = 0.0;
        /// Running on across a scene load, waiting for a source of the new scene.
        bool runningOn = false;
        std::unique_ptr<ChannelFilter> filter = std::make_unique<ChannelFilter>();
        /// With a device, the song it plays, decoded as the mixer takes it.
        std::unique_ptr<SongStream> stream;
    };
    std::vector<Channel> channels_;

    std::vector<int> oneShots_;  // the one-shot channels, the longest-used first
    std::map<std::string, int> playedOnce_;
    std::map<const AudioClip*, int> started_;
    bool loading_ = false;
    std::map<std::string, std::unique_ptr<AudioClip>> clips_;
    /// A streamed song's channel plays this silence, looped, for the song to replace.
    std::vector<unsigned char> silence_;
    Mix_Chunk* carrier_ = nullptr;
};

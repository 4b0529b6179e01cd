#pragma once
// Sound through SDL2_mixer: every AudioSource plays on a mixer channel of its own, a low-pass
// filter is an effect on that channel, and the master volume scales every channel. With no
// sound device (a server, a test machine) everything still works as state and plays silently.

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/FrameModule.hpp"

struct Mix_Chunk;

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
        /// Headless runs use SDL's "dummy" driver unless SDL_AUDIODRIVER names another.
        bool headless = false;
        /// Hz. 48 kHz is what most devices run at natively, sparing a resampling step.
        int frequency = 48000;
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
    /// How often `path` was started from its beginning in this run, one-shots included (with a
    /// device; without one nothing starts).
    [[nodiscard]] int timesStarted(const std::string& path) const;

    /// A song runs on across a scene load: a looping clip that the scene being torn down was
    /// playing keeps playing until the new scene is built, and a source of the new scene that
    /// starts the same clip takes it up where it is instead of from its beginning (a level's
    /// next section, or its reload after a death, keeps its music running). What no new source
    /// takes up stops once the new scene is built.
    void sceneUnloading(World& world) override;
    void sceneLoaded(World& world) override;
    /// A landing, a spear's thunk and a click can overlap; more at once is noise.
    static constexpr std::size_t kOneShotChannels = 4;

    // ---- for AudioSource -------------------------------------------------------------------
    /// The decoded clip of a content-relative path (WAV or OGG), loaded once; null (logged once
    /// per path) when it cannot be used. Paths that leave the content folder are refused.
    Mix_Chunk* clip(const std::string& path);
    /// Why a clip cannot be used (a refused path, a WAV whose header claims more than the file
    /// holds, a file that does not decode), or nothing; the clip is then loaded. Without a
    /// device nothing decodes: the check opens a silent one.
    [[nodiscard]] std::optional<std::string> clipFault(const std::string& path);
    /// A channel of its own for a source, or -1 without a device.
    int takeChannel();
    void giveBackChannel(int channel);
    /// Starts `chunk` on `channel` from its beginning, through the channel's filter, and returns
    /// `channel`; or, for a looping chunk that runs on from the scene before, frees `channel` and
    /// returns the channel the chunk is playing on. The source plays on the returned channel.
    int start(int channel, Mix_Chunk* chunk, bool loop);
    void halt(int channel);
    [[nodiscard]] bool channelPlaying(int channel) const;
    /// Source volume 0..1; the channel plays at it times the master volume.
    void setChannelVolume(int channel, float volume);
    /// What `channel` plays at, 0..1: its source's volume times its group's times the master
    /// volume (0 for no channel).
    [[nodiscard]] float heardVolume(int channel) const;
    [[nodiscard]] ChannelFilter* filter(int channel);

  private:
    void applyVolume(int channel);
    /// The channel playing `chunk` on from the scene before, or -1.
    int runningOn(const Mix_Chunk* chunk) const;
    int oneShotChannel();

    std::string contentRoot_;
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
        Mix_Chunk* chunk = nullptr;
        bool looping = false;
        /// Running on across a scene load, waiting for a source of the new scene.
        bool runningOn = false;
        std::unique_ptr<ChannelFilter> filter = std::make_unique<ChannelFilter>();
    };
    std::vector<Channel> channels_;
    [[nodiscard]] std::optional<std::string> pathOrHeaderFault(const std::string& path) const;
    Mix_Chunk* load(const std::string& path, std::string& fault) const;

    std::vector<int> oneShots_;  // the one-shot channels, the longest-used first
    std::map<std::string, int> playedOnce_;
    std::map<Mix_Chunk*, int> started_;
    bool loading_ = false;
    std::map<std::string, Mix_Chunk*> clips_;
    std::map<std::string, std::string> clipFaults_;
};

// Sound through the real mixer, written to a file by SDL's disk driver and measured there.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <vector>

#include "platform/Log.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/AudioSource.hpp"
#include "tests/support/Recorder.hpp"

namespace fs = std::filesystem;

namespace {
// Shared by the generated tones and the options given to Audio, so both name the same rate.
constexpr int kRate = 48000;
// Long enough for a dozen mixer buffers, short enough to keep the suite quick.
constexpr Uint32 kListenMs = 300;

// Writes a 16-bit mono sine with the 44-byte header in front. The peak of 12000 leaves room below
// 32767 and gives an RMS of about 8485, the figure to hold against the thresholds of 1000 in the
// tests.
void writeTone(const fs::path& file, float hz, float seconds) {
    const auto frames = static_cast<std::uint32_t>(seconds * kRate);
    std::vector<std::int16_t> pcm(frames);
    for (std::uint32_t i = 0; i < frames; ++i)
        pcm[i] =
            static_cast<std::int16_t>(12000.0 * std::sin(2.0 * std::numbers::pi * hz * i / kRate));
    std::ofstream out(file, std::ios::binary);
    // Writes the value's bytes in the machine's own order, which is the order WAV expects on a
    // little-endian host.
    const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file. One second has 48000 frames and
    // 96000 data bytes, so this field is 96036.
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    // Bytes per second: one channel of 2 bytes per sample. The next field is the size of one
    // frame, again 2.
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(frames * 2);
    out.write(reinterpret_cast<const char*>(pcm.data()),
              static_cast<std::streamsize>(pcm.size() * 2));
}

/// RMS of the samples between two fractions of the recording's length.
double rmsBetween(const fs::path& raw, double from, double to) {
    // The recording is bare 16-bit samples with no header, so the whole file is taken as data.
    // Fractions become sample indices: of 1000 samples, 0.5 to 0.75 covers 500 to 749.
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    const std::size_t n = bytes.size() / 2;
    const auto* pcm = reinterpret_cast<const std::int16_t*>(bytes.data());
    double sum = 0;
    std::size_t count = 0;
    for (auto i = static_cast<std::size_t>(from * double(n));
         i < static_cast<std::size_t>(to * double(n)); ++i, ++count)
        sum += double(pcm[i]) * pcm[i];
    // A missing or empty recording, or an empty range, counts as silence instead of dividing by
    // zero.
    return count == 0 ? 0.0 : std::sqrt(sum / double(count));
}

// For amplitude ratios such as two RMS values: 10 times is 20 dB, half is about -6 dB, and equal
// levels give 0.
double decibels(double ratio) {
    return 20.0 * std::log10(ratio);
}

/// What a source played, and how.
struct Song {
    const char* clip = "tone5k.wav";
    bool loop = true;
    /// Everything streams at 0 (an Ogg clip); nothing at the default (the fixtures' clips).
    double streamedLongerThan = Audio::Options{}.streamedLongerThan;
};

/// The scene's music: `clip` at half volume.
void addMusic(World& w, const char* clip, bool loop) {
    auto* source = w.createObject("Music").addPart<AudioSource>();
    source->setClip(clip);
    source->loop = loop;
    source->setVolume(0.5f);
    source->play();
}

/// The scenes of a level's sections and their neighbours: "Wood" and its ridge loop `song`,
/// "Clearing" loops `other`, "Hollow" plays `song` once and "Silence" has no music.
void addScenes(World& world, const char* song, const char* other,
               void (*music)(World&, const char*, bool)) {
    const auto playing = [music](const char* clip, bool loop) {
        return [music, clip, loop](World& w) { music(w, clip, loop); };
    };
    world.scenes().add("Wood", playing(song, true));
    world.scenes().add("Wood · the ridge", playing(song, true));
    world.scenes().add("Clearing", playing(other, true));
    world.scenes().add("Hollow", playing(song, false));
    world.scenes().add("Silence", [](World& w) { w.createObject("Nothing"); });
}

class Sound : public ::testing::Test {
  protected:
    void SetUp() override {
        devlog::setStderr(false);
        dir = fs::temp_directory_path() / ("tolvaren_audio_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        writeTone(dir / "tone5k.wav", 5000.0f, 1.0f);
        writeTone(dir / "other.wav", 440.0f, 1.0f);
        // Two shipped effects stand in for songs: short enough to end (and loop) while a test
        // listens.
        for (const char* clip : {"jump.ogg", "land.ogg"})
            fs::copy_file(fs::path(TOLVAREN_SOURCE_DIR) / "content/audio" / clip, dir / clip);
    }
    void TearDown() override {
        fs::remove_all(dir);
        devlog::setStderr(true);
    }

    struct Heard {
        /// Of the later part of the output, well after `whilePlaying` has run.
        double rms;
        /// The source at the end.
        bool playing;
        int timesStarted;
    };

    /// Plays `song` (by default the 5 kHz tone, looping) for a moment on the disk driver.
    Heard listen(const std::function<void(World&, AudioSource&)>& setUp,
                 const std::function<void(World&)>& whilePlaying = {}, const Song& song = {}) {
        const fs::path out = dir / ("out" + std::to_string(++runs) + ".raw");
        SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
        SDL_setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
        Heard heard{};
        {
            World world;
            Audio::Options options{dir.string(), false, kRate};
            options.streamedLongerThan = song.streamedLongerThan;
            Audio& audio = world.addModule(std::make_unique<Audio>(options));
            EXPECT_TRUE(audio.deviceOpen());
            AudioSource* source = world.createObject("Music").addPart<AudioSource>();
            source->setClip(song.clip);
            source->loop = song.loop;
            setUp(world, *source);
            source->play();
            if (whilePlaying) whilePlaying(world);
            SDL_Delay(kListenMs);
            heard.playing = source->isPlaying();
            heard.timesStarted = audio.timesStarted(song.clip);
        }
        heard.rms = rmsBetween(out, 0.6, 0.95);
        return heard;
    }

    void runOnAcrossScenes(const Song& song);

    fs::path dir;
    int runs = 0;
};
}  // namespace

TEST_F(Sound, TheLowPassFilterMufflesAHighTone) {
    const double open = listen([](World&, AudioSource&) {}).rms;
    const double muffled = listen([](World&, AudioSource& s) {
                               auto* lp = s.object().addPart<AudioLowPassFilter>();
                               lp->setCutoffFrequency(500.0f);
                               lp->setEnabled(true);
                           }).rms;
    const double switchedOff = listen([](World&, AudioSource& s) {
                                   auto* lp = s.object().addPart<AudioLowPassFilter>();
                                   lp->setCutoffFrequency(500.0f);
                                   lp->setEnabled(false);
                               }).rms;
    ASSERT_GT(open, 1000.0);
    EXPECT_GE(decibels(open / std::max(muffled, 1.0)), 10.0);
    EXPECT_LT(std::fabs(decibels(open / switchedOff)), 1.0);
}

TEST_F(Sound, MasterVolumeZeroSilencesAndOneRestores) {
    const double full = listen([](World&, AudioSource&) {}).rms;
    const double silent =
        listen([](World& w, AudioSource&) { w.module<Audio>()->setMasterVolume(0.0f); }).rms;
    const double restored =
        listen([](World& w, AudioSource&) { w.module<Audio>()->setMasterVolume(0.0f); },
               [](World& w) { w.module<Audio>()->setMasterVolume(1.0f); })
            .rms;
    ASSERT_GT(full, 1000.0);
    EXPECT_LT(silent, 1.0);
    EXPECT_LT(std::fabs(decibels(full / restored)), 1.0);
}

// Only the state of the source matters here, so the dummy driver is enough and nothing is
// recorded. After a different clip is assigned, play() must be called again.
TEST_F(Sound, AssigningAClipStopsTheSourceUnlessItIsTheSameClip) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    World world;
    world.addModule(std::make_unique<Audio>(Audio::Options{dir.string(), false, kRate}));
    AudioSource* source = world.createObject("Music").addPart<AudioSource>();
    source->loop = true;
    source->setClip("tone5k.wav");
    source->play();
    EXPECT_TRUE(source->isPlaying());
    source->setClip("tone5k.wav");
    EXPECT_TRUE(source->isPlaying());
    source->setClip("other.wav");
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->clip(), "other.wav");
    source->play();
    EXPECT_TRUE(source->isPlaying());
    source->stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(Sound, MasterVolumeStaysInsideZeroToOne) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    World world;
    Audio& audio =
        world.addModule(std::make_unique<Audio>(Audio::Options{dir.string(), false, kRate}));
    // Each pair is the value set and the value read back: below the range gives 0, above it gives
    // 1, and NaN, which compares false with everything, must end up as 1.
    const std::vector<std::pair<float, float>> cases = {
        {0.5f, 0.5f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {std::nanf(""), 1.0f}};
    for (const auto& [set, expected] : cases) {
        audio.setMasterVolume(set);
        EXPECT_EQ(audio.masterVolume(), expected) << set;
    }
}

TEST_F(Sound, WithoutADeviceSourcesKeepTheirStateSilently) {
    // SDL knows no driver of this name, so opening the device fails.
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Must exist before the Audio module is created, or the one line logged about the device would
    // be missed.
    devlog::Capture log;
    World world;
    Audio& audio =
        world.addModule(std::make_unique<Audio>(Audio::Options{dir.string(), false, kRate}));
    EXPECT_FALSE(audio.deviceOpen());
    EXPECT_EQ(log.lines().size(), 1u);
    AudioSource* source = world.createObject("Music").addPart<AudioSource>();
    source->setClip("tone5k.wav");
    source->play();
    EXPECT_TRUE(source->isPlaying());
    source->setClip("other.wav");
    EXPECT_FALSE(source->isPlaying());
    source->play();
    // Deactivating the object stops its source, and play() has no effect while the object stays
    // inactive.
    source->object().setActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->play();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(Sound, ClipsOutsideTheContentFolderAreRefused) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    World world;
    Audio& audio =
        world.addModule(std::make_unique<Audio>(Audio::Options{dir.string(), false, kRate}));
    // Covers climbing out directly, an absolute path, climbing out after first going down
    // ("a/../../b.wav" amounts to "../b.wav"), and a plain name with no file behind it.
    for (const char* path : {"../tone5k.wav", "/etc/passwd", "a/../../b.wav", "missing.wav"}) {
        // A new capture for each path, so the count of one line belongs to that path alone.
        devlog::Capture log;
        EXPECT_EQ(audio.clip(path), nullptr) << path;
        EXPECT_EQ(log.lines().size(), 1u) << path;
    }
}

TEST_F(Sound, AOneShotSoundsWithNoObjectAndIsCounted) {
    const fs::path out = dir / "oneShot.raw";
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    {
        World world;
        Audio& audio =
            world.addModule(std::make_unique<Audio>(Audio::Options{dir.string(), false, kRate}));
        ASSERT_TRUE(audio.deviceOpen());
        // The clip lasts one second, longer than the listening time, so it fills the measured part
        // without looping.
        audio.playOnce("tone5k.wav");
        EXPECT_EQ(audio.timesPlayedOnce("tone5k.wav"), 1);
        EXPECT_EQ(audio.timesPlayedOnce("other.wav"), 0);
        SDL_Delay(kListenMs);
    }
    EXPECT_GT(rmsBetween(out, 0.6, 0.95), 1000.0);
}

TEST_F(Sound, OneShotsPastTheirChannelsOrWithoutADeviceAreCountedAndNeverFail) {
    for (const char* driver : {"dummy", "no-such-driver"}) {
        SCOPED_TRACE(driver);
        SDL_setenv("SDL_AUDIODRIVER", driver, 1);
        devlog::Capture log;
        World world;
        Audio& audio =
            world.addModule(std::make_unique<Audio>(Audio::Options{dir.string(), false, kRate}));
        // More than the one-shot channels can hold, whatever their number: 8 channels would give
        // 17 requests. The clip lasts a second, so the early ones are still sounding when the
        // later ones arrive. The count is of requests, not of sounds heard.
        const int asked = static_cast<int>(Audio::kOneShotChannels) * 2 + 1;
        for (int i = 0; i < asked; ++i) audio.playOnce("tone5k.wav");
        EXPECT_EQ(audio.timesPlayedOnce("tone5k.wav"), asked);
        // A source of an object still gets a channel of its own beside them.
        AudioSource* source = world.createObject("Music").addPart<AudioSource>();
        source->setClip("other.wav");
        source->play();
        EXPECT_TRUE(source->isPlaying());
    }
}

// A level's sections, and its reload after a death: each scene has its own music object.
// Both for songs decoded whole and for songs streamed from their files.
TEST_F(Sound, ALoopingSongRunsOnIntoTheNextSceneThatPlaysItAndStopsInOneThatDoesNot) {
    for (const Song& song : {Song{"tone5k.wav"}, Song{"jump.ogg", true, 0.0}}) {
        SCOPED_TRACE(song.clip);
        runOnAcrossScenes(song);
    }
}

void Sound::runOnAcrossScenes(const Song& song) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    World world;
    Audio::Options options{dir.string(), false, kRate};
    options.streamedLongerThan = song.streamedLongerThan;
    Audio& audio = world.addModule(std::make_unique<Audio>(options));
    ASSERT_TRUE(audio.deviceOpen());
    const char* other = song.clip == std::string("jump.ogg") ? "land.ogg" : "other.wav";
    addScenes(world, song.clip, other, addMusic);

    struct Step {
        const char* scene;
        int toneStarts;  // of the song, so far
        bool playing;    // the scene's music
    };
    const Step steps[] = {
        {"Wood", 1, true},
        {"Wood · the ridge", 1, true},  // runs on: not started again
        {"Wood · the ridge", 1, true},  // a reload of the same section
        {"Clearing", 1, true},          // another song starts
        {"Wood", 2, true},              // the old one, from its beginning
        {"Silence", 2, false},          // nobody takes it up: it stops (below)
        {"Wood", 3, true},
        {"Hollow", 4, true},  // the same clip not looping is a sound of its own
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(world.loadSceneNow(s.scene)) << s.scene;
        EXPECT_EQ(audio.timesStarted(song.clip), s.toneStarts) << s.scene;
        const SceneObject* music = world.find("Music");
        EXPECT_EQ(music != nullptr && music->getPart<AudioSource>()->isPlaying(), s.playing)
            << s.scene;
        EXPECT_EQ(Mix_Playing(-1), s.playing ? 1 : 0) << s.scene << ": channels sounding";
    }
}

// The songs are decoded as they play: looping, ending, muffling and restarting as a clip decoded
// whole does (the clips here are shorter than the time the test listens).
TEST_F(Sound, AStreamedSongLoopsEndsRestartsAndIsMuffledAsADecodedOne) {
    const auto nothing = [](World&, AudioSource&) {};
    const auto muffle = [](World&, AudioSource& s) {
        auto* lp = s.object().addPart<AudioLowPassFilter>();
        lp->setCutoffFrequency(60.0f);
        lp->setEnabled(true);
    };
    const Heard decoded = listen(nothing, {}, {"jump.ogg", true});
    const Heard looping = listen(nothing, {}, {"jump.ogg", true, 0.0});
    const Heard once = listen(nothing, {}, {"jump.ogg", false, 0.0});
    const Heard muffled = listen(muffle, {}, {"jump.ogg", true, 0.0});
    const Heard restarted = listen(nothing,
                                   [](World& w) {
                                       auto* song = w.find("Music")->getPart<AudioSource>();
                                       SDL_Delay(kListenMs);
                                       EXPECT_FALSE(song->isPlaying());
                                       song->play();
                                       EXPECT_TRUE(song->isPlaying());
                                   },
                                   {"jump.ogg", false, 0.0});
    ASSERT_GT(decoded.rms, 300.0) << "the clip's second round, decoded whole";
    // Where the window falls in the clip's round moves the figures a little.
    EXPECT_LT(std::fabs(decibels(decoded.rms / looping.rms)), 2.0) << looping.rms;
    EXPECT_TRUE(looping.playing);
    EXPECT_LT(once.rms, 1.0) << "over once it has played";
    EXPECT_FALSE(once.playing);
    EXPECT_GE(decibels(looping.rms / std::max(muffled.rms, 1.0)), 10.0) << muffled.rms;
    EXPECT_GT(restarted.rms, 300.0) << "from its beginning again";
    EXPECT_EQ(restarted.timesStarted, 2);
}

namespace {
/// What a run of scenes made of the sounds, as the game and its tests can see it.
struct SoundEvents {
    std::vector<int> toneStarts;  // of tone5k.wav, after each scene
    std::vector<bool> songPlaying;
    std::vector<float> songHeard;
    int otherStarts = 0;
    std::vector<std::string> faults;
    bool operator==(const SoundEvents&) const = default;
};

/// The scene's music, with a one-shot and two clips that cannot be used beside it.
void addMusicAndMore(World& w, const char* clip, bool loop) {
    addMusic(w, clip, loop);
    w.module<Audio>()->playOnce("other.wav");
    for (const char* faulty : {"missing.ogg", "huge.wav"}) {
        auto* bad = w.createObject(faulty).addPart<AudioSource>();
        bad->setClip(faulty);
        bad->play();
    }
}
}  // namespace

// Headless, nobody listens: no device opens, and the sounds start, run on across scene loads,
// and are refused as with a device.
TEST_F(Sound, AHeadlessRunOpensNoDeviceAndHasTheSameSoundEvents) {
    std::ofstream(dir / "huge.wav", std::ios::binary) << std::string(
        "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x44\xac\0\0\x02\0"
        "\x10\0data\xff\xff\xff\xff",
        44);
    const char* scenes[] = {"Wood", "Wood · the ridge", "Clearing", "Wood", "Silence", "Hollow"};
    const auto play = [&](bool headless) {
        const fs::path recording = dir / "headless.raw";
        SDL_setenv("SDL_AUDIODRIVER", headless ? "disk" : "dummy", 1);
        SDL_setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
        devlog::Capture log;
        SoundEvents events;
        {
            World world;
            Audio& audio = world.addModule(
                std::make_unique<Audio>(Audio::Options{dir.string(), headless, kRate}));
            EXPECT_EQ(audio.deviceOpen(), !headless);
            addScenes(world, "tone5k.wav", "other.wav", addMusicAndMore);
            for (const char* scene : scenes) {
                EXPECT_TRUE(world.loadSceneNow(scene)) << scene;
                world.runFrame(1.0f / 60.0f);
                events.toneStarts.push_back(audio.timesStarted("tone5k.wav"));
                const SceneObject* music = world.find("Music");
                const auto* song = music != nullptr ? music->getPart<AudioSource>() : nullptr;
                events.songPlaying.push_back(song != nullptr && song->isPlaying());
                events.songHeard.push_back(song != nullptr ? song->heardVolume() : -1.0f);
            }
            events.otherStarts = audio.timesStarted("other.wav");
        }
        for (const std::string& line : log.lines())
            if (line.rfind("audio: ", 0) == 0) events.faults.push_back(line);
        EXPECT_EQ(fs::exists(recording), false) << "a device was opened headless";
        return events;
    };
    const SoundEvents withDevice = play(false);
    const SoundEvents headless = play(true);
    EXPECT_EQ(headless, withDevice);
    EXPECT_EQ(headless.toneStarts, (std::vector<int>{1, 1, 1, 2, 2, 3}));
    EXPECT_EQ(headless.songPlaying, (std::vector<bool>{true, true, true, true, false, true}));
    EXPECT_EQ(headless.songHeard, (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f, -1.0f, 0.5f}));
    EXPECT_EQ(headless.otherStarts, 6) << "five one-shots and a song";
    ASSERT_EQ(headless.faults.size(), 2u) << ::testing::PrintToString(headless.faults);
    EXPECT_NE(headless.faults[0].find("cannot load clip \"missing.ogg\""), std::string::npos);
    EXPECT_NE(headless.faults[1].find("a WAV chunk of 4294967295 bytes"), std::string::npos);
}

TEST_F(Sound, WithoutADeviceAClipEndsOnceItsLengthOfRealTimeHasGoneBy) {
    World world;
    Audio& audio =
        world.addModule(std::make_unique<Audio>(Audio::Options{dir.string(), true, kRate}));
    ASSERT_FALSE(audio.deviceOpen());
    world.setTimeScale(0.3f);  // a death's slow motion slows no sound
    AudioSource* tone = world.createObject("Tone").addPart<AudioSource>();
    tone->setClip("tone5k.wav");  // 1 s
    AudioSource* song = world.createObject("Song").addPart<AudioSource>();
    song->setClip("other.wav");
    song->loop = true;
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) world.runFrame(1.0f / 60.0f);
    };
    tone->play();
    song->play();
    frames(58);
    EXPECT_TRUE(tone->isPlaying());
    frames(3);
    EXPECT_FALSE(tone->isPlaying());
    EXPECT_TRUE(song->isPlaying()) << "a looping clip plays until stopped";
    // Paused (the window lost focus), a clip stands still.
    tone->play();
    audio.setPaused(true);
    frames(120);
    EXPECT_TRUE(tone->isPlaying());
    audio.setPaused(false);
    frames(61);
    EXPECT_FALSE(tone->isPlaying());
    EXPECT_EQ(audio.timesStarted("tone5k.wav"), 2);
}

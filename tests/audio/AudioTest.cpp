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
constexpr int kRate = 48000;
// Long enough for a dozen mixer buffers, short enough to keep the suite quick.
constexpr Uint32 kListenMs = 300;

void writeTone(const fs::path& file, float hz, float seconds) {
    const auto frames = static_cast<std::uint32_t>(seconds * kRate);
    std::vector<std::int16_t> pcm(frames);
    for (std::uint32_t i = 0; i < frames; ++i)
        pcm[i] =
            static_cast<std::int16_t>(12000.0 * std::sin(2.0 * std::numbers::pi * hz * i / kRate));
    std::ofstream out(file, std::ios::binary);
    const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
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
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    const std::size_t n = bytes.size() / 2;
    const auto* pcm = reinterpret_cast<const std::int16_t*>(bytes.data());
    double sum = 0;
    std::size_t count = 0;
    for (auto i = static_cast<std::size_t>(from * double(n));
         i < static_cast<std::size_t>(to * double(n)); ++i, ++count)
        sum += double(pcm[i]) * pcm[i];
    return count == 0 ? 0.0 : std::sqrt(sum / double(count));
}

double decibels(double ratio) {
    return 20.0 * std::log10(ratio);
}

class Sound : public ::testing::Test {
  protected:
    void SetUp() override {
        devlog::setStderr(false);
        dir = fs::temp_directory_path() / ("tolvaren_audio_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        writeTone(dir / "tone5k.wav", 5000.0f, 1.0f);
        writeTone(dir / "other.wav", 440.0f, 1.0f);
    }
    void TearDown() override {
        fs::remove_all(dir);
        devlog::setStderr(true);
    }

    /// Plays the 5 kHz tone for a moment on the disk driver; returns the RMS of the later part of
    /// the output, well after `whilePlaying` has run.
    double listen(const std::function<void(World&, AudioSource&)>& setUp,
                  const std::function<void(World&)>& whilePlaying = {}) {
        const fs::path out = dir / ("out" + std::to_string(++runs) + ".raw");
        SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
        SDL_setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
        {
            World world;
            Audio& audio = world.addModule(
                std::make_unique<Audio>(Audio::Options{dir.string(), false, kRate}));
            EXPECT_TRUE(audio.deviceOpen());
            AudioSource* source = world.createObject("Music").addPart<AudioSource>();
            source->setClip("tone5k.wav");
            source->loop = true;
            setUp(world, *source);
            source->play();
            if (whilePlaying) whilePlaying(world);
            SDL_Delay(kListenMs);
        }
        return rmsBetween(out, 0.6, 0.95);
    }

    fs::path dir;
    int runs = 0;
};
}  // namespace

TEST_F(Sound, TheLowPassFilterMufflesAHighTone) {
    const double open = listen([](World&, AudioSource&) {});
    const double muffled = listen([](World&, AudioSource& s) {
        auto* lp = s.object().addPart<AudioLowPassFilter>();
        lp->setCutoffFrequency(500.0f);
        lp->setEnabled(true);
    });
    const double switchedOff = listen([](World&, AudioSource& s) {
        auto* lp = s.object().addPart<AudioLowPassFilter>();
        lp->setCutoffFrequency(500.0f);
        lp->setEnabled(false);
    });
    ASSERT_GT(open, 1000.0);
    EXPECT_GE(decibels(open / std::max(muffled, 1.0)), 10.0);
    EXPECT_LT(std::fabs(decibels(open / switchedOff)), 1.0);
}

TEST_F(Sound, MasterVolumeZeroSilencesAndOneRestores) {
    const double full = listen([](World&, AudioSource&) {});
    const double silent =
        listen([](World& w, AudioSource&) { w.module<Audio>()->setMasterVolume(0.0f); });
    const double restored =
        listen([](World& w, AudioSource&) { w.module<Audio>()->setMasterVolume(0.0f); },
               [](World& w) { w.module<Audio>()->setMasterVolume(1.0f); });
    ASSERT_GT(full, 1000.0);
    EXPECT_LT(silent, 1.0);
    EXPECT_LT(std::fabs(decibels(full / restored)), 1.0);
}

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
    const std::vector<std::pair<float, float>> cases = {
        {0.5f, 0.5f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {std::nanf(""), 1.0f}};
    for (const auto& [set, expected] : cases) {
        audio.setMasterVolume(set);
        EXPECT_EQ(audio.masterVolume(), expected) << set;
    }
}

TEST_F(Sound, WithoutADeviceSourcesKeepTheirStateSilently) {
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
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
    for (const char* path : {"../tone5k.wav", "/etc/passwd", "a/../../b.wav", "missing.wav"}) {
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
TEST_F(Sound, ALoopingSongRunsOnIntoTheNextSceneThatPlaysItAndStopsInOneThatDoesNot) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    World world;
    Audio& audio =
        world.addModule(std::make_unique<Audio>(Audio::Options{dir.string(), false, kRate}));
    ASSERT_TRUE(audio.deviceOpen());
    const auto scenePlaying = [](const char* clip, bool loop) {
        return [clip, loop](World& w) {
            auto* source = w.createObject("Music").addPart<AudioSource>();
            source->setClip(clip);
            source->loop = loop;
            source->setVolume(0.5f);
            source->play();
        };
    };
    world.scenes().add("Wood", scenePlaying("tone5k.wav", true));
    world.scenes().add("Wood · the ridge", scenePlaying("tone5k.wav", true));
    world.scenes().add("Clearing", scenePlaying("other.wav", true));
    world.scenes().add("Hollow", scenePlaying("tone5k.wav", false));
    world.scenes().add("Silence", [](World& w) { w.createObject("Nothing"); });

    struct Step {
        const char* scene;
        int toneStarts;  // of tone5k.wav, so far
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
        EXPECT_EQ(audio.timesStarted("tone5k.wav"), s.toneStarts) << s.scene;
        const SceneObject* music = world.find("Music");
        EXPECT_EQ(music != nullptr && music->getPart<AudioSource>()->isPlaying(), s.playing)
            << s.scene;
        EXPECT_EQ(Mix_Playing(-1), s.playing ? 1 : 0) << s.scene << ": channels sounding";
    }
}

// The whole game in one run, as CI plays it: from the menu through the five levels and back to
// the menu, with exactly one song playing in every scene.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "audio_ui/MusicManager.hpp"
#include "platform/audio/AudioSource.hpp"
#include "tests/support/DemoRun.hpp"
#include "tests/support/SongsPlaying.hpp"

namespace {
using support::songsPlaying;

/// Adds the name of every clip that a source other than the music plays now.
void collectEffects(World& world, std::set<std::string>& heard) {
    for (const SceneObject* o : world.allObjects()) {
        const auto* source = o->getPart<AudioSource>();
        if (source != nullptr && source->isPlaying() && o->getScript<MusicManager>() == nullptr)
            heard.insert(std::filesystem::path(source->clip()).stem().string());
    }
}

/// The levels in order: a restarted level, and the later sections of a level (named after it,
/// "Level 4 · the ridge"), counted once as that level.
std::vector<std::string> chainOf(const std::vector<std::string>& scenes) {
    std::vector<std::string> chain;
    for (const std::string& s : scenes) {
        const std::string level = s.substr(0, s.find(" · "));
        if (chain.empty() || chain.back() != level) chain.push_back(level);
    }
    return chain;
}
}  // namespace

TEST(FullRun, PlaysFromTheMenuThroughEveryLevelBackToTheMenuWithOneSongEachAndItsSounds) {
    std::vector<std::string> framesWithoutOneSong;
    std::set<std::string> effectsHeard;
    const support::DemoRun run = support::playShippedReplay("full-run.replay", [&](World& world,
                                                                                   long frame) {
        collectEffects(world, effectsHeard);
        const int songs = songsPlaying(world);
        if (songs != 1)
            framesWithoutOneSong.push_back(world.activeSceneName() + " frame " +
                                           std::to_string(frame) + ": " + std::to_string(songs));
    });
    if (std::getenv("TOLVAREN_TRACE") != nullptr)
        for (std::size_t i = 0; i < run.scenes.size(); ++i)
            std::printf("%s at replay frame %ld\n", run.scenes[i].c_str(), run.sceneFrames[i]);
    EXPECT_EQ(chainOf(run.scenes),
              (std::vector<std::string>{"MainMenu", "Level 1", "Level 2", "Level 3", "Level 4",
                                        "Level 5", "MainMenu"}));
    // The sounds of the run: bites, berries, drums, the chief, and the animal's jumps and hurts,
    // the hunters' spears, the buffalo's charge and the wolf's howl.
    for (const char* effect : {"bite", "berry", "drum", "chiefShout", "jump", "hurt", "spearThrow",
                               "buffaloCharge", "wolfHowl"})
        EXPECT_TRUE(effectsHeard.contains(effect)) << effect;
    EXPECT_TRUE(framesWithoutOneSong.empty())
        << framesWithoutOneSong.size() << " frames, the first " << framesWithoutOneSong.front();
}

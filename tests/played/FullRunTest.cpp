// The whole game in one run, as CI plays it: from the menu through the five levels and their
// sections back to the menu, with exactly one song playing in every scene, and no stretch between
// two loads that a death would make a player play again for long.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "audio_ui/MusicManager.hpp"
#include "platform/audio/AudioSource.hpp"
#include "player/OpenDrums.hpp"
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

/// "Level 2 · the escarpment" -> "Level 2": the level a section belongs to.
std::string levelOf(const std::string& scene) {
    return scene.substr(0, scene.find(" \xC2\xB7 "));
}

/// The levels in order, a restarted level and a level's sections counted once.
std::vector<std::string> chainOf(const std::vector<std::string>& scenes) {
    std::vector<std::string> chain;
    for (const std::string& s : scenes)
        if (chain.empty() || chain.back() != levelOf(s)) chain.push_back(levelOf(s));
    return chain;
}

/// The ending has begun: the last note has been closed and its cutscene plays.
bool endingPlays(const World& world) {
    const SceneObject* player = world.find("Player");
    const auto* drums = player != nullptr ? player->getScript<OpenDrums>() : nullptr;
    const SceneObject* ending = drums != nullptr ? drums->finalTimeline.get() : nullptr;
    return ending != nullptr && ending->activeSelf();
}

// The longest stretch of play between two scene loads, the menu's and the ending's aside: the
// most a death can send a player back (50 s of an expert's play).
constexpr long kLongestStretchFrames = 50 * 60;
}  // namespace

TEST(FullRun, PlaysFromTheMenuThroughEveryLevelBackToTheMenuWithOneSongEachAndItsSounds) {
    std::vector<std::string> framesWithoutOneSong;
    std::set<std::string> effectsHeard;
    long endingFrame = 0;
    const support::DemoRun run = support::playShippedReplay("full-run.replay", [&](World& world,
                                                                                   long frame) {
        collectEffects(world, effectsHeard);
        if (endingFrame == 0 && endingPlays(world)) endingFrame = frame;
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
    ASSERT_GT(endingFrame, 0) << "the ending never plays";
    for (std::size_t i = 0; i + 1 < run.scenes.size(); ++i) {
        if (run.scenes[i] == "MainMenu") continue;
        const long end = std::min(run.sceneFrames[i + 1], endingFrame);
        EXPECT_LE(end - run.sceneFrames[i], kLongestStretchFrames)
            << run.scenes[i] << " from replay frame " << run.sceneFrames[i];
    }
    EXPECT_TRUE(framesWithoutOneSong.empty())
        << framesWithoutOneSong.size() << " frames, the first " << framesWithoutOneSong.front();
}

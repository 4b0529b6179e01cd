// A shipped level played headless opens no sound device, and its sounds are the ones a run with
// a device makes: the same clips start as often, and the play is the same.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/Log.hpp"
#include "platform/audio/Audio.hpp"
#include "tests/support/DemoRun.hpp"

namespace {
struct Heard {
    bool deviceOpen = false;
    /// Per shipped clip: starts from its beginning, and one-shots asked for.
    std::map<std::string, std::pair<int, int>> clips;
    /// The sound's lines in the development log (a clip that cannot be used).
    std::vector<std::string> audioLines;
    support::DemoRun run;
};

std::vector<std::string> shippedClips() {
    std::vector<std::string> clips;
    for (const auto& file :
         std::filesystem::directory_iterator(support::shippedContent() + "/audio"))
        if (file.path().extension() == ".ogg")
            clips.push_back("audio/" + file.path().filename().string());
    return clips;
}

Heard playLevel3(bool sound) {
    const std::vector<std::string> clips = shippedClips();
    Heard heard;
    devlog::Capture log;
    heard.run = support::playShippedReplay(
        "level3.replay",
        [&](World& world, long) {
            const Audio& audio = *world.module<Audio>();
            heard.deviceOpen = audio.deviceOpen();
            for (const std::string& clip : clips)
                heard.clips[clip] = {audio.timesStarted(clip), audio.timesPlayedOnce(clip)};
        },
        sound);
    for (const std::string& line : log.lines())
        if (line.rfind("audio: ", 0) == 0) heard.audioLines.push_back(line);
    return heard;
}
}  // namespace

TEST(HeadlessSound, ALevelPlayedHeadlessStartsTheSameClipsAsWithADevice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const Heard headless = playLevel3(false);
    const Heard withDevice = playLevel3(true);
    EXPECT_FALSE(headless.deviceOpen);
    EXPECT_TRUE(withDevice.deviceOpen);
    EXPECT_EQ(headless.clips, withDevice.clips);
    EXPECT_EQ(headless.run.hash, withDevice.run.hash);
    EXPECT_EQ(headless.run.scenes, withDevice.run.scenes);
    EXPECT_EQ(headless.audioLines, withDevice.audioLines);
    EXPECT_TRUE(headless.audioLines.empty()) << ::testing::PrintToString(headless.audioLines);
    // The level's own sounds, so the comparison is of something.
    EXPECT_GE(headless.clips.at("audio/menuTheme.ogg").first, 1) << "the song";
    EXPECT_GE(headless.clips.at("audio/land.ogg").second, 1) << "landings";
    EXPECT_GE(headless.clips.at("audio/jump.ogg").first, 1) << "jumps";
}

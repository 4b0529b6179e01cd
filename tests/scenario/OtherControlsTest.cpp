// The animal answers the arrow keys, the gamepad's D-pad and left stick and its buttons as it
// answers D, A, B, F, E and Escape: replays on the shipped Level 1.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "player/HideBush.hpp"
#include "tests/support/DemoRun.hpp"

namespace {
// The animal is released 1.5 s into the level.
constexpr long kReleased = 120;

struct Played {
    float distance = 0.0f;
    float timeScale = 1.0f;
    bool hid = false;
};

/// Plays `lines` (frames counted from the release) on Level 1 for `frames` frames after it.
Played play(const std::string& lines, long frames = 120) {
    std::string text =
        "tolvaren replay 1\nscene Level 1\nend " + std::to_string(kReleased + frames) + "\n";
    std::string error;
    std::string shifted;
    for (std::size_t start = 0; start < lines.size();) {
        const std::size_t end = lines.find('\n', start);
        const std::string line = lines.substr(start, end - start);
        const std::size_t space = line.find(' ');
        shifted += std::to_string(std::stol(line.substr(0, space)) + kReleased) +
                   line.substr(space) + "\n";
        start = end == std::string::npos ? lines.size() : end + 1;
    }
    const auto replay = parseReplay(text + shifted, error);
    EXPECT_TRUE(replay.has_value()) << error;
    Played out;
    if (!replay) return out;
    devlog::setStderr(false);
    const std::unique_ptr<World> world = buildGame(support::shippedContent(), true);
    world->module<Input>()->setSource(std::make_unique<ReplaySource>(*replay));
    EXPECT_TRUE(world->loadSceneNow("Level 1"));
    float startX = 0.0f;
    for (long f = 1; f <= replay->lastFrame(); ++f) {
        world->runFrame(1.0f / 60.0f);
        const SceneObject* player = world->find("Player");
        if (f == kReleased) startX = player->position().x;
        out.hid = out.hid || player->getScript<HideBush>()->isHiding();
    }
    out.distance = world->find("Player")->position().x - startX;
    out.timeScale = world->timeScale();
    devlog::setStderr(true);
    return out;
}

struct RunCase {
    const char* name;
    const char* lines;
};
}  // namespace

class OtherControls : public ::testing::TestWithParam<RunCase> {};

TEST_P(OtherControls, RunTheAnimalAsFarAsTheDKey) {
    const float byKey = play("0 key D down\n60 key D up").distance;
    ASSERT_GT(byKey, 4.0f);
    EXPECT_NEAR(play(GetParam().lines).distance, byKey, byKey * 0.1f);
}

INSTANTIATE_TEST_SUITE_P(
    Level1, OtherControls,
    ::testing::Values(RunCase{"RightArrow", "0 key Right down\n60 key Right up"},
                      RunCase{"DpadRight", "0 pad DpadRight down\n60 pad DpadRight up"}),
    [](const auto& info) { return std::string(info.param.name); });

// The pad's stick is the on-screen stick, which runs at full speed where a key's run slides a
// little (the stick wins over the keys).
TEST(OtherControls, TheLeftStickRunsTheAnimalAtLeastAsFar) {
    const float byKey = play("0 key D down\n60 key D up").distance;
    const float byStick = play("0 padaxis LeftX 1\n60 padaxis LeftX 0").distance;
    EXPECT_GE(byStick, byKey * 0.9f);
    EXPECT_LT(play("0 padaxis LeftX -1\n60 padaxis LeftX 0").distance, -4.0f);  // the west wall
}

TEST(OtherControls, LeftArrowRunsBack) {
    EXPECT_LT(play("0 key Left down\n60 key Left up").distance, -4.0f);
}

TEST(OtherControls, PadButtonsStandInForTheKeys) {
    EXPECT_EQ(play("0 pad Start down\n2 pad Start up").timeScale, 0.0f) << "Start pauses";
    // Run to the first bush (x 26.5) with the D-pad, A jumping the log and the thorn pit on
    // the way, then Y hides.
    EXPECT_TRUE(play("0 pad DpadRight down\n73 pad A down\n75 pad A up\n153 pad A down\n"
                     "155 pad A up\n268 pad DpadRight up\n280 pad Y down\n282 pad Y up",
                     300)
                    .hid);
}

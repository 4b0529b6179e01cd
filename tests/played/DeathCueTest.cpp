// Every way the shipped animal dies is heard and seen at once: the sting sounds, the screen
// darkens toward a deep red vignette until the level reloads, and the animal flashes. Nothing
// of it shows before the death itself, and the reload comes when it always did.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/Engine.hpp"
#include "player/PlayerHealth.hpp"
#include "tests/support/ShippedLevel.hpp"

namespace {
constexpr float kReleased = 3.0f;  // Level 1's animal is up and free by then
constexpr float kSlowMotion = 0.3f;
const Rgba kOwnColour{1, 1, 1, 1};

struct DeathCase {
    const char* name;
    std::function<void(PlayerHealth&)> kill;
    /// Scaled seconds from the death to the reload.
    float reload;
};

const DeathCase kDeaths[] = {
    {"hit",
     [](PlayerHealth& h) {
         h.takeDamage(h.health, false, {0, 0}, false);
     },
     3.0f},
    {"launching hit",
     [](PlayerHealth& h) {
         h.takeDamage(h.health, true, {-4, 6}, false);
     },
     3.0f},
    {"instant",
     [](PlayerHealth& h) {
         h.instantDeath({1, 1}, 0.0f, false);
     },
     2.0f},
    // The animal hangs for the delay first: the cue waits for the fling.
    {"instant after a delay",
     [](PlayerHealth& h) {
         h.instantDeath({1, 1}, 1.0f, false);
     },
     2.0f},
    // The next tick of the slow drain takes the last point.
    {"drain", [](PlayerHealth& h) { h.health = h.regularDamage; }, 1.0f},
};

const DeathCue& cueOf(const support::ShippedLevel& level) {
    return level.script<PlayerHealth>("Player").deathCue();
}

bool dead(const support::ShippedLevel& level) {
    return level.object("Player").getPart<Animator>()->getBool("Dead");
}

float darkness(const SceneObject& cue) {
    return cue.getPart<UiImage>()->color.a;
}

Rgba animalColour(const support::ShippedLevel& level) {
    return level.object("Player").getPart<SpriteRenderer>()->color;
}
}  // namespace

class DeathCues : public ::testing::TestWithParam<DeathCase> {};

TEST_P(DeathCues, TheStingAndTheVignetteComeWithTheDeathAndLastUntilTheReload) {
    support::ShippedLevel level("Level 1");
    level.seconds(kReleased);
    ASSERT_FALSE(dead(level));
    GetParam().kill(level.script<PlayerHealth>("Player"));
    // Not before: while the animal lives (or hangs before its fling) there is no cue.
    const bool died = level.framesUntil(
        [&] {
            if (!dead(level)) {
                EXPECT_EQ(cueOf(level).shown(), nullptr);
            }
            return dead(level);
        },
        4.0f);
    ASSERT_TRUE(died);
    ASSERT_FLOAT_EQ(level.world().timeScale(), kSlowMotion);

    SceneObject* cue = cueOf(level).shown();
    ASSERT_NE(cue, nullptr);
    const auto* sting = cue->getPart<AudioSource>();
    ASSERT_NE(sting, nullptr);
    EXPECT_EQ(sting->clip(), "audio/death.ogg");
    EXPECT_TRUE(sting->isPlaying());
    EXPECT_NE(animalColour(level), kOwnColour) << "the animal flashes from the death on";
    // The screen darkens frame by frame until the reload, which comes no later than it always
    // did (a drain tick after a hit may bring it sooner); the flashing is over by then.
    std::vector<float> darknesses;
    Rgba lastColour = animalColour(level);
    const int reloadFrames = static_cast<int>(GetParam().reload / kSlowMotion * 60.0f) + 1;
    for (int frame = 0; level.scenes().size() == 1; ++frame) {
        ASSERT_LE(frame, reloadFrames) << "the reload keeps its time";
        ASSERT_EQ(cueOf(level).shown(), cue);
        darknesses.push_back(darkness(*cue));
        lastColour = animalColour(level);
        level.frames();
    }
    EXPECT_LT(darknesses.front(), 0.1f);
    EXPECT_TRUE(std::is_sorted(darknesses.begin(), darknesses.end()));
    EXPECT_GT(darknesses.back(), 0.8f);
    EXPECT_EQ(lastColour, kOwnColour);
    // The reload takes the cue with the old scene; the new animal starts without one.
    level.frames(2);
    EXPECT_EQ(level.world().find("Death Cue"), nullptr);
    EXPECT_EQ(cueOf(level).shown(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(EveryDeath, DeathCues, ::testing::ValuesIn(kDeaths), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
});

TEST(DeathCue, ASecondDeathBeforeTheReloadKeepsTheFirstCue) {
    support::ShippedLevel level("Level 1");
    level.seconds(kReleased);
    auto& health = level.script<PlayerHealth>("Player");
    health.takeDamage(health.health, false, {0, 0}, false);
    SceneObject* first = health.deathCue().shown();
    ASSERT_NE(first, nullptr);
    level.frames(30);
    health.takeDamage(10, false, {0, 0}, false);
    level.frames();
    EXPECT_EQ(health.deathCue().shown(), first);
    int cues = 0;
    for (const SceneObject* o : level.world().allObjects()) cues += o->name() == "Death Cue";
    EXPECT_EQ(cues, 1);
}

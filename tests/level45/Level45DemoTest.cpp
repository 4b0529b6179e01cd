// The shipped replays of the last two levels played through the real scenes: the ascent is
// climbed to its two drums and leads to the wolf; the wolf is bitten to death, its closing
// cutscene raises the last drum, and after that note the ending leads back to the menu.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>

#include "enemies/EnemyHealth.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "player/HideBush.hpp"
#include "player/OpenDrums.hpp"
#include "player/PlayerHealth.hpp"
#include "tests/support/DemoRun.hpp"
#include "tests/support/StrikeWatch.hpp"

namespace {

struct Outcome {
    std::vector<std::string> scenes;
    std::set<std::string> notesRead;
    float highestY = -1e9f;
    int lowestWolfHealth = 1000;
    bool wolfSpoke = false;
    bool wolfGone = false;
    bool finalDrumRaised = false;
    bool finalTimelineStarted = false;
    int playerDeaths = 0;
    support::StrikeWatch wolfBites{10, 0.5f};
    int lastPlayerHealth = 0;
    long lastNoteOpenedAt = 0;
    long lastNoteClosedAt = 0;
    long creditsShownAt = 0;
    long menuAt = 0;
    std::uint64_t hash = 0;
    std::string section;
    bool sectionStarting = false;
};

bool isActive(World& world, const char* name) {
    const SceneObject* o = world.find(name);
    return o != nullptr && o->activeInScene();
}

void observe(World& world, const std::string& level, Outcome& out, long frame) {
    SceneObject* player = world.find("Player");
    // Every section of the level counts: its scenes are named after it.
    if (player == nullptr || !world.activeSceneName().starts_with(level)) return;
    const auto* drums = player->getScript<OpenDrums>();
    const auto* health = player->getScript<PlayerHealth>();
    // A section's animal has no health until its first frame sets it: nothing fell.
    if (world.activeSceneName() != out.section) {
        out.section = world.activeSceneName();
        out.sectionStarting = true;
    }
    if (out.sectionStarting && health->health == 0) return;
    out.sectionStarting = false;
    if (drums->isNoteOpened() && drums->drumText) out.notesRead.insert(drums->drumText->text);
    if (drums->isNoteOpened() && out.lastNoteOpenedAt <= out.lastNoteClosedAt)
        out.lastNoteOpenedAt = frame;
    if (!drums->isNoteOpened() && out.lastNoteOpenedAt > out.lastNoteClosedAt)
        out.lastNoteClosedAt = frame;
    if (out.creditsShownAt == 0 && isActive(world, "Credits")) out.creditsShownAt = frame;
    out.highestY = std::max(out.highestY, player->position().y);
    // Only a fall from above counts.
    if (out.lastPlayerHealth > 0 && health->health <= 0) ++out.playerDeaths;
    out.lastPlayerHealth = health->health;
    out.wolfBites.observe(world.find("Wolf"), *player, health->health);
    int wolfHealth = -1;
    if (SceneObject* wolf = world.find("Wolf")) {
        wolfHealth = wolf->getScript<EnemyHealth>()->getCurrentHealth();
        out.lowestWolfHealth = std::min(out.lowestWolfHealth, wolfHealth);
    } else if (level == "Level 5") {
        out.wolfGone = true;
    }
    out.wolfSpoke = out.wolfSpoke || isActive(world, "Wolf Dialog");
    out.finalDrumRaised = out.finalDrumRaised || isActive(world, "Final Drum");
    out.finalTimelineStarted = out.finalTimelineStarted || isActive(world, "Final Timeline");
    if (std::getenv("TOLVAREN_TRACE") != nullptr && frame % 10 == 0) {
        const SceneObject* wolf = world.find("Wolf");
        std::printf("frame %ld x %.2f y %.2f health %d note %d hiding %d wolf x %.2f %s hp %d\n",
                    frame, player->position().x, player->position().y, health->health,
                    drums->isNoteOpened(), player->getScript<HideBush>()->isHiding(),
                    wolf ? wolf->position().x : 0.0f,
                    wolf && wolf->localScale().x > 0.0f ? "<" : ">", wolfHealth);
    }
}

Outcome play(const std::string& replayFile, const std::string& level) {
    Outcome out;
    const support::DemoRun run = support::playShippedReplay(
        replayFile, [&](World& world, long frame) { observe(world, level, out, frame); });
    out.scenes = run.scenes;
    out.menuAt = run.sceneFrames.empty() ? 0 : run.sceneFrames.back();
    out.hash = run.hash;
    return out;
}

}  // namespace

TEST(Level4Demo, ClimbsToTheSummitAndTheSecondDrumLeadsToTheWolf) {
    const Outcome out = play("level4.replay", "Level 4");
    EXPECT_GT(out.highestY, 48.5f);  // on the summit, whose top is at 49
    EXPECT_EQ(out.notesRead.size(), 2u);
    ASSERT_FALSE(out.scenes.empty());
    EXPECT_EQ(out.scenes.front(), "Level 4");
    EXPECT_EQ(out.scenes.back(), "Level 5");
}

TEST(Level5Demo, BitesTheWolfToDeathUncaughtAndAfterTheLastNoteTheEndingLeadsToTheMenu) {
    const Outcome out = play("level5.replay", "Level 5");
    // The expert is never caught: hidden or behind the wolf whenever it could bite.
    EXPECT_EQ(out.playerDeaths, 0);
    EXPECT_EQ(out.wolfBites.strikes(), 0);
    EXPECT_EQ(out.lowestWolfHealth, 0);
    EXPECT_TRUE(out.wolfSpoke);
    EXPECT_TRUE(out.wolfGone);
    EXPECT_TRUE(out.finalDrumRaised);
    EXPECT_TRUE(out.finalTimelineStarted);
    EXPECT_EQ(out.notesRead.size(), 1u);
    // A long level: at least 100 s of play (60 frames a second) before the last note.
    EXPECT_GE(out.lastNoteOpenedAt, 6000);
    // The ending comes after the note is put away, and the credits are held before the menu.
    EXPECT_GT(out.lastNoteClosedAt, out.lastNoteOpenedAt);
    EXPECT_GT(out.creditsShownAt, out.lastNoteClosedAt);
    EXPECT_GE(out.menuAt - out.creditsShownAt, 3 * 60);
    ASSERT_FALSE(out.scenes.empty());
    EXPECT_EQ(out.scenes.front(), "Level 5");
    EXPECT_EQ(out.scenes.back(), "MainMenu");
}

TEST(LevelDemos, TheSameReplayEndsInTheSameStateTwice) {
    for (const char* replay : {"level4.replay", "level5.replay"}) {
        const Outcome first = play(replay, "none");
        const Outcome second = play(replay, "none");
        EXPECT_NE(first.hash, 0u) << replay;
        EXPECT_EQ(first.hash, second.hash) << replay;
    }
}

// Each boss of the shipped levels, with an idle animal set down at points of its arena: the
// fight never locks. Within a minute of game time the animal dies (or the boss does), and every
// strike that lands comes from a boss facing the animal.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "player/PlayerHealth.hpp"
#include "tests/support/ShippedLevel.hpp"
#include "tests/support/StrikeWatch.hpp"

namespace {
struct Arena {
    const char* scene;
    const char* boss;
    /// Input the level needs before the fight (Level 3's opening note is closed).
    const char* setUp;
    float releasedAfter;
    /// Where the animal is shown to the boss first, so that the fight has begun wherever it is
    /// then set down; none for a boss that needs no showing.
    std::optional<float> showAt;
    std::vector<float> points;
    /// The smallest strike, and how close to the boss's middle counts as under it.
    int minDamage;
    float underReach;
};

struct Fight {
    bool ended = false;
    float seconds = 0.0f;
    support::StrikeWatch strikes;
};

Fight idleAt(const Arena& arena, float x) {
    support::ShippedLevel level(arena.scene, arena.setUp);
    level.seconds(arena.releasedAfter);
    const float bossStart = level.object(arena.boss).position().x;
    if (arena.showAt) {
        level.place("Player", {*arena.showAt, 0.05f});
        EXPECT_TRUE(level.framesUntil(
            [&] {
                const SceneObject* boss = level.world().find(arena.boss);
                return boss == nullptr || std::abs(boss->position().x - bossStart) > 0.01f;
            },
            3.0f));
    }
    level.place("Player", {x, 0.05f});
    Fight fight{false, 0.0f, support::StrikeWatch(arena.minDamage, arena.underReach)};
    const auto& health = level.script<PlayerHealth>("Player");
    const bool trace = std::getenv("TOLVAREN_TRACE") != nullptr;
    fight.ended = level.framesUntil(
        [&] {
            const SceneObject* boss = level.world().find(arena.boss);
            const SceneObject& player = level.object("Player");
            fight.strikes.observe(boss, player, health.health);
            if (trace && static_cast<int>(fight.seconds * 60.0f) % 30 == 0)
                std::printf("%.1f s player %.2f hp %d boss %.2f scale %.1f\n", fight.seconds,
                            player.position().x, health.health, boss ? boss->position().x : 0.0f,
                            boss ? boss->localScale().x : 0.0f);
            fight.seconds += support::kFrame;
            return health.health <= 0 || boss == nullptr;
        },
        60.0f);
    return fight;
}

class BossArena : public testing::TestWithParam<Arena> {};
}  // namespace

TEST_P(BossArena, AnIdleAnimalAnywhereInItIsDoneForWithinAMinute) {
    const Arena& arena = GetParam();
    for (const float x : arena.points) {
        SCOPED_TRACE(x);
        const Fight fight = idleAt(arena, x);
        EXPECT_TRUE(fight.ended) << "still going after " << fight.seconds << " s";
        EXPECT_EQ(fight.strikes.strikesLookingAway(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bosses, BossArena,
    testing::Values(
        // The buffalo waits at x 365.5 on the plain below the ridge, looking west.
        Arena{"Level 2",
              "Buffalo",
              "",
              3.0f,
              356.5f,
              {352.5f, 358.5f, 362.5f, 364.0f, 365.5f, 367.5f, 371.5f},
              5,
              1.2f},
        // The chief stands its ground at x 246, looking west: its arena is the reach of its
        // club, in front and (once it has turned) behind it.
        Arena{"Level 3",
              "Chief",
              support::kLevel3NoteClosed,
              support::kLevel3Released,
              std::nullopt,
              {243.6f, 244.2f, 244.8f, 245.3f, 246.7f, 247.2f, 247.8f, 248.4f},
              5,
              1.0f},
        // The same two fights in the sections they open, where a death sends the animal back
        // (and where, outside "Level 3" by name, its movement is switched back on every frame).
        Arena{"Level 2 · the buffalo's ground",
              "Buffalo",
              "",
              1.0f,
              356.5f,
              {352.5f, 358.5f, 364.0f, 367.5f, 371.5f},
              5,
              1.2f},
        Arena{"Level 3 · the chief",
              "Chief",
              "",
              1.0f,
              std::nullopt,
              {243.6f, 244.8f, 246.7f, 247.8f},
              5,
              1.0f},
        // The wolf waits at x 376 at the east end of its clearing, looking west.
        Arena{"Level 5",
              "Wolf",
              "",
              3.0f,
              369.0f,
              {362.0f, 366.5f, 371.0f, 373.0f, 374.6f, 375.5f, 376.0f, 376.6f, 379.0f, 384.0f},
              10,
              0.5f}),
    [](const testing::TestParamInfo<Arena>& info) {
        // The boss, and for a later section of its level that section's place ("Chief_thechief").
        std::string name = info.param.boss;
        const std::string scene = info.param.scene;
        if (const std::size_t dot = scene.find(" · "); dot != std::string::npos)
            name += "_" + support::testName(scene.substr(dot));
        return name;
    });

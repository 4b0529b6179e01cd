// A level plays the same under the same input however it was reached: started fresh, or
// entered from another scene part-way through a physics step and after random draws (as the
// whole-game run enters each level from the one before).
#include <gtest/gtest.h>

#include "enemies/EnemyMovement.hpp"
#include "platform/replay/Replay.hpp"
#include "tests/support/ShippedLevel.hpp"

namespace {
struct Outcome {
    Vec3 animal;
    Vec3 firstHunter;
    float nextRandom = 0.0f;
};

// Running east for a few seconds, jumping now and then: bodies, animation and timers all move.
const char* const kInput =
    "100 key D down\n160 key Space down\n164 key Space up\n260 key Space down\n264 key Space up\n";

Outcome playLevel1For(support::ShippedLevel& game, int frames) {
    game.frames(frames);
    return {game.object("Player").position(),
            game.objectsWith<EnemyMovement>().front().get()->position(),
            game.world().randomRange(0.0f, 1.0f)};
}
}  // namespace

TEST(EnteredAnyWay, Level1PlaysTheSameFreshOrEnteredFromTheMenu) {
    support::ShippedLevel fresh("Level 1", kInput);
    const Outcome direct = playLevel1For(fresh, 400);

    support::ShippedLevel viaMenu("MainMenu");
    viaMenu.frames(7);  // 7 frames of 1/60 s leave part of a 1/50 s physics step over
    viaMenu.world().randomRange(0.0f, 1.0f);
    ASSERT_TRUE(viaMenu.world().loadSceneNow("Level 1"));
    std::string error;
    auto replay = parseReplay(std::string("tolvaren replay 1\n") + kInput, error);
    ASSERT_TRUE(replay.has_value()) << error;
    viaMenu.world().module<Input>()->setSource(std::make_unique<ReplaySource>(*replay));
    const Outcome entered = playLevel1For(viaMenu, 400);

    EXPECT_EQ(entered.animal, direct.animal);
    EXPECT_EQ(entered.firstHunter, direct.firstHunter);
    EXPECT_EQ(entered.nextRandom, direct.nextRandom);
}

/*
 * Checks what the wolf's falling health sets off: a dialog at 2 hit points, then at death the
 * closing cutscene and the stopping of the player. The player stands far away, so the wolf's own
 * attacks cannot disturb what is measured. Bites are dealt through the rig, and frames are run
 * between them so that scripts which watch the health each frame can react.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/wolf/WolfRig.hpp"

using wolf_rig::Layout;
using wolf_rig::Rig;

namespace {
/// Out of the wolf's sight and reach, so only the milestones act on the player.
constexpr Layout kQuiet{.playerAt = {-30.0f, 0.0f}};

// Counts exact journal entries such as "cinematic:enable". An active flag alone could not tell one
// start from two.
long enableSteps(const Rig& rig, const std::string& label) {
    return std::count(rig.journal.entries.begin(), rig.journal.entries.end(), label + ":enable");
}
}  // namespace

// ---- the dialog at 2 hit points -----------------------------------------------------------

TEST(WolfMidHealth, TheDialogShowsOnlyWhileTheWolfHasTwoHitPointsLeft) {
    Rig rig(kQuiet);  // the wolf starts with 4
    rig.frames();
    rig.biteWolf(1);  // 3 left
    rig.frames(3);
    EXPECT_FALSE(rig.dialog->activeSelf());
    rig.biteWolf(1);  // 2 left
    rig.frames();
    EXPECT_TRUE(rig.dialog->activeSelf());
    rig.dialog->setActive(false);
    rig.frames();
    EXPECT_TRUE(rig.dialog->activeSelf());  // shown again on the next frame
    rig.biteWolf(1);                        // 1 left
    // Hidden by hand after the third bite, so the last check shows that 1 hit point does not
    // reopen it: the condition is exactly 2, not 2 or fewer.
    rig.dialog->setActive(false);
    rig.frames(3);
    EXPECT_FALSE(rig.dialog->activeSelf());
}

TEST(WolfMidHealth, WithoutAHealthScriptOrADialogNothingHappens) {
    // Only the script's reference is cleared. The dialog object stays in the world, so the test
    // can still see that it remains hidden at 4 - 2 = 2 hit points.
    Rig rig(kQuiet, [](Rig& r) { wolf_rig::setField(*r.midHealth, "dialog", nullptr); });
    rig.frames();
    rig.biteWolf(2);
    rig.frames(2);
    EXPECT_FALSE(rig.dialog->activeSelf());
}

// ---- the defeat ---------------------------------------------------------------------------

TEST(WolfDefeated, TheCutsceneWaitsInactiveUntilTheDeathThenStartsOnce) {
    Rig rig(kQuiet);
    EXPECT_FALSE(rig.cinematic->activeSelf());  // from the wolf's creation
    rig.frames();
    rig.biteWolf(3);
    rig.frames(10);
    EXPECT_FALSE(rig.cinematic->activeSelf());
    EXPECT_EQ(enableSteps(rig, "cinematic"), 0);
    rig.biteWolf(1);  // the death
    EXPECT_TRUE(rig.cinematic->activeSelf());
    rig.seconds(2.0f);  // the wolf's object is removed meanwhile
    EXPECT_EQ(rig.world.find("Wolf"), nullptr);
    // Still a single start two seconds later, with the wolf already gone: the cutscene does not
    // depend on the wolf's object to keep running.
    EXPECT_EQ(enableSteps(rig, "cinematic"), 1);
}

// What the player is busy with when the wolf dies. The action begins once the dynamic body has had
// 20 frames to settle, and gets 5 more to take hold before the four fatal bites.
struct PlayerDoing {
    const char* name;
    std::function<void(Rig&)> start;
};

class WolfDefeatStopsThePlayer : public testing::TestWithParam<PlayerDoing> {};

TEST_P(WolfDefeatStopsThePlayer, ItsBodyIsStaticAndItsScriptsOff) {
    Rig rig(Layout{.playerAt = {-30.0f, 0.0f}, .playerBody = BodyType::Dynamic});
    rig.frames(20);
    GetParam().start(rig);
    rig.frames(5);
    rig.biteWolf(4);
    rig.frames(10);
    EXPECT_EQ(rig.playerBody->bodyType(), BodyType::Static);
    EXPECT_FALSE(rig.health->enabled());
    EXPECT_FALSE(rig.movement->enabled());
    EXPECT_FALSE(rig.hideBush->enabled());
    EXPECT_FALSE(rig.playerBite->enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WolfDefeatStopsThePlayer,
    testing::Values(PlayerDoing{"Standing", [](Rig&) {}},
                    PlayerDoing{"Running",
                                [](Rig& r) { r.input->inject(InputEvent::key("D", true)); }},
                    PlayerDoing{"Hiding", [](Rig& r) { r.hideBush->Hide(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WolfDefeated, DestroyThisRemovesTheObjectCarryingIt) {
    Rig rig(kQuiet);
    rig.frames();
    ASSERT_TRUE(rig.defeated->callMethod("DestroyThis"));
    EXPECT_NE(rig.world.find("Wolf"), nullptr);  // removal waits for the frame's end
    rig.frames();
    EXPECT_EQ(rig.world.find("Wolf"), nullptr);
}

TEST(WolfDefeatedFaults, WithoutACutsceneTheDeathStillStopsThePlayer) {
    Rig rig(Layout{.playerAt = {-30.0f, 0.0f}, .withCutscene = false});
    rig.frames();
    rig.biteWolf(4);
    rig.frames();
    // This layout leaves the body at its default, Kinematic, so Static can only come from the
    // defeat.
    EXPECT_EQ(rig.playerBody->bodyType(), BodyType::Static);
    EXPECT_FALSE(rig.movement->enabled());
}

TEST(WolfDefeatedFaults, WithoutAPlayerTheDeathStillStartsTheCutscene) {
    // Renaming the player makes a search by name come back empty, while the rig keeps its pointers
    // and can still inspect the body, which must stay Kinematic.
    Rig rig(kQuiet, [](Rig& r) { r.player->setName("Somebody"); });
    rig.frames();
    rig.biteWolf(4);
    EXPECT_TRUE(rig.cinematic->activeSelf());
    EXPECT_EQ(rig.playerBody->bodyType(), BodyType::Kinematic);
}

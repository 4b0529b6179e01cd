#include <gtest/gtest.h>

#include "platform/Log.hpp"

#include <algorithm>

#include <memory>
#include <set>

#include "tests/hunters/HunterRig.hpp"

using hunter_rig::Brain;
using hunter_rig::Hunter;
using hunter_rig::SpearTemplate;
using player_rig::Rig;

namespace {
/// A brainless hunter far from the player, its launch point inactive, its spears floating
/// (no gravity) so their starting velocities can be read at leisure.
struct ThrowScene {
    Rig rig;
    std::shared_ptr<SpearTemplate> spear = std::make_shared<SpearTemplate>();
    Hunter hunter;
    explicit ThrowScene(const std::function<void(Hunter&)>& configure = {}) {
        rig.settle();
        spear->gravityScale = 0.0f;
        hunter = hunter_rig::spawnHunter(rig, Brain::None, {20.0f, 0.0f}, [&](Hunter& h) {
            h.thrower->Spear = spear;
            if (configure) configure(h);
        });
    }
    [[nodiscard]] std::size_t thrown() const { return hunter_rig::spears(rig.world).size(); }
    /// Runs frames until a new spear appears (at most `limit` seconds); returns it or null.
    SceneObject* nextSpear(float limit = 3.0f) {
        const std::size_t before = thrown();
        for (int i = 0; i < static_cast<int>(limit * 60.0f); ++i) {
            rig.frames();
            if (thrown() > before) return hunter_rig::spears(rig.world).back();
        }
        return nullptr;
    }
};
}  // namespace

TEST(Throw, TheFirstSpearLeavesOneRateAfterActivation) {
    ThrowScene s([](Hunter& h) { player_rig::setField(*h.thrower, "launchRate", 2.0); });
    s.hunter.launch->setActive(true);
    s.rig.seconds(1.9f);
    EXPECT_EQ(s.thrown(), 0u);
    s.rig.seconds(0.2f);
    EXPECT_EQ(s.thrown(), 1u);
    s.rig.seconds(2.0f);
    EXPECT_EQ(s.thrown(), 2u);
}

TEST(Throw, OneMarkerAndAStillThrowerGiveEverySpearTheSameVelocity) {
    ThrowScene s;
    s.hunter.launch->setActive(true);
    const Vec2 aim = s.hunter.aim->position().xy() - s.hunter.launch->position().xy();
    const Vec2 expected = aim * 1.5f;  // launchForce
    for (int i = 0; i < 3; ++i) {
        SceneObject* spear = s.nextSpear();
        ASSERT_NE(spear, nullptr);
        EXPECT_EQ(spear->position().xy(), s.hunter.launch->position().xy());
        const Vec2 v = spear->getPart<Rigidbody>()->velocity();
        EXPECT_NEAR(v.x, expected.x, 1e-4f);
        EXPECT_NEAR(v.y, expected.y, 1e-4f);
    }
}

TEST(Throw, DeactivatingEndsTheLoopAndThrownSpearsFlyOn) {
    ThrowScene s;
    s.hunter.launch->setActive(true);
    Handle<SceneObject> spear(s.nextSpear());
    ASSERT_TRUE(spear);
    s.hunter.launch->setActive(false);
    const Vec2 at = spear->position().xy();
    s.rig.seconds(2.5f);
    EXPECT_EQ(s.thrown(), 1u);
    ASSERT_TRUE(spear);
    EXPECT_NE(spear->position().xy(), at);
}

TEST(Throw, ReEnablingWhileActiveRunsASecondLoop) {
    ThrowScene s;
    s.hunter.launch->setActive(true);
    s.rig.seconds(0.5f);
    s.hunter.thrower->setEnabled(false);
    s.hunter.thrower->setEnabled(true);
    s.rig.seconds(2.1f);  // loops started at 0 s and 0.5 s: throws at 1, 1.5, 2 and 2.5 s
    EXPECT_EQ(s.thrown(), 4u);
}

TEST(Throw, EveryMarkerGetsChosen) {
    ThrowScene s([](Hunter& h) {
        SceneObject& high = h.root->world().createObject("High Aim", h.root);
        high.setLocalPosition({-3.0f, 6.0f});
        player_rig::setField(*h.thrower, "launchRate", 0.05);
        player_rig::setField(*h.thrower, "aims", nlohmann::json::array({"Hunter Aim", "High Aim"}));
    });
    s.hunter.launch->setActive(true);
    std::set<float> verticalSpeeds;
    for (int i = 0; i < 24; ++i)
        if (SceneObject* spear = s.nextSpear())
            verticalSpeeds.insert(spear->getPart<Rigidbody>()->velocity().y);
    EXPECT_EQ(verticalSpeeds.size(), 2u);
}

// A rate of 0 or less is a fault of the level data that shows: a spear a frame, and one log line.
class RatelessThrower : public testing::TestWithParam<float> {};

TEST_P(RatelessThrower, ThrowsOnceAFrameAndSaysSoOnce) {
    ThrowScene s([](Hunter& h) { h.thrower->launchRate = GetParam(); });
    s.rig.frames();
    devlog::Capture log;
    s.hunter.launch->setActive(true);
    s.rig.frames(10);
    EXPECT_GE(s.thrown(), 8u);
    EXPECT_LE(s.thrown(), 10u);
    const auto said = std::count_if(log.lines().begin(), log.lines().end(), [](const auto& line) {
        return line.find("launchRate") != std::string::npos;
    });
    EXPECT_EQ(said, 1);
}

INSTANTIATE_TEST_SUITE_P(Rates, RatelessThrower, testing::Values(0.0f, -1.0f));

struct SilentThrowerCase {
    const char* name;
    std::function<void(Hunter&)> configure;
};

class SilentThrower : public testing::TestWithParam<SilentThrowerCase> {};

// Settings a level could get wrong: the thrower stays quiet instead of failing.
TEST_P(SilentThrower, ThrowsNothing) {
    ThrowScene s(GetParam().configure);
    s.rig.frames();  // removals take effect at the end of the frame
    s.hunter.launch->setActive(true);
    s.rig.seconds(2.5f);
    EXPECT_EQ(s.thrown(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SilentThrower,
    testing::Values(SilentThrowerCase{"NoAims", [](Hunter& h) { h.thrower->aims.clear(); }},
                    SilentThrowerCase{"NoTemplate", [](Hunter& h) { h.thrower->Spear = nullptr; }},
                    SilentThrowerCase{"MarkerGone",
                                      [](Hunter& h) { h.root->world().destroy(*h.aim); }}),
    [](const auto& info) { return std::string(info.param.name); });

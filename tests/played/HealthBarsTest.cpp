// The bosses and hunters of the shipped levels show their health on bars at the top of the
// screen: full once shown, and one step shorter for every bite.
#include <gtest/gtest.h>

#include <algorithm>

#include "enemies/ControlHealthBar.hpp"
#include "enemies/EnemyHealth.hpp"
#include "enemies/ShowWhileEnemyInView.hpp"
#include "platform/ui/Widgets.hpp"
#include "player/HealthBar.hpp"
#include "tests/support/ShippedLevel.hpp"

namespace {
struct LevelBars {
    const char* scene;
    /// The enemies expected to have a bar, by the name of their object.
    std::vector<const char*> boss;
    std::size_t bars;
};

std::vector<ControlHealthBar*> barsOf(World& world) {
    std::vector<ControlHealthBar*> bars;
    for (SceneObject* o : world.allObjects())
        if (auto* bar = o->getScript<ControlHealthBar>()) bars.push_back(bar);
    return bars;
}

/// Shows every bar, as its enemy coming into sight does (EncounterBarsTest), and keeps it up
/// wherever the enemy is: the bars' count is what is tested here.
void showAll(World& world, const std::vector<ControlHealthBar*>& bars) {
    std::vector<ShowWhileEnemyInView*> rules;
    if (const SceneObject* hud = world.find("HUD")) hud->getScriptsInChildren(rules);
    for (ShowWhileEnemyInView* rule : rules) rule->setEnabled(false);
    for (ControlHealthBar* bar : bars)
        for (SceneObject* o = &bar->object(); o != nullptr; o = o->parent()) o->setActive(true);
}

const UiSlider& sliderOf(const ControlHealthBar& bar) {
    return *bar.barScript.get()->slider.get();
}
}  // namespace

class ShippedHealthBars : public testing::TestWithParam<LevelBars> {};

TEST_P(ShippedHealthBars, ShowEachEnemysHealthFromFullDownBiteByBite) {
    const LevelBars& tc = GetParam();
    support::ShippedLevel level(tc.scene);
    level.frames(2);
    const std::vector<ControlHealthBar*> bars = barsOf(level.world());
    ASSERT_EQ(bars.size(), tc.bars);
    showAll(level.world(), bars);
    level.frames(2);
    for (const char* boss : tc.boss) {
        const EnemyHealth* health = level.object(boss).getScript<EnemyHealth>();
        EXPECT_TRUE(
            std::any_of(bars.begin(), bars.end(),
                        [&](const ControlHealthBar* b) { return b->enemyHealth.get() == health; }))
            << boss << " has no bar";
    }
    for (ControlHealthBar* bar : bars) {
        EnemyHealth* enemy = bar->enemyHealth.get();
        ASSERT_NE(enemy, nullptr);
        SCOPED_TRACE(enemy->object().name());
        EXPECT_FLOAT_EQ(sliderOf(*bar).maxValue, static_cast<float>(enemy->initialHealth));
        EXPECT_FLOAT_EQ(sliderOf(*bar).value, static_cast<float>(enemy->initialHealth));
        enemy->ReceiveDamage();
        level.frames();
        EXPECT_FLOAT_EQ(sliderOf(*bar).value, static_cast<float>(enemy->initialHealth - 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedHealthBars,
                         testing::Values(LevelBars{"Level 1", {}, 2},
                                         LevelBars{"Level 2", {"Buffalo"}, 1},
                                         LevelBars{"Level 3", {"Chief"}, 4},
                                         LevelBars{"Level 5", {"Wolf"}, 3}),
                         [](const testing::TestParamInfo<LevelBars>& info) {
                             return std::string("Level") + info.param.scene[6];
                         });

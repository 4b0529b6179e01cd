// A boss's (or a hunter's) health bar shows while its enemy is in sight, full and counting its
// bites, and goes when the enemy runs far off or dies: a bar from the level's start would only
// say that a fight lies somewhere ahead, and an empty one after it that the fight is over.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "enemies/ControlHealthBar.hpp"
#include "enemies/EnemyHealth.hpp"
#include "enemies/ShowWhileEnemyInView.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/ui/Widgets.hpp"
#include "tests/support/ShippedLevel.hpp"

namespace {
struct Encounter {
    const char* scene;
    const char* bar;
    const char* label;  // the label over it
};

const Encounter kEncounters[] = {
    {"Level 1", "Guard West Bar", "Hunters Label"},
    {"Level 1", "Guard East Bar", "Hunters Label"},
    {"Level 2", "Buffalo Bar", "Buffalo Label"},
    {"Level 3", "Hunter Watch Bar", "Hunters Label"},
    {"Level 3", "Hunter Cub Bar", "Hunters Label"},
    {"Level 3", "Hunter Wall Bar", "Hunters Label"},
    {"Level 3", "Chief Bar", "Chief Label"},
    {"Level 5", "Hunter Hollow Bar", "Hunters Label"},
    {"Level 5", "Hunter Camp Bar", "Hunters Label"},
    {"Level 5", "Wolf Bar", "Wolf Label"},
};

void PrintTo(const Encounter& e, std::ostream* out) {
    *out << e.scene << ": " << e.bar;
}

// Longer than any bar's stay after its enemy leaves the view.
constexpr float kPastLinger = 3.5f;

class EncounterBars : public ::testing::TestWithParam<Encounter> {
  protected:
    EncounterBars()
        : level(GetParam().scene,
                GetParam().scene == std::string("Level 3") ? support::kLevel3NoteClosed : "") {
        level.seconds(support::kLevel3Released);
    }
    [[nodiscard]] EnemyHealth* enemy() const {
        const auto* wiring = level.object(GetParam().bar).getScript<ControlHealthBar>();
        return wiring == nullptr ? nullptr : wiring->enemyHealth.get();
    }
    [[nodiscard]] bool barShown() const { return level.object(GetParam().bar).activeInScene(); }
    [[nodiscard]] bool labelShown() const { return level.object(GetParam().label).activeInScene(); }
    /// Puts the enemy where the camera looks, or `away` units beside that.
    void bringEnemy(float away = 0.0f) {
        const Vec3 eye = Camera::main(level.world())->object().position();
        enemy()->object().setPosition({eye.x + away, eye.y, 0.0f});
    }

    support::ShippedLevel level;
};
}  // namespace

TEST_P(EncounterBars, ShowFullWhileTheirEnemyIsInSightAndGoWhenItIsFarOff) {
    ASSERT_NE(enemy(), nullptr);
    EXPECT_FALSE(barShown()) << "at the level's start, its enemy far ahead";
    EXPECT_FALSE(labelShown()) << "at the level's start";

    bringEnemy();
    level.frames(2);
    ASSERT_TRUE(barShown()) << "its enemy in sight";
    EXPECT_TRUE(labelShown());
    const auto* slider = level.object(GetParam().bar).getPart<UiSlider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->maxValue, static_cast<float>(enemy()->initialHealth));
    EXPECT_EQ(slider->value, static_cast<float>(enemy()->getCurrentHealth()));

    bringEnemy(60.0f);
    level.seconds(kPastLinger);
    EXPECT_FALSE(barShown()) << "its enemy far off";
}

TEST_P(EncounterBars, GoForGoodWhenTheirEnemyDiesInSight) {
    ASSERT_NE(enemy(), nullptr);
    bringEnemy();
    level.frames(2);
    ASSERT_TRUE(barShown());
    // The chief leaves for its cutscene at its last hit point; every other enemy dies.
    for (int bite = 0; bite < 30; ++bite) {
        EnemyHealth* health = enemy();
        if (health == nullptr || health->getCurrentHealth() <= 0) break;
        health->ReceiveDamage();
        level.frames();
    }
    level.frames();
    EXPECT_FALSE(barShown()) << "just after the death";
    level.seconds(kPastLinger);
    EXPECT_FALSE(barShown()) << "for the rest of the level";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, EncounterBars, ::testing::ValuesIn(kEncounters),
                         [](const auto& info) {
                             std::string name = std::string(info.param.scene) + info.param.bar;
                             std::erase(name, ' ');
                             return name;
                         });

namespace {
class DemoBars : public ::testing::TestWithParam<const char*> {};

// How far from the camera's centre, in world units, an enemy can be while its bar shows: the
// view's half width on a 16:9 screen plus the body's reach and the way a charging or chasing
// enemy goes in the seconds the bar waits for it.
float farthestShown(const Camera& camera, const ShowWhileEnemyInView& rule) {
    constexpr float kFastestEnemy = 12.0f;  // units a second, faster than any charge
    return camera.halfExtents().x + 1.0f + kFastestEnemy * rule.lingerTime;
}
}  // namespace

// Through the demos: a bar on the screen always belongs to a living enemy near the view.
TEST_P(DemoBars, ShowOnlyForLivingEnemiesNearTheView) {
    std::map<std::string, long> faults;            // what went wrong, and the first frame it did
    std::map<const SceneObject*, long> goneSince;  // a bar, and when its enemy was first gone
    long framesWithBars = 0;
    support::playShippedReplay(GetParam(), [&](World& world, long frame) {
        const Camera* camera = Camera::main(world);
        const SceneObject* hud = world.find("HUD");
        if (camera == nullptr || hud == nullptr) return;
        std::vector<ShowWhileEnemyInView*> rules;
        hud->getScriptsInChildren(rules);
        for (const ShowWhileEnemyInView* rule : rules) {
            const SceneObject* bar = rule->shown.get();
            const auto* wiring = bar == nullptr ? nullptr : bar->getScript<ControlHealthBar>();
            if (wiring == nullptr || !bar->activeInScene()) continue;
            ++framesWithBars;
            const EnemyHealth* enemy = wiring->enemyHealth.get();
            if (enemy == nullptr) {
                // An enemy removed at the end of a frame takes its bar in the next one.
                if (frame > goneSince.emplace(bar, frame).first->second)
                    faults.emplace(bar->name() + " shown for a removed enemy", frame);
                continue;
            }
            if (enemy->getCurrentHealth() <= 0) {
                faults.emplace(bar->name() + " shown for a dead enemy", frame);
                continue;
            }
            const float away =
                std::fabs(enemy->object().position().x - camera->object().position().x);
            if (away > farthestShown(*camera, *rule))
                faults.emplace(bar->name() + " shown for an enemy far off", frame);
        }
    });
    EXPECT_GT(framesWithBars, 0) << "no bar ever shows in the demo";
    for (const auto& [fault, frame] : faults)
        ADD_FAILURE() << fault << ", first at frame " << frame;
}

INSTANTIATE_TEST_SUITE_P(DemoReplays, DemoBars,
                         ::testing::Values("level1.replay", "level2.replay", "level3.replay",
                                           "level5.replay"),
                         [](const auto& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

// A boss's (or a hunter's) health bars stay off the screen until the animal comes to where it
// is fought, then show its full health; from the level's start they would only say that a fight
// lies somewhere ahead.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "enemies/ControlHealthBar.hpp"
#include "enemies/EnemyHealth.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/ui/Widgets.hpp"
#include "tests/support/ShippedLevel.hpp"

namespace {
struct Encounter {
    const char* scene;
    const char* bars;  // the group of bars, with their label if they have one
    const char* bar;   // one bar in it
    const char* area;  // the place whose entry shows them
};

const Encounter kEncounters[] = {
    {"Level 1", "Guard Bars", "Guard West Bar", "Hint Ways Area"},
    {"Level 2", "Buffalo Bars", "Buffalo Bar", "Hint Buffalo Area"},
    {"Level 3", "Street Bars", "Hunter Cub Bar", "Hint Crouch Area"},
    {"Level 3", "Wall Bars", "Hunter Wall Bar", "Wall Bars Area"},
    {"Level 3", "Chief Bars", "Chief Bar", "Hint Chief Area"},
    {"Level 5", "Hunter Bars", "Hunter Hollow Bar", "Hint Area Hunters"},
    {"Level 5", "Wolf Bars", "Wolf Bar", "Glimpse Cliff"},
};

void PrintTo(const Encounter& e, std::ostream* out) {
    *out << e.scene << ": " << e.bars;
}

class EncounterBars : public ::testing::TestWithParam<Encounter> {};
}  // namespace

TEST_P(EncounterBars, ShowOnlyOnceTheAnimalComesToTheFight) {
    const Encounter& e = GetParam();
    support::ShippedLevel level(e.scene);
    level.seconds(3.0f);
    EXPECT_FALSE(level.object(e.bars).activeInScene()) << "at the level's start";

    const Vec3 area = level.object(e.area).position();
    level.place("Player", {area.x, area.y});
    level.object("Player").getPart<Rigidbody>()->setVelocity({0.0f, 0.0f});
    level.frames(3);
    ASSERT_TRUE(level.object(e.bars).activeInScene()) << "in " << e.area;

    level.frames(2);
    const auto* wiring = level.object(e.bar).getScript<ControlHealthBar>();
    ASSERT_NE(wiring, nullptr);
    const EnemyHealth* health = wiring->enemyHealth.get();
    ASSERT_NE(health, nullptr);
    const auto* slider = level.object(e.bar).getPart<UiSlider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->maxValue, static_cast<float>(health->initialHealth));
    EXPECT_EQ(slider->value, static_cast<float>(health->getCurrentHealth()));
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, EncounterBars, ::testing::ValuesIn(kEncounters),
                         [](const auto& info) {
                             std::string name = info.param.bars;
                             std::erase(name, ' ');
                             return name;
                         });

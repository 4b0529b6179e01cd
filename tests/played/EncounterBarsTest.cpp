// A boss's (or the guards') health bars stay off the screen until the animal comes to where it
// is fought, then show its full health; from the level's start they would only say that a fight
// lies somewhere ahead.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "enemies/EnemyHealth.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/ui/Widgets.hpp"
#include "tests/support/ShippedLevel.hpp"

namespace {
struct Encounter {
    const char* scene;
    const char* bars;   // the group of label and bars
    const char* bar;    // one bar in it
    const char* enemy;  // the object whose health that bar shows
    const char* area;   // the place whose entry shows them
};

const Encounter kEncounters[] = {
    {"Level 1", "Guard Bars", "Guard West Bar", "Hunter Guard West", "Hint Ways Area"},
    {"Level 2", "Buffalo Bars", "Buffalo Bar", "Buffalo", "Hint Buffalo Area"},
    {"Level 3", "Chief Bars", "Chief Bar", "Chief", "Hint Chief Area"},
    {"Level 5", "Wolf Bars", "Wolf Bar", "Wolf", "Glimpse Cliff"},
};

void PrintTo(const Encounter& e, std::ostream* out) {
    *out << e.scene << ": " << e.bars;
}

class EncounterBars : public ::testing::TestWithParam<Encounter> {};

/// The health script of `name` or of the first object below it that has one.
const EnemyHealth* healthOf(const SceneObject& o) {
    if (const auto* h = o.getScript<EnemyHealth>()) return h;
    for (const SceneObject* child : o.children())
        if (const EnemyHealth* h = healthOf(*child)) return h;
    return nullptr;
}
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
    const EnemyHealth* health = healthOf(level.object(e.enemy));
    ASSERT_NE(health, nullptr) << e.enemy;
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

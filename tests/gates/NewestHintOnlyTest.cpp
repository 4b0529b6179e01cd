// Of a level's hints only the newest stays up: one that comes up sends the others away, however
// it came up (its area, a timer, a cutscene), and whichever of them it is.

#include <gtest/gtest.h>

#include <array>

#include "level/NewestHintOnly.hpp"
#include "tests/gates/GateRig.hpp"

namespace {
using gate_rig::Scene;
using gate_rig::setField;

/// Three hints on a board, all down at the start.
struct Board {
    Board()
        : scene([&](Scene& s) {
              SceneObject& hud = s.world.createObject("HUD");
              for (std::size_t i = 0; i < hints.size(); ++i) {
                  hints[i] = &s.world.createObject(kNames[i], &hud);
                  hints[i]->setActive(false);
              }
              setField(*hud.addScript<NewestHintOnly>(), "hints",
                       nlohmann::json::array({"Hint Berry", "Hint Hide", "Hint Bite"}));
          }) {}

    static constexpr std::array<const char*, 3> kNames = {"Hint Berry", "Hint Hide", "Hint Bite"};
    [[nodiscard]] std::array<bool, 3> up() const {
        return {hints[0]->activeInScene(), hints[1]->activeInScene(), hints[2]->activeInScene()};
    }

    std::array<SceneObject*, 3> hints{};
    Scene scene;
};

using Up = std::array<bool, 3>;
}  // namespace

TEST(NewestHintOnly, AHintThatComesUpSendsTheOneShowingAway) {
    Board b;
    b.hints[0]->setActive(true);
    b.scene.frames();
    EXPECT_EQ(b.up(), (Up{true, false, false}));
    // The next area touches the first: the animal is in both for a moment.
    b.hints[1]->setActive(true);
    b.scene.frames();
    EXPECT_EQ(b.up(), (Up{false, true, false}));
    // An earlier hint shown again is the newest now, whatever its place in the list.
    b.hints[0]->setActive(true);
    b.scene.frames();
    EXPECT_EQ(b.up(), (Up{true, false, false}));
}

TEST(NewestHintOnly, AHintStaysWhileNoOtherComesAndGoesWhenItsOwnAreaSendsIt) {
    Board b;
    b.hints[2]->setActive(true);
    b.scene.frames(30);
    EXPECT_EQ(b.up(), (Up{false, false, true}));
    b.hints[2]->setActive(false);
    b.scene.frames();
    EXPECT_EQ(b.up(), (Up{false, false, false}));
}

TEST(NewestHintOnly, OfTwoComingUpInOneFrameTheLaterListedStays) {
    Board b;
    b.hints[0]->setActive(true);
    b.hints[2]->setActive(true);
    b.scene.frames();
    EXPECT_EQ(b.up(), (Up{false, false, true}));
}

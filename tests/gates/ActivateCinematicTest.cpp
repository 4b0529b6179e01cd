// Fight gates: the boundary and the cutscene wait until every listed enemy's object is gone;
// the same test switches a DisableOnEnemiesDead object off.

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

#include "level/ActivateCinematic.hpp"
#include "level/DisableOnEnemiesDead.hpp"
#include "tests/gates/GateRig.hpp"

namespace {
using gate_rig::Scene;
using gate_rig::setField;

// The area below is 4 x 4 around the origin and reaches 2 units each way, so 10 is well outside
// it.
constexpr Vec2 kInsideArea{0.0f, 0.0f};
constexpr Vec2 kOutsideArea{10.0f, 0.0f};

/// A fight area at the origin with its boundary, its cutscene and the named enemies; the player
/// stands at `playerAt`.
struct Gate {
    explicit Gate(std::vector<std::string> enemyNames, Vec2 playerAt = kInsideArea,
                  std::vector<bool> chiefs = {})
        : names(std::move(enemyNames)),
          scene(
              [&](Scene& s) {
                  cutscene = s.addCutscene("Fight Cutscene");
                  boundary = &s.world.createObject("Boundary");
                  SceneObject& area = s.addArea("Fight Area", {0.0f, 0.0f}, {4.0f, 4.0f});
                  gate = area.addScript<ActivateCinematic>();
                  nlohmann::json list = nlohmann::json::array();
                  for (std::size_t i = 0; i < names.size(); ++i) {
                      // chiefs may be shorter than names; an enemy without an entry is an ordinary
                      // one.
                      const bool chief = i < chiefs.size() && chiefs[i];
                      enemies.push_back(s.addEnemy(names[i], 20.0f + static_cast<float>(i), chief));
                      list.push_back(names[i]);
                  }
                  // These fields refer to objects by name, so they are written after those objects
                  // exist.
                  setField(*gate, "timeline", "Fight Cutscene");
                  // The key has to match the script's field name as it is spelled; tidying it here
                  // would miss the field.
                  setField(*gate, "boundarie", "Boundary");
                  setField(*gate, "everyEnemy", list);
              },
              playerAt) {}

    // Needs both: the object switched on and the cutscene playing.
    [[nodiscard]] bool cutsceneStarted() const {
        return cutscene->object().activeSelf() && cutscene->isPlaying();
    }

    std::vector<std::string> names;
    CutscenePlayer* cutscene = nullptr;
    SceneObject* boundary = nullptr;
    ActivateCinematic* gate = nullptr;
    std::vector<EnemyHealth*> enemies;
    // Must stay the last member. Members are initialized in declaration order, and the Scene
    // constructor is given the builder that reads names and fills the pointers and enemies above.
    // Declared earlier, it would have those members initialized after the builder had written to
    // them.
    Scene scene;
};

// ---- main paths -------------------------------------------------------------------------------

TEST(ActivateCinematic, CutsceneObjectIsSwitchedOffAtCreation) {
    Gate g({"Hunter A"});
    EXPECT_FALSE(g.cutscene->object().activeSelf());
    // The player stands in the area all this time, so only the living hunter holds the cutscene
    // back.
    g.scene.frames(5);
    EXPECT_FALSE(g.cutscene->isPlaying());
}

TEST(ActivateCinematic, OpensOnlyAfterBothHuntersAreGone) {
    Gate g({"Hunter A", "Hunter B"});
    g.scene.frames(2);
    g.enemies[0]->ReceiveDamage();
    g.scene.seconds(gate_rig::kRemovalSeconds + 0.5f);
    // Fatal, because the checks below mean nothing unless the first hunter's object has really
    // gone.
    ASSERT_FALSE(g.scene.exists("Hunter A"));
    EXPECT_TRUE(g.boundary->activeSelf()) << "one hunter is still standing";
    EXPECT_FALSE(g.cutscene->object().activeSelf());

    g.enemies[1]->ReceiveDamage();
    // The extra 0.2 s, 12 frames, gives the gate time to notice the removal and physics time to
    // report the player.
    g.scene.seconds(gate_rig::kRemovalSeconds + 0.2f);
    EXPECT_FALSE(g.boundary->activeSelf());
    EXPECT_TRUE(g.cutsceneStarted());
    EXPECT_TRUE(g.gate->isTimelineActivated());
}

TEST(ActivateCinematic, StartsTheCutsceneOnlyOnce) {
    Gate g({});
    g.scene.frames(5);
    ASSERT_TRUE(g.cutsceneStarted());
    // The cutscene ends and the level switches it off while the player still stands there.
    g.cutscene->object().setActive(false);
    // The player is inside the area for these 60 frames, so a gate that did not remember its start
    // would switch the object on again.
    g.scene.seconds(1.0f);
    EXPECT_FALSE(g.cutscene->object().activeSelf());
}

TEST(ActivateCinematic, PlayerWaitingInTheAreaStartsItRightAfterTheLastRemoval) {
    Gate g({"Hunter A"});
    g.scene.frames(2);
    g.enemies[0]->ReceiveDamage();
    const int removal = g.scene.framesUntil([&] { return !g.scene.exists("Hunter A"); });
    // Fatal, so that the timing checks below work on a removal that was really seen.
    ASSERT_GT(removal, 0);
    // Checked in the same frame in which the hunter is found missing, before the gate has had
    // another frame.
    EXPECT_FALSE(g.cutscene->object().activeSelf()) << "started before the hunter was removed";
    // Converts frames to seconds at 60 per second and allows two frames either way.
    EXPECT_NEAR(static_cast<float>(removal) / 60.0f, gate_rig::kRemovalSeconds, 2.0f / 60.0f);
    // The gate sees the hunter gone in its next frame; the next physics step starts the cutscene.
    const int framesPerStep =
        static_cast<int>(std::ceil(g.scene.project.worldOptions().physicsStep * 60.0f));
    // Frames per step are rounded up because a step can be longer than a frame. A step of 0.02 s,
    // for example, is 1.2 frames and counts as 2, which would allow 1 to 3 frames here.
    const int after = g.scene.framesUntil([&] { return g.cutsceneStarted(); }, 10);
    EXPECT_GE(after, 1);
    EXPECT_LE(after, 1 + framesPerStep);
}

TEST(ActivateCinematic, EmptyListOpensOnTheFirstFrameAndWaitsForThePlayer) {
    Gate g({}, kOutsideArea);
    g.scene.frames();
    // The boundary depends on the enemies alone and opens with nobody in the area; the cutscene
    // needs the player as well.
    EXPECT_FALSE(g.boundary->activeSelf());
    g.scene.seconds(0.5f);
    EXPECT_FALSE(g.cutscene->object().activeSelf()) << "no player in the area yet";

    g.scene.player->setPosition(Vec3(kInsideArea));
    // Three frames, so that a physics step can see the new position and report the player to the
    // gate.
    g.scene.frames(3);
    EXPECT_TRUE(g.cutsceneStarted());
}

// ---- errors: what stands in the area, what is missing ----------------------------------------

TEST(ActivateCinematic, OnlyThePlayerStartsTheCutscene) {
    Gate g({}, kOutsideArea);
    SceneObject& crate = g.scene.world.createObject("Crate");
    auto* body = crate.addPart<Rigidbody>(BodyType::Dynamic);
    // Without gravity the crate stays where it was created. The enemy list is empty, so the gate
    // is open and the missing player is all that holds the cutscene back.
    body->setGravityScale(0.0f);
    crate.addPart<BoxCollider>()->setSize({0.5f, 0.5f});
    g.scene.seconds(0.5f);
    EXPECT_FALSE(g.cutscene->object().activeSelf());
    EXPECT_FALSE(g.gate->isTimelineActivated());
}

TEST(ActivateCinematic, GateWithoutBoundaryOrCutsceneStillCountsAsSpent) {
    Scene scene([](Scene& s) {
        SceneObject& area = s.addArea("Fight Area", {0.0f, 0.0f}, {4.0f, 4.0f});
        // No field is set: the gate has to pass over the absent boundary and cutscene and still
        // record itself as used.
        area.addScript<ActivateCinematic>();
    });
    scene.frames(5);
    auto* gate = scene.world.find("Fight Area")->getScript<ActivateCinematic>();
    EXPECT_TRUE(gate->isEveryEnemyDead());
    EXPECT_TRUE(gate->isTimelineActivated());
}

// ---- edge cases: which encounters count as over ---------------------------------------------

struct EncounterCase {
    const char* label;
    std::vector<std::string> enemies;
    std::vector<bool> chiefs;
    // Positions in enemies, counted from 0; settle uses them as indexes, so each must be below the
    // size of that list.
    std::vector<int> bitten;       // die; their objects go 1.2 s later unless chiefs
    std::vector<int> switchedOff;  // deactivated, not destroyed
    bool nullEntry;                // the list also holds an empty entry
    bool over;
};

// Failure messages name the case rather than dumping its bytes.
void PrintTo(const EncounterCase& c, std::ostream* os) {
    *os << c.label;
}

// OneOfTwoHuntersDead bites index 1, so Hunter A still stands and the encounter is not over. The
// last two rows show that being dead or switched off is not enough: the object itself has to be
// gone.
const EncounterCase kEncounters[] = {
    {"NoEnemies", {}, {}, {}, {}, false, true},
    {"OnlyAnEmptyEntry", {}, {}, {}, {}, true, true},
    {"TwoHuntersStanding", {"Hunter A", "Hunter B"}, {}, {}, {}, false, false},
    {"OneOfTwoHuntersDead", {"Hunter A", "Hunter B"}, {}, {1}, {}, false, false},
    {"BothHuntersDead", {"Hunter A", "Hunter B"}, {}, {0, 1}, {}, false, true},
    {"DeadHunterBesideAnEmptyEntry", {"Hunter A"}, {}, {0}, {}, true, true},
    {"DeadChiefStaysInTheScene", {"Chief"}, {true}, {0}, {}, false, false},
    {"SwitchedOffHunterStillCounts", {"Hunter A"}, {}, {}, {0}, false, false},
};

// Both scripts run through the same table, which holds the gate and the wall to one rule for when
// an encounter is over.
class Encounter : public testing::TestWithParam<EncounterCase> {
  protected:
    /// The enemy list as the level data writes it.
    static nlohmann::json enemyList() {
        const EncounterCase& c = GetParam();
        nlohmann::json list = nlohmann::json::array();
        for (const std::string& name : c.enemies) list.push_back(name);
        // The empty entry is written as JSON null, after the names.
        if (c.nullEntry) list.push_back(nullptr);
        return list;
    }
    /// Lets the bites and switching off happen, and the dead enemies' removal after them.
    static void settle(Scene& s, const std::vector<EnemyHealth*>& enemies) {
        // enemies must be in the order of the case's names, because the indexes refer to both.
        const EncounterCase& c = GetParam();
        s.frames(2);
        for (int i : c.bitten) enemies[static_cast<std::size_t>(i)]->ReceiveDamage();
        for (int i : c.switchedOff) enemies[static_cast<std::size_t>(i)]->object().setActive(false);
        // Runs for all cases, so those that are not over also get the full removal time before
        // they are checked.
        s.seconds(gate_rig::kRemovalSeconds + 0.5f);
    }
};

TEST_P(Encounter, ActivateCinematicOpensExactlyWhenItIsOver) {
    const EncounterCase& c = GetParam();
    Gate g(c.enemies, kInsideArea, c.chiefs);
    // Gate writes only names, so the list is replaced here, before settle runs its frames. For
    // OnlyAnEmptyEntry it becomes a list of one null.
    if (c.nullEntry) setField(*g.gate, "everyEnemy", enemyList());
    settle(g.scene, g.enemies);
    EXPECT_EQ(g.gate->isEveryEnemyDead(), c.over);
    EXPECT_EQ(g.boundary->activeSelf(), !c.over);
    EXPECT_EQ(g.cutsceneStarted(), c.over);
}

TEST_P(Encounter, DisableOnEnemiesDeadSwitchesItsObjectOffExactlyWhenItIsOver) {
    const EncounterCase& c = GetParam();
    DisableOnEnemiesDead* wall = nullptr;
    std::vector<EnemyHealth*> enemies;
    Scene scene([&](Scene& s) {
        for (std::size_t i = 0; i < c.enemies.size(); ++i)
            enemies.push_back(s.addEnemy(c.enemies[i], 20.0f + static_cast<float>(i),
                                         i < c.chiefs.size() && c.chiefs[i]));
        wall = s.world.createObject("Wall").addScript<DisableOnEnemiesDead>();
        // Written after the enemies have been added, since the list names them.
        setField(*wall, "everyEnemy", enemyList());
    });
    settle(scene, enemies);
    EXPECT_EQ(wall->object().activeSelf(), !c.over);
}

// Eight rows for two parameterized tests make 16 tests, each named after its row's label.
INSTANTIATE_TEST_SUITE_P(Gates, Encounter, testing::ValuesIn(kEncounters),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(DisableOnEnemiesDead, StaysOnUntilTheLastEnemyIsRemoved) {
    EnemyHealth* hunter = nullptr;
    DisableOnEnemiesDead* wall = nullptr;
    Scene scene([&](Scene& s) {
        hunter = s.addEnemy("Hunter A", 20.0f);
        wall = s.world.createObject("Wall").addScript<DisableOnEnemiesDead>();
        setField(*wall, "everyEnemy", nlohmann::json::array({"Hunter A"}));
    });
    scene.frames(2);
    hunter->ReceiveDamage();
    const int removal = scene.framesUntil([&] { return !scene.exists("Hunter A"); });
    ASSERT_GT(removal, 0);
    EXPECT_TRUE(wall->object().activeSelf()) << "switched off before the hunter was removed";
    // One frame is enough here: unlike the cutscene, the wall does not wait for physics to report
    // the player.
    scene.frames();
    EXPECT_FALSE(wall->object().activeSelf());
}
}  // namespace

// Set-piece switches: on the first frame or on demand they destroy, show and hide objects, turn
// scripts off and on, wake an animation, make a drum readable and may resume time.

#include <gtest/gtest.h>

#include <ostream>

#include "level/ChangeObjectOnStart.hpp"
#include "tests/gates/GateRig.hpp"

namespace {
using gate_rig::Scene;
using gate_rig::scriptRef;
using gate_rig::setField;

// SetPiece builds its targets in the opposite state to the one the script should leave them in,
// and everythingChanged and nothingChanged compare against the two ends. The script is driven by
// two routes: its own first frame, or a call to changeObject when `notOnStart` is set. The routes
// share the object, script and drum changes but differ at the edges: the first frame wakes the
// animation and leaves the time scale alone, while the call leaves the animation asleep and can
// reset the time scale. Recorders on the targets write to one shared journal, which gives the
// order of the switches.
constexpr int kDrumLayer = 10;

/// A set piece wired to one object or script of each list, each journalling its changes.
struct SetPiece {
    explicit SetPiece(bool notOnStart, bool resumeTime = false)
        : scene([&](Scene& s) {
              s.world.createObject("Rubble");
              shown = &s.world.createObject("Bridge");
              // Off before its enabled Recorder is attached, so the Recorder's enable entry comes
              // from the script switching the object on.
              shown->setActive(false);
              hidden = &s.world.createObject("Wall");
              journalled(*shown, "bridge");
              journalled(*hidden, "wall");
              journalled(s.world.createObject("Guard"), "guard");
              journalled(s.world.createObject("Lookout"), "lookout", false);
              animatedObject = &s.world.createObject("Waterfall");
              waterfall = animatedObject->addPart<Animator>();
              waterfall->enabled = false;
              drum = &s.world.createObject("Drum");
              change = s.world.createObject("Set Piece").addScript<ChangeObjectOnStart>();
              setField(*change, "toDestroys", nlohmann::json::array({"Rubble"}));
              setField(*change, "toActivates", nlohmann::json::array({"Bridge"}));
              setField(*change, "toDisables", nlohmann::json::array({"Wall"}));
              setField(*change, "toDisableScripts",
                       nlohmann::json::array({scriptRef("Guard", "Recorder")}));
              setField(*change, "toEnableScripts",
                       nlohmann::json::array({scriptRef("Lookout", "Recorder")}));
              setField(*change, "enableAnim", {{"object", "Waterfall"}});
              setField(*change, "drum", "Drum");
              setField(*change, "notOnStart", notOnStart);
              setField(*change, "resumeTime", resumeTime);
          }) {}

    // Attaches a Recorder that writes to the shared journal under `label`. It is called inside the
    // construction batch, so label and journal are in place before the Recorder's first hook runs.
    void journalled(SceneObject& o, const std::string& label, bool enabled = true) {
        auto* r = o.addScript<Recorder>(enabled);
        r->label = label;
        r->journal = &journal;
    }
    // Leaves the waterfall out, because its final state depends on the route taken; tests check it
    // separately. Guard and Lookout must still exist, since the result of find is dereferenced.
    [[nodiscard]] bool everythingChanged() const {
        return !scene.exists("Rubble") && shown->activeSelf() && !hidden->activeSelf() &&
               !scene.world.find("Guard")->getScript<Recorder>()->enabled() &&
               scene.world.find("Lookout")->getScript<Recorder>()->enabled() &&
               drum->layer() == kDrumLayer;
    }
    [[nodiscard]] bool nothingChanged() const {
        return scene.exists("Rubble") && !shown->activeSelf() && hidden->activeSelf() &&
               scene.world.find("Guard")->getScript<Recorder>()->enabled() &&
               !scene.world.find("Lookout")->getScript<Recorder>()->enabled() &&
               drum->layer() != kDrumLayer && !waterfall->enabled;
    }
    /// Journal lines of the switching, without the per-frame noise.
    [[nodiscard]] std::vector<std::string> switches() const {
        // Keeps entries by suffix, in journal order: "bridge:enable" stays, anything not ending in
        // ":enable" or ":disable" is dropped.
        std::vector<std::string> out;
        for (const std::string& e : journal.entries)
            if (e.ends_with(":enable") || e.ends_with(":disable")) out.push_back(e);
        return out;
    }

    // Must be declared before `scene`: the Recorders hold its address and still write while the
    // world is torn down, and members are destroyed in reverse order. The pointers below also
    // precede `scene`, so their nullptr initialisers run before the lambda fills them.
    Journal journal;
    SceneObject* shown = nullptr;
    SceneObject* hidden = nullptr;
    SceneObject* animatedObject = nullptr;
    SceneObject* drum = nullptr;
    Animator* waterfall = nullptr;
    ChangeObjectOnStart* change = nullptr;
    Scene scene;
};

// ---- main paths -------------------------------------------------------------------------------

TEST(ChangeObjectOnStart, FirstFrameChangesEverythingInOrder) {
    SetPiece piece(false);
    // Drops the entries made while the scene was built, such as the wall and guard Recorders being
    // enabled.
    piece.journal.clear();
    piece.scene.frames();
    EXPECT_TRUE(piece.everythingChanged());
    EXPECT_TRUE(piece.waterfall->enabled);
    // The first two entries come from whole objects being switched, the last two from the scripts
    // alone. Rubble, the drum and the waterfall carry no Recorder, so their place in the order is
    // not checked.
    EXPECT_EQ(piece.switches(), (std::vector<std::string>{"bridge:enable", "wall:disable",
                                                          "guard:disable", "lookout:enable"}));
}

TEST(ChangeObjectOnStart, NotOnStartWaitsForTheCallAndNeverWakesTheAnimation) {
    SetPiece piece(true);
    piece.scene.seconds(0.5f);
    EXPECT_TRUE(piece.nothingChanged());

    // Reaches the method by its name; the time scale tests call it directly.
    ASSERT_TRUE(piece.change->callMethod("changeObject"));
    piece.scene.frames();
    EXPECT_TRUE(piece.everythingChanged());
    EXPECT_FALSE(piece.waterfall->enabled);
}

// Door stands in both object lists and its Recorder in both script lists, so the result shows
// which list is applied last. The Recorder's enabled() is its own flag, which is why it can be
// true on an object that is off.
TEST(ChangeObjectOnStart, LaterEntriesWinOverEarlierOnes) {
    ChangeObjectOnStart* change = nullptr;
    Scene scene([&](Scene& s) {
        s.world.createObject("Door").addScript<Recorder>(false);
        change = s.world.createObject("Set Piece").addScript<ChangeObjectOnStart>();
        setField(*change, "toActivates", nlohmann::json::array({"Door"}));
        setField(*change, "toDisables", nlohmann::json::array({"Door"}));
        setField(*change, "toDisableScripts",
                 nlohmann::json::array({scriptRef("Door", "Recorder")}));
        setField(*change, "toEnableScripts",
                 nlohmann::json::array({scriptRef("Door", "Recorder")}));
    });
    scene.frames();
    SceneObject* door = scene.world.find("Door");
    EXPECT_FALSE(door->activeSelf()) << "switched off after being switched on";
    EXPECT_TRUE(door->getScript<Recorder>()->enabled()) << "enabled after being disabled";
}

struct ResumeCase {
    const char* label;
    bool resumeTime;
    float scaleBefore;
    float scaleAfter;
};

// Failure messages name the case rather than dumping its bytes.
void PrintTo(const ResumeCase& c, std::ostream* os) {
    *os << c.label;
}

// With the flag, both 0 and 0.3 end at exactly 1; without it, a pause at 0 stays at 0.
const ResumeCase kResumes[] = {
    {"PausedGameResumes", true, 0.0f, 1.0f},
    {"SlowMotionEnds", true, 0.3f, 1.0f},
    {"PauseStaysWithoutTheFlag", false, 0.0f, 0.0f},
};

class ResumeTime : public testing::TestWithParam<ResumeCase> {};

TEST_P(ResumeTime, ChangeObjectSetsNormalSpeedOnlyWhenAsked) {
    const ResumeCase& c = GetParam();
    SetPiece piece(true, c.resumeTime);
    piece.scene.frames();
    // Set after the first frame, which changes nothing here because `notOnStart` is true, so the
    // scale read below is the direct result of the call.
    piece.scene.world.setTimeScale(c.scaleBefore);
    piece.change->changeObject();
    EXPECT_FLOAT_EQ(piece.scene.world.timeScale(), c.scaleAfter);
}

INSTANTIATE_TEST_SUITE_P(SetPieces, ResumeTime, testing::ValuesIn(kResumes),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ChangeObjectOnStart, FirstFrameRunLeavesTheTimeScaleAlone) {
    SetPiece piece(false, true);
    piece.scene.world.setTimeScale(0.3f);
    piece.scene.frames();
    // Proves the first-frame run took place, so the unchanged 0.3 cannot come from a script that
    // did nothing.
    ASSERT_TRUE(piece.everythingChanged());
    EXPECT_FLOAT_EQ(piece.scene.world.timeScale(), 0.3f);
}

// ---- errors: repeated calls, gone and empty entries ----------------------------------------

TEST(ChangeObjectOnStart, CanBeCalledAgainAfterItsTargetsAreGone) {
    SetPiece piece(false);
    piece.scene.frames(2);
    ASSERT_FALSE(piece.scene.exists("Rubble"));
    // Undoing one change by hand shows that the repeated calls still do their work, rather than
    // stopping at the destroyed Rubble, which comes first in the script's lists.
    piece.shown->setActive(false);
    piece.change->changeObject();
    piece.change->changeObject();
    piece.scene.frames();
    EXPECT_TRUE(piece.shown->activeSelf());
    EXPECT_TRUE(piece.everythingChanged());
}

TEST(ChangeObjectOnStart, EmptyEntriesArePassedOver) {
    ChangeObjectOnStart* change = nullptr;
    Scene scene([&](Scene& s) {
        s.world.createObject("Bridge").setActive(false);
        change = s.world.createObject("Set Piece").addScript<ChangeObjectOnStart>();
        setField(*change, "toDestroys", nlohmann::json::array({nullptr}));
        // The null stands before the real entry, so Bridge comes on only if the script skips the
        // gap and carries on through the list.
        setField(*change, "toActivates", nlohmann::json::array({nullptr, "Bridge"}));
        setField(*change, "toDisables", nlohmann::json::array({nullptr}));
        setField(*change, "toDisableScripts", nlohmann::json::array({nullptr}));
        setField(*change, "toEnableScripts", nlohmann::json::array({nullptr}));
    });
    scene.frames();
    EXPECT_TRUE(scene.world.find("Bridge")->activeSelf());
}
}  // namespace

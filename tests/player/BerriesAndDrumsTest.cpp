/*
 * Plays eating berries and opening drums through key and touch input, then reads health, bar, note
 * and active scene. Each test gives the rig a setup callback that places boxes around the animal's
 * start near x = 0 and sets script fields, and calls settle() before the first input. One press
 * opens a drum's note, the next closes it, and that close may change the level.
 */
#include <gtest/gtest.h>

#include "tests/player/PlayerRig.hpp"

using player_rig::Rig;
using player_rig::setField;

namespace {
SceneObject& addBerry(Rig& r, float x) {
    SceneObject& berry = r.addBox("Berry", {x, 0.5f}, {0.3f, 0.3f}, player_rig::kBerry, true);
    berry.addScript<OnDestroySpawnObject>();
    return berry;
}
SceneObject& addDrum(Rig& r, float x, const std::string& name = "Drum") {
    return r.addBox(name, {x, 0.5f}, {0.6f, 0.6f}, player_rig::kDrum, true);
}
// The texts sit in one list on the drums script, not on the drum boxes, so noteNum and not the
// drum itself picks what is shown.
void setNotes(Rig& r, std::vector<std::string> notes) {
    setField(*r.drums, "notes", notes);
}
}  // namespace

TEST(Berries, EatingNeedsHealthBelowAHundredAndIsCutBackAfter) {
    struct Case {
        int health;
        int expectedAfterFrame;
        bool eaten;
    };
    // A berry is worth 20: from 95 the bar shows 115 in the frame it is eaten and health is cut to
    // 100 in the next; 50 becomes 70 with nothing to cut; at exactly 100 the berry is left alone.
    const Case cases[] = {{95, 100, true}, {100, 100, false}, {50, 70, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        Rig rig([](Rig& r) { addBerry(r, 0.5f); });
        rig.settle();
        rig.health->health = c.health;
        rig.key("E", true);
        rig.frames();
        rig.key("E", false);
        EXPECT_EQ(rig.bar->value, c.eaten ? static_cast<float>(c.health + 20) : rig.bar->value);
        rig.frames();
        EXPECT_EQ(rig.health->health, c.expectedAfterFrame);
        EXPECT_EQ(rig.world.find("Berry") == nullptr, c.eaten);
    }
}

TEST(Berries, OnEatFiresForTheFirstBerryOnly) {
    Rig rig([](Rig& r) {
        addBerry(r, 0.3f);
        addBerry(r, -0.3f);
        SceneObject& counter = r.world.createObject("Counter");
        auto* rec = counter.addScript<Recorder>();
        rec->journal = &r.journal;
        rec->label = "eat";
        setField(*r.berries, "OnEat",
                 nlohmann::json::array(
                     {{{"target", "Counter"}, {"script", "Recorder"}, {"method", "Ping"}}}));
    });
    rig.settle();
    // Low enough that neither the refusal at 100 nor the cut interferes: 10 + 20 + 20 = 50 shows
    // that both berries were eaten, though OnEat fired once.
    rig.health->health = 10;
    rig.tapKey("E");
    rig.tapKey("E");
    EXPECT_EQ(rig.world.find("Berry"), nullptr);
    EXPECT_EQ(rig.health->health, 50);
    EXPECT_EQ(std::count(rig.journal.entries.begin(), rig.journal.entries.end(), "eat:ping"), 1);
}

TEST(Drums, OnePressEatsTheBerryAndOpensTheDrum) {
    Rig rig([](Rig& r) {
        addBerry(r, 0.4f);
        addDrum(r, -0.4f);
        setNotes(r, {"The forest remembers."});
        setField(*r.drums, "healthRestoredDrum", 5);
    });
    rig.settle();
    // The same press pays for both: 60 + 20 for the berry + 5 for the drum = 85. The drum's share
    // comes on opening, as the note is still up when health is read.
    rig.health->health = 60;
    rig.tapKey("E");
    EXPECT_EQ(rig.world.find("Berry"), nullptr);
    EXPECT_EQ(rig.world.find("Drum"), nullptr);
    EXPECT_TRUE(rig.note->activeSelf());
    EXPECT_EQ(rig.noteText->text, "The forest remembers.");
    EXPECT_EQ(rig.health->health, 85);
}

TEST(Drums, ATapOpensAndTheNextClosesAndLeadsOn) {
    Rig rig([](Rig& r) {
        addDrum(r, 0.0f);
        setNotes(r, {"first"});
        setField(*r.drums, "changeToLevel", "Next");
        setField(*r.drums, "changeLevelOnClose", true);
        r.world.scenes().add("Next", [](World& w) { w.createObject("Next Scene Marker"); });
    });
    rig.settle();
    rig.input->inject(InputEvent::touch(1, TouchPhase::Began, {900, 500}));
    rig.frames();
    rig.input->inject(InputEvent::touch(1, TouchPhase::Ended, {900, 500}));
    rig.frames();
    ASSERT_TRUE(rig.drums->isNoteOpened());
    rig.tapKey("E");
    rig.frames();
    EXPECT_EQ(rig.world.activeSceneName(), "Next");
    EXPECT_NE(rig.world.find("Next Scene Marker"), nullptr);
}

// The first close sets changeLevelOnClose itself and moves noteNum from 0 to 1, so the second drum
// shows notes[1] and its close loads the next scene.
TEST(Drums, TwoNotesArmTheChangeAndShowTheFollowingText) {
    Rig rig([](Rig& r) {
        addDrum(r, 0.0f, "Drum A");
        addDrum(r, 8.0f, "Drum B");
        setNotes(r, {"one", "two"});
        setField(*r.drums, "twoNotes", true);
        setField(*r.drums, "changeToLevel", "Next");
        r.world.scenes().add("Next", [](World& w) { w.createObject("Next Scene Marker"); });
    });
    rig.settle();
    rig.tapKey("E");
    EXPECT_EQ(rig.noteText->text, "one");
    rig.tapKey("E");
    EXPECT_FALSE(rig.note->activeSelf());
    EXPECT_TRUE(rig.drums->changeLevelOnClose);
    EXPECT_EQ(rig.drums->noteNum, 1);
    EXPECT_EQ(rig.world.activeSceneName(), "");  // the first close does not leave
    // Drum B is out of reach until the animal is put on it; a few frames pass before the press so
    // that the new place takes effect.
    rig.player->setPosition({8.0f, 0.5f, 0.0f});
    rig.frames(3);
    rig.tapKey("E");
    EXPECT_EQ(rig.noteText->text, "two");
    rig.tapKey("E");
    EXPECT_EQ(rig.world.activeSceneName(), "Next");
}

TEST(Drums, ANoteNumberPastTheTextsShowsAnEmptyNote) {
    devlog::Capture log;
    Rig rig([](Rig& r) {
        addDrum(r, 0.0f);
        setNotes(r, {"only"});
        setField(*r.drums, "noteNum", 3);
    });
    rig.settle();
    // A leftover text shows that opening clears the field; an untouched one might have been empty
    // already.
    rig.noteText->text = "stale";
    rig.tapKey("E");
    EXPECT_TRUE(rig.drums->isNoteOpened());
    EXPECT_EQ(rig.noteText->text, "");
    EXPECT_TRUE(log.contains("no note text at index 3"));
}

TEST(Drums, ClosingWithoutALevelChangeStartsTheFinalCutsceneIfThereIsOne) {
    struct Case {
        bool changeOnClose;
        bool withTimeline;
        bool timelineActiveAfter;
    };
    // A plain close switches the cutscene object on; a level change on close takes precedence over
    // it; with no cutscene set, the close must still work, and the missing object counts as not
    // started.
    const Case cases[] = {{false, true, true}, {true, true, false}, {false, false, false}};
    for (const Case& c : cases) {
        Rig rig([&](Rig& r) {
            addDrum(r, 0.0f);
            setNotes(r, {"note"});
            r.world.scenes().add("Next", [](World&) {});
            setField(*r.drums, "changeToLevel", "Next");
            setField(*r.drums, "changeLevelOnClose", c.changeOnClose);
            if (c.withTimeline) {
                r.world.createObject("Final").setActive(false);
                setField(*r.drums, "finalTimeline", "Final");
            }
        });
        rig.settle();
        rig.tapKey("E");
        rig.drums->closeNote();
        SceneObject* final = rig.world.find("Final");
        EXPECT_EQ(final != nullptr && final->activeSelf(), c.timelineActiveAfter);
    }
}

TEST(Drums, ANoteToTheFinalLevelHealsNothing) {
    Rig rig([](Rig& r) {
        addDrum(r, 0.0f);
        setNotes(r, {"note"});
        setField(*r.drums, "changeToLevel", "Level 5");
        // For this target the drum's 30 is not added, so 50 stays 50 instead of becoming 80.
        setField(*r.drums, "healthRestoredDrum", 30);
    });
    rig.settle();
    rig.health->health = 50;
    rig.tapKey("E");
    EXPECT_EQ(rig.health->health, 50);
}

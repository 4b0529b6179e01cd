// The last two levels cut into sections, played in the shipped scenes: each later section
// starts the animal where the way before it ended and is what a death there reloads; the
// demos never go fifty seconds without a section change and reach the wolf soon after its
// section begins; the ascent's song and moon mark run on through the sections, and a death in a
// later section of the wolf's wood is mourned as in any level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "audio_ui/MusicManager.hpp"
#include "level/ChangeLevelOnEnter.hpp"
#include "platform/Engine.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/Collider.hpp"
#include "player/PlayerController.hpp"
#include "player/PlayerHealth.hpp"
#include "player/PlayerMovement.hpp"
#include "tests/support/DemoRun.hpp"
#include "tests/support/ShippedLevel.hpp"

namespace {
struct Section {
    const char* name;
    const char* level;     // the level's first section, whose file holds every boundary
    const char* boundary;  // the area that leads into it
    bool mournsADeath;     // a death there raises OnDie
};

const Section kSections[] = {
    {"Level 4 · the watch shelf", "Level 4", "To The Watch Shelf", true},
    {"Level 4 · the leap", "Level 4", "To The Leap", true},
    {"Level 4 · the ridge", "Level 4", "To The Ridge", true},
    {"Level 4 · the summit", "Level 4", "Summit Reached", true},
    {"Level 5 · the high wood", "Level 5", "To The High Wood", true},
    {"Level 5 · the clearing", "Level 5", "To The Clearing", true},
};

// Where the boundary into `section` begins in its level (the west edge of its area, which the
// animal enters going east), and the section it names.
struct Boundary {
    float x = 0.0f;
    std::string leadsTo;
};

Boundary boundaryOf(const Section& s) {
    support::ShippedLevel level(s.level);
    level.frames(1);
    Boundary b;
    const SceneObject& area = level.object(s.boundary);
    b.x = area.position().x - area.getPart<BoxCollider>()->size().x / 2.0f;
    b.leadsTo = level.script<ChangeLevelOnEnter>(s.boundary).levelName;
    return b;
}

// Kills the animal and plays on until its section is back and the animal released again.
void dieAndComeBack(support::ShippedLevel& level) {
    auto& health = level.script<PlayerHealth>("Player");
    const std::size_t loads = level.scenes().size();
    health.takeDamage(health.health, false, {0, 0}, false);
    ASSERT_TRUE(level.framesUntil([&] { return level.scenes().size() > loads; }, 12.0f));
    level.seconds(2.0f);
}
}  // namespace

TEST(Level45Sections, EachStartsTheAnimalStandingJustPastTheBoundaryThatLeadsThere) {
    for (const Section& s : kSections) {
        SCOPED_TRACE(s.name);
        const Boundary boundary = boundaryOf(s);
        EXPECT_EQ(boundary.leadsTo, s.name);

        support::ShippedLevel level(s.name);
        level.frames(1);
        const SceneObject& animal = level.object("Player");
        const Vec3 start = animal.position();
        EXPECT_GE(start.x, boundary.x) << "past the boundary, not back on it";
        EXPECT_LE(start.x, boundary.x + 1.25f) << "where the animal crossed it";
        EXPECT_LT(std::fabs(level.object("Main Camera").position().x - start.x), 4.0f)
            << "the camera starts on the animal";
        EXPECT_EQ(level.script<PlayerHealth>("Player").currentLevel, s.name);
        EXPECT_EQ(level.script<PlayerController>("Player").currentLevel, s.name);

        level.seconds(1.0f);  // released after a moment, on its own feet
        EXPECT_TRUE(level.script<PlayerMovement>("Player").isGrounded());
        EXPECT_LT(std::fabs(animal.position().y - start.y), 0.2f);
        EXPECT_EQ(level.world().activeSceneName(), s.name) << "walking in loads nothing";
    }
}

TEST(Level45Sections, ADeathReloadsTheSectionItHappenedIn) {
    struct Case {
        const char* scene;
        bool mournsADeath;
    };
    std::vector<Case> cases = {{"Level 4", true}, {"Level 5", false}};
    for (const Section& s : kSections) cases.push_back({s.name, s.mournsADeath});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        support::ShippedLevel level(c.scene);
        level.seconds(1.0f);
        auto& health = level.script<PlayerHealth>("Player");
        int mourned = 0;
        health.OnDie.add([&mourned](PlayerHealth*, const NoArgs&) { ++mourned; });
        dieAndComeBack(level);
        EXPECT_EQ(mourned, c.mournsADeath ? 1 : 0);
        EXPECT_EQ(level.scenes().back(), c.scene);
        EXPECT_GT(level.script<PlayerHealth>("Player").health, 0) << "alive again";
    }
}

namespace {
// The demo replays' scene loads, and where the Level 5 demo first reaches the wolf's clearing.
struct DemoSections {
    std::vector<std::string> scenes;
    std::vector<long> loads;
    long clearingReachedAt = -1;
};

const DemoSections& demo(const std::string& replay) {
    static std::map<std::string, DemoSections> played;
    if (const auto found = played.find(replay); found != played.end()) return found->second;
    DemoSections& out = played[replay];
    const support::DemoRun run =
        support::playShippedReplay(replay, [&out](World& world, long frame) {
            const SceneObject* animal = world.find("Player");
            if (out.clearingReachedAt < 0 && animal != nullptr &&
                world.activeSceneName().starts_with("Level 5") && animal->position().x >= 364.0f)
                out.clearingReachedAt = frame;
        });
    out.scenes = run.scenes;
    out.loads = run.sceneFrames;
    return out;
}

// The frames the demo spends in each of `level`'s sections.
std::vector<long> stretches(const DemoSections& d, const std::string& level) {
    std::vector<long> out;
    for (std::size_t i = 0; i + 1 < d.loads.size(); ++i)
        if (d.scenes[i].starts_with(level)) out.push_back(d.loads[i + 1] - d.loads[i]);
    return out;
}
}  // namespace

TEST(Level45Sections, TheDemosGoThroughEverySectionInOrderNeverFiftySecondsWithoutALoad) {
    struct Case {
        const char* replay;
        const char* level;
        std::vector<std::string> scenes;
    };
    const Case cases[] = {
        {"level4.replay",
         "Level 4",
         {"Level 4", "Level 4 · the watch shelf", "Level 4 · the leap", "Level 4 · the ridge",
          "Level 4 · the summit", "Level 5"}},
        {"level5.replay",
         "Level 5",
         {"Level 5", "Level 5 · the high wood", "Level 5 · the clearing", "MainMenu"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replay);
        const DemoSections& d = demo(c.replay);
        EXPECT_EQ(d.scenes, c.scenes) << "no death on the way";
        const std::vector<long> spent = stretches(d, c.level);
        ASSERT_EQ(spent.size(), c.scenes.size() - 1);
        long total = 0;
        for (const long frames : spent) {
            EXPECT_LE(frames, 50 * 60);
            total += frames;
        }
        EXPECT_GE(total, 90 * 60) << "the level keeps its length";
    }
}

TEST(Level45Sections, TheWolfsClearingIsReachedWithinFifteenSecondsOfItsSectionsStart) {
    const DemoSections& d = demo("level5.replay");
    const auto clearing = std::find(d.scenes.begin(), d.scenes.end(), "Level 5 · the clearing");
    ASSERT_NE(clearing, d.scenes.end());
    const long loaded = d.loads[static_cast<std::size_t>(clearing - d.scenes.begin())];
    ASSERT_GE(d.clearingReachedAt, loaded) << "reached in the clearing's own section";
    EXPECT_LE(d.clearingReachedAt - loaded, 900);
}

namespace {
// The music manager carried from the menu: the one without a scene's tag.
MusicManager* survivingManager(World& world) {
    for (SceneObject* o : world.allObjects())
        if (auto* m = o->getScript<MusicManager>();
            m != nullptr && o->tag() != "Manager 1" && o->tag() != "Manager 2")
            return m;
    return nullptr;
}
}  // namespace

TEST(Level45Sections, TheAscentsSongRunsOnThroughItsLaterSectionsAndAfterADeathThere) {
    support::ShippedLevel game("MainMenu");
    game.seconds(1.0f);
    ASSERT_TRUE(game.world().loadSceneNow("Level 4"));
    game.seconds(1.0f);
    MusicManager* manager = survivingManager(game.world());
    ASSERT_NE(manager, nullptr);
    const AudioSource* song = manager->object().getPart<AudioSource>();
    const std::string ascent = song->clip();
    EXPECT_EQ(ascent, manager->gatewayToTheTruth.path);
    EXPECT_TRUE(song->loop) << "it loops, so nothing needs to start it again";

    for (const Section& s : kSections) {
        if (std::string(s.level) != "Level 4") continue;
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(game.world().loadSceneNow(s.name));
        game.seconds(1.0f);
        EXPECT_EQ(survivingManager(game.world()), manager) << "the one manager, carried";
        EXPECT_EQ(song->clip(), ascent);
        EXPECT_TRUE(song->isPlaying());
    }
    // A death on the summit: the song is muffled, the summit comes back, the song starts over.
    dieAndComeBack(game);
    EXPECT_EQ(game.world().activeSceneName(), "Level 4 · the summit");
    EXPECT_EQ(song->clip(), ascent);
    EXPECT_TRUE(song->isPlaying());
}

namespace {
std::vector<const SceneObject*> moonMarks(World& world) {
    std::vector<const SceneObject*> marks;
    for (const SceneObject* o : world.allObjects())
        if (o->name() == "Moon Mark" && o->activeInScene()) marks.push_back(o);
    return marks;
}
}  // namespace

TEST(Level45Sections, TheMoonMarkIsEarnedWhereTheSummitBeginsAndCarriedOnceIntoLevel5) {
    support::ShippedLevel level("Level 4 · the ridge");
    level.seconds(1.0f);
    EXPECT_TRUE(moonMarks(level.world()).empty()) << "not before the summit";
    const Vec3 summit = level.object("Summit Reached").position();
    level.place("Player", {summit.x - 11.0f, summit.y - 1.5f});
    ASSERT_TRUE(level.framesUntil(
        [&] { return level.world().activeSceneName() == "Level 4 · the summit"; }, 2.0f));
    level.seconds(1.0f);
    ASSERT_EQ(moonMarks(level.world()).size(), 1u) << "the mark earned, carried onto the summit";
    const SceneObject* carried = moonMarks(level.world()).front();

    // Two deaths on the summit reload it: still the one mark, the one carried.
    for (int death = 0; death < 2; ++death) {
        dieAndComeBack(level);
        EXPECT_EQ(level.world().activeSceneName(), "Level 4 · the summit");
        ASSERT_EQ(moonMarks(level.world()).size(), 1u);
        EXPECT_EQ(moonMarks(level.world()).front(), carried);
    }
    ASSERT_TRUE(level.world().loadSceneNow("Level 5"));
    level.frames(2);
    ASSERT_EQ(moonMarks(level.world()).size(), 1u);
    EXPECT_EQ(moonMarks(level.world()).front(), carried);
}

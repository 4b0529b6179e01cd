// The ascent played through its demo replay, the way an expert climbs it: more than a hundred
// seconds from the valley to the drums on the summit; the hunters on the crags keep to them and
// throw down at the animal climbing below; the watchers take up their posts only once the
// animal comes near; time slows for the leap over the chasm and nowhere else; each hint comes
// up once, alone. The climb is cut in sections, each a scene of its own: a hunter, a hint or a
// drum is the same one in every section that holds it (known by its name). And every strip of
// thorns in the level hurts the animal that stands in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "enemies/EnemyMovement.hpp"
#include "enemies/HunterController.hpp"
#include "environment/Thorns.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/ui/Widgets.hpp"
#include "player/HideBush.hpp"
#include "player/PlayerHealth.hpp"
#include "player/PlayerMovement.hpp"
#include "tests/support/DemoRun.hpp"
#include "tests/support/ShippedLevel.hpp"

namespace {
const char* const kLevel = "Level 4";
// Drums are opened on this layer.
constexpr int kDrumLayer = 10;

// A hunter that keeps to its crag: its brain never runs after the animal.
bool keepsToItsCrag(const SceneObject& o) {
    const auto* brain = o.getScript<EnemyMovement>();
    return brain != nullptr && brain->enabled() && brain->chaseSpeed == 0.0f;
}

struct Thrower {
    Handle<SceneObject> hunter;
    Vec3 placed;
    float farthestFromPlace = 0.0f;
    int spears = 0;
    int spearsFromAboveTheAnimal = 0;
};

struct Watcher {
    Handle<SceneObject> hunter;
    Vec3 placed;
    long postTakenAt = -1;
    float animalDistanceAtPost = 0.0f;
    Vec3 whereAtPost{};
};

struct Ascent {
    long nextSceneAt = -1;
    std::string nextScene;
    float highestY = -1e9f;
    float summitY = -1e9f;
    std::vector<Thrower> throwers;
    std::vector<Watcher> watchers;
    bool watcherWokenAtStart = false;
    long firstHideAt = -1;
    int watchersAwakeAtFirstHide = 0;
    // Frames slowed below normal speed, and how many of them the animal spent on the ground.
    std::vector<long> slowedFrames;
    int slowedOnTheGround = 0;
    float slowedFromX = 1e9f, slowedToX = -1e9f;
    // Each hint's name with the number of times it came up, and the most shown at once.
    std::map<std::string, int> hintShowings;
    std::size_t mostHintsAtOnce = 0;
};

class Watch {
  public:
    explicit Watch(Ascent& out) : out_(out) {}

    void frame(World& world, long frame) {
        if (!world.activeSceneName().starts_with(kLevel)) {
            if (out_.nextSceneAt < 0) {
                out_.nextSceneAt = frame;
                out_.nextScene = world.activeSceneName();
            }
            return;
        }
        SceneObject* animal = world.find("Player");
        if (animal == nullptr) return;
        if (world.activeSceneName() != section_) {
            section_ = world.activeSceneName();
            meet(world);
        }
        const Vec3 at = animal->position();
        out_.highestY = std::max(out_.highestY, at.y);
        watchSpears(world, at);
        for (Thrower& t : out_.throwers)
            if (const SceneObject* h = t.hunter.get())
                t.farthestFromPlace =
                    std::max(t.farthestFromPlace, std::fabs(h->position().x - t.placed.x));
        watchWatchers(frame, at);
        watchHiding(*animal, frame);
        watchTime(world, *animal, frame);
        watchHints();
    }

  private:
    // A section's first frame: its hunters and hints, joined to the ones of the same name met in
    // the sections before.
    void meet(World& world) {
        hints_.clear();
        hintsShown_.clear();
        for (SceneObject* o : world.allObjects()) {
            if (keepsToItsCrag(*o)) named(out_.throwers, throwerNames_, *o).hunter = o;
            if (o->getScript<HunterController>() != nullptr) {
                named(out_.watchers, watcherNames_, *o).hunter = o;
                out_.watcherWokenAtStart = out_.watcherWokenAtStart || o->activeInScene();
            }
            if (o->name().starts_with("Hint") && o->getPart<UiText>() != nullptr) {
                hints_.emplace_back(o);
                out_.hintShowings.try_emplace(o->name(), 0);
            }
            if (o->layer() == kDrumLayer) out_.summitY = std::max(out_.summitY, o->position().y);
        }
    }

    // The entry for the hunter of `o`'s name (whose parent is the placed template, named in
    // the level), made on first meeting where it stands.
    template <class Entry>
    static Entry& named(std::vector<Entry>& entries, std::vector<std::string>& names,
                        const SceneObject& o) {
        const std::string name = o.parent() != nullptr ? o.parent()->name() : o.name();
        const auto at = std::find(names.begin(), names.end(), name);
        if (at != names.end()) return entries[static_cast<std::size_t>(at - names.begin())];
        names.push_back(name);
        entries.push_back({});
        entries.back().placed = o.position();
        return entries.back();
    }

    void watchSpears(World& world, Vec3 animal) {
        for (SceneObject* spear : world.findAllWithTag("Spear")) {
            if (!spearsSeen_.insert({spear->handleSlot(), spear->handleGeneration()}).second)
                continue;
            Thrower* nearest = nullptr;
            float best = 1e9f;
            for (Thrower& t : out_.throwers)
                if (const SceneObject* h = t.hunter.get()) {
                    const float d = std::hypot(h->position().x - spear->position().x,
                                               h->position().y - spear->position().y);
                    if (d < best) best = d, nearest = &t;
                }
            // Spears leave a thrower's launch point, a little above and beside it.
            if (nearest == nullptr || best > 2.0f) continue;
            ++nearest->spears;
            if (spear->position().y > animal.y + 2.0f) ++nearest->spearsFromAboveTheAnimal;
        }
    }

    void watchWatchers(long frame, Vec3 animal) {
        for (Watcher& w : out_.watchers) {
            const SceneObject* h = w.hunter.get();
            if (h == nullptr || w.postTakenAt >= 0 || !h->activeInScene()) continue;
            w.postTakenAt = frame;
            w.whereAtPost = h->position();
            w.animalDistanceAtPost = std::fabs(animal.x - w.placed.x);
        }
    }

    void watchHiding(const SceneObject& animal, long frame) {
        const auto* hide = animal.getScript<HideBush>();
        if (out_.firstHideAt >= 0 || hide == nullptr || !hide->isHiding()) return;
        out_.firstHideAt = frame;
        for (const Watcher& w : out_.watchers)
            if (w.postTakenAt >= 0) ++out_.watchersAwakeAtFirstHide;
    }

    void watchTime(World& world, const SceneObject& animal, long frame) {
        const auto* health = animal.getScript<PlayerHealth>();
        // A death slows the game too; the demo has none, and that slow-down is not the level's.
        if (world.timeScale() >= 1.0f || world.timeScale() <= 0.0f || health == nullptr ||
            health->health <= 0)
            return;
        out_.slowedFrames.push_back(frame);
        const auto* movement = animal.getScript<PlayerMovement>();
        if (movement != nullptr && movement->isGrounded()) ++out_.slowedOnTheGround;
        out_.slowedFromX = std::min(out_.slowedFromX, animal.position().x);
        out_.slowedToX = std::max(out_.slowedToX, animal.position().x);
    }

    void watchHints() {
        std::set<std::string> shown;
        for (const Handle<SceneObject>& h : hints_)
            if (const SceneObject* hint = h.get(); hint != nullptr && hint->activeInScene())
                shown.insert(hint->name());
        for (const std::string& name : shown)
            if (!hintsShown_.contains(name)) ++out_.hintShowings[name];
        out_.mostHintsAtOnce = std::max(out_.mostHintsAtOnce, shown.size());
        hintsShown_ = shown;
    }

    Ascent& out_;
    std::string section_;
    std::vector<std::string> throwerNames_, watcherNames_;
    std::set<std::pair<std::uint32_t, std::uint32_t>> spearsSeen_;
    std::vector<Handle<SceneObject>> hints_;
    std::set<std::string> hintsShown_;
};

const Ascent& theDemo() {
    static const Ascent ascent = [] {
        Ascent out;
        Watch watch(out);
        support::playShippedReplay("level4.replay",
                                   [&](World& world, long frame) { watch.frame(world, frame); });
        return out;
    }();
    return ascent;
}
}  // namespace

TEST(Level4Ascent, AnExpertClimbsForOverAHundredSecondsToTheDrumsOnTheSummit) {
    const Ascent& a = theDemo();
    EXPECT_GE(a.nextSceneAt, 100 * 60) << "frames in Level 4";
    EXPECT_LE(a.nextSceneAt, 130 * 60);
    EXPECT_EQ(a.nextScene, "Level 5");
    ASSERT_GT(a.summitY, 30.0f) << "the drums stand on a summit several screens up";
    EXPECT_GE(a.highestY, a.summitY - 0.1f);
}

TEST(Level4Ascent, CragHuntersKeepToTheirCragsAndThrowDownAtTheAnimalBelow) {
    const Ascent& a = theDemo();
    ASSERT_GE(a.throwers.size(), 3u);
    for (const Thrower& t : a.throwers) {
        SCOPED_TRACE(testing::Message() << "thrower placed at x " << t.placed.x);
        EXPECT_LT(t.farthestFromPlace, 0.01f);
        EXPECT_GE(t.spears, 1);
        EXPECT_GE(t.spearsFromAboveTheAnimal, 1);
    }
}

TEST(Level4Ascent, WatchersTakeUpTheirPostsOnlyWhenTheAnimalComesNear) {
    const Ascent& a = theDemo();
    ASSERT_GE(a.watchers.size(), 2u);
    EXPECT_FALSE(a.watcherWokenAtStart);
    for (const Watcher& w : a.watchers) {
        SCOPED_TRACE(testing::Message() << "watcher placed at x " << w.placed.x);
        ASSERT_GE(w.postTakenAt, 0);
        EXPECT_LT(w.animalDistanceAtPost, 35.0f);
        EXPECT_FLOAT_EQ(w.whereAtPost.x, w.placed.x) << "it has not wandered off before";
    }
    // Hiding in the first watcher's bush does not call the farther one to the animal.
    ASSERT_GE(a.firstHideAt, 0);
    EXPECT_LT(a.watchersAwakeAtFirstHide, static_cast<int>(a.watchers.size()));
}

TEST(Level4Ascent, TimeSlowsForTheLeapOverTheChasmAndNowhereElse) {
    const Ascent& a = theDemo();
    ASSERT_FALSE(a.slowedFrames.empty());
    const long first = a.slowedFrames.front(), last = a.slowedFrames.back();
    EXPECT_EQ(last - first + 1, static_cast<long>(a.slowedFrames.size())) << "one stretch";
    EXPECT_GE(a.slowedFrames.size(), 60u);
    EXPECT_LE(a.slowedFrames.size(), 6u * 60u);
    EXPECT_LE(a.slowedOnTheGround, 3) << "slowed while the animal is in the air";
    EXPECT_GT(a.slowedToX - a.slowedFromX, 6.0f) << "across the chasm";
}

TEST(Level4Ascent, EachHintComesUpOnceWhereItsIdeaAppliesAndNeverTwoAtATime) {
    const Ascent& a = theDemo();
    ASSERT_GE(a.hintShowings.size(), 6u);
    for (const auto& [name, showings] : a.hintShowings) EXPECT_EQ(showings, 1) << name;
    EXPECT_EQ(a.mostHintsAtOnce, 1u);
}

namespace {
std::vector<SceneObject*> thornsStrips(const World& world) {
    std::vector<SceneObject*> strips;
    for (SceneObject* o : world.allObjects())
        if (o->getScript<Thorns>() != nullptr) strips.push_back(o);
    return strips;
}
}  // namespace

TEST(Level4Ascent, EveryStripOfThornsHurtsTheAnimalStandingInIt) {
    support::ShippedLevel level(kLevel);
    level.seconds(2.0f);  // the animal is released
    const std::vector<SceneObject*> strips = thornsStrips(level.world());
    ASSERT_GE(strips.size(), 8u) << "on the valley floor, in the crevices and pits, on the ledges";
    auto& health = level.script<PlayerHealth>("Player");
    for (const SceneObject* strip : strips) {
        SCOPED_TRACE(testing::Message() << strip->name() << " at x " << strip->position().x);
        const int before = health.health;
        level.place("Player", {strip->position().x, strip->position().y + 0.05f});
        level.object("Player").getPart<Rigidbody>()->setVelocity({0.0f, 0.0f});
        level.frames(6);
        // One hit of the thorns; the level's slow drain may tick in the same frames.
        const int lost = before - health.health;
        EXPECT_GE(lost, strip->getScript<Thorns>()->damage);
        EXPECT_LE(lost, strip->getScript<Thorns>()->damage + health.regularDamage);
        health.GainHealth(lost);
    }
}

// The shipped replay played through the real Level 3: a first run over the hut roofs, killed by
// the chief, then a second through the street below them: the drum note on waking, the stealth
// hunters (the watcher, the crouching one, the ones minding their cubs, the pair, the one in the
// bush) and the gates they keep, the slowed-time wall, the chief worn down and handed to its
// cutscene, and the lit drum's note leading on to Level 4.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>

#include "enemies/EnemyHealth.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/physics/Collider.hpp"
#include "player/HideBush.hpp"
#include "player/OpenDrums.hpp"
#include "player/PlayerHealth.hpp"
#include "tests/support/DemoRun.hpp"
#include "tests/support/StrikeWatch.hpp"

namespace {
constexpr const char* kLevel = "Level 3";

struct Outcome {
    std::vector<std::string> scenes;
    std::set<std::string> notesRead;
    bool hid = false;
    bool slowedTime = false;
    bool chiefCutscenePlayed = false;
    bool arenaClosed = false;
    int deaths = 0;
    support::StrikeWatch chiefStrikes{5, 1.0f};
    float furthestX = -1e9f;
    float arenaEntryX = 0.0f;
    bool firstRunOnTheRoofs = false;
    bool secondRunOnTheRoofs = false;
    std::set<std::string> gatesOpened;
    std::size_t huntersAtStart = 0;
    std::size_t huntersLeft = 0;
    std::uint64_t hash = 0;
};

std::size_t livingHunters(World& world) {
    std::size_t count = 0;
    for (const SceneObject* o : world.allObjects()) count += o->name() == "Hunter" ? 1 : 0;
    return count;
}

// The animal stands on one of the hut roofs (solid objects named "Roof ...").
bool onARoof(World& world, const SceneObject& player) {
    const Vec3 feet = player.position();
    for (const SceneObject* o : world.allObjects()) {
        const auto* box = o->getPart<BoxCollider>();
        if (box == nullptr || box->isTrigger() || !o->name().starts_with("Roof ")) continue;
        const Vec3 centre = o->position();
        const float top = centre.y + box->offset().y + box->size().y * 0.5f;
        const float halfWidth = box->size().x * 0.5f;
        if (std::abs(feet.x - centre.x) < halfWidth && std::abs(feet.y - top) < 0.1f) return true;
    }
    return false;
}

// The palisade gates across the street, each kept shut by the hunters before it.
void noteOpenGates(World& world, std::set<std::string>& opened) {
    for (const char* gate : {"Village Gate", "Street Gate", "Pair Gate", "Yard Gate"})
        if (const SceneObject* g = world.find(gate); g != nullptr && !g->activeSelf())
            opened.insert(gate);
}

bool anyActive(World& world, const char* a, const char* b) {
    const SceneObject* first = world.find(a);
    const SceneObject* second = world.find(b);
    return (first != nullptr && first->activeSelf()) || (second != nullptr && second->activeSelf());
}

void traceFrame(World& world, long frame, const SceneObject& player) {
    std::printf("frame %ld x %.2f y %.2f health %d hiding %d note %d scale %.2f |", frame,
                player.position().x, player.position().y, player.getScript<PlayerHealth>()->health,
                player.getScript<HideBush>()->isHiding(),
                player.getScript<OpenDrums>()->isNoteOpened(), world.timeScale());
    for (const SceneObject* o : world.allObjects()) {
        const auto* health = o->getScript<EnemyHealth>();
        if (health == nullptr || !o->activeInScene()) continue;
        std::printf(" %s %.1f(%d)%s", o->name().c_str(), o->position().x,
                    health->getCurrentHealth(), o->localScale().x > 0 ? "<" : ">");
    }
    std::printf("\n");
}

Outcome playDemo(bool trace = false) {
    Outcome out;
    int lastHealth = 0;
    const support::DemoRun run =
        support::playShippedReplay("level3.replay", [&](World& world, long frame) {
            SceneObject* player = world.find("Player");
            if (player == nullptr || world.activeSceneName() != kLevel) return;
            const auto* drums = player->getScript<OpenDrums>();
            if (player->getScript<HideBush>()->isHiding()) out.hid = true;
            if (drums->isNoteOpened() && drums->drumText)
                out.notesRead.insert(drums->drumText->text);
            // Health reads 0 until the animal is released; a death is a fall to 0 from above.
            const int health = player->getScript<PlayerHealth>()->health;
            if (health <= 0 && lastHealth > 0) ++out.deaths;
            lastHealth = health;
            out.chiefStrikes.observe(world.find("Chief"), *player, health);
            // Slow motion that is not a death's.
            if (world.timeScale() > 0.0f && world.timeScale() < 0.5f && health > 0)
                out.slowedTime = true;
            if (anyActive(world, "Chief Falls A", "Chief Falls B")) out.chiefCutscenePlayed = true;
            if (const SceneObject* gate = world.find("Arena Gate"); gate && gate->activeSelf())
                out.arenaClosed = true;
            out.furthestX = std::max(out.furthestX, player->position().x);
            if (const SceneObject* entry = world.find("Arena Entry"))
                out.arenaEntryX = entry->position().x;
            (out.deaths == 0 ? out.firstRunOnTheRoofs : out.secondRunOnTheRoofs) |=
                onARoof(world, *player);
            if (out.deaths == 1) noteOpenGates(world, out.gatesOpened);
            out.huntersLeft = livingHunters(world);
            if (frame == 1) out.huntersAtStart = out.huntersLeft;
            if (trace && frame % 15 == 0) traceFrame(world, frame, *player);
        });
    if (trace)
        for (std::size_t k = 0; k < run.scenes.size(); ++k)
            std::printf("%s loaded in replay frame %ld\n", run.scenes[k].c_str(),
                        run.sceneFrames[k]);
    out.scenes = run.scenes;
    out.hash = run.hash;
    return out;
}
}  // namespace

TEST(Level3Demo, DiesToTheChiefOverTheRoofsThenPlaysTheStreetThroughToTheNextScene) {
    const Outcome out = playDemo(std::getenv("TOLVAREN_TRACE") != nullptr);
    // The first run ends at the chief's club, swung by a chief facing the animal.
    EXPECT_EQ(out.deaths, 1);
    EXPECT_GE(out.chiefStrikes.strikes(), 1);
    EXPECT_EQ(out.chiefStrikes.strikesLookingAway(), 0);
    EXPECT_TRUE(out.hid);
    EXPECT_TRUE(out.slowedTime);
    EXPECT_LT(out.huntersLeft, out.huntersAtStart);  // the one minding its cub is bitten down
    EXPECT_TRUE(out.arenaClosed);
    EXPECT_TRUE(out.chiefCutscenePlayed);
    EXPECT_GT(out.furthestX, out.arenaEntryX);  // into the chief's arena
    // Two ways through the village: over the roofs first, the street below them after.
    EXPECT_TRUE(out.firstRunOnTheRoofs);
    EXPECT_FALSE(out.secondRunOnTheRoofs);
    EXPECT_EQ(out.gatesOpened.size(), 4u);
    EXPECT_EQ(out.notesRead.size(), 2u);  // the note on waking and the lit drum's note
    ASSERT_FALSE(out.scenes.empty());
    EXPECT_EQ(out.scenes.front(), kLevel);
    EXPECT_EQ(out.scenes.back(), "Level 4");
}

TEST(Level3Demo, TheSameReplayEndsInTheSameStateTwice) {
    const Outcome first = playDemo();
    const Outcome second = playDemo();
    EXPECT_NE(first.hash, 0u);
    EXPECT_EQ(first.hash, second.hash);
}

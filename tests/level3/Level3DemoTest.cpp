// The shipped replay played through the real Level 3, over the hut roofs: the drum note on
// waking, the stealth hunters (the watcher, the ones minding their cubs, the pair, the one in the
// bush) and the gates they keep, the slowed-time wall, a death to the chief that costs only the
// chief's section, then the chief worn down and handed to its cutscene, and the lit drum's note
// leading on to Level 4. The village is three sections, each a scene of its own. The street
// below the roofs is played by a replay of its own through the first section.
#include <gtest/gtest.h>

#include <algorithm>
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
constexpr std::string_view kLevel = "Level 3";
constexpr const char* kChiefSection = "Level 3 · the chief";
const std::vector<std::string> kScenes = {"Level 3", "Level 3 · the yard", kChiefSection,
                                          kChiefSection, "Level 4"};
// The chief's arena is reached within 15 s of its section's load.
constexpr long kArenaReachFrames = 15 * 60;

bool inTheLevel(const World& world) {
    return world.activeSceneName().starts_with(kLevel);
}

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
    bool onTheRoofs = false;
    std::set<std::string> gatesOpened;
    std::string section;
    std::size_t huntersInSection = 0;
    int huntersBitten = 0;
    int lastHealth = 0;
    std::vector<long> sceneFrames;
    /// The frames in which the living animal stepped into the chief's arena.
    std::vector<long> arenaFrames;
    bool inArena = false;
    std::uint64_t hash = 0;
};

// The hunters standing in the section, found by their health (the chief and the guard at the
// gate are no hunters).
std::size_t livingHunters(World& world) {
    std::size_t count = 0;
    for (const SceneObject* o : world.allObjects()) {
        const auto* health = o->getScript<EnemyHealth>();
        count += health != nullptr && health->getCurrentHealth() > 0 && o->activeInScene() &&
                         o->name() != "Chief" && o->name() != "Gate Guard"
                     ? 1
                     : 0;
    }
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

// A new section: the animal is not yet released (health 0) and its hunters are counted afresh.
void enterSection(World& world, Outcome& out) {
    out.section = world.activeSceneName();
    out.lastHealth = 0;
    out.huntersInSection = livingHunters(world);
}

Outcome playDemo(bool trace = false) {
    Outcome out;
    int& lastHealth = out.lastHealth;
    const support::DemoRun run =
        support::playShippedReplay("level3.replay", [&](World& world, long frame) {
            SceneObject* player = world.find("Player");
            if (player == nullptr || !inTheLevel(world)) return;
            if (world.activeSceneName() != out.section) enterSection(world, out);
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
            if (const SceneObject* entry = world.find("Arena Entry")) {
                out.arenaEntryX = entry->position().x;
                const bool inArena = health > 0 && player->position().x > out.arenaEntryX;
                if (inArena && !out.inArena) out.arenaFrames.push_back(frame);
                out.inArena = inArena;
            }
            out.onTheRoofs |= onARoof(world, *player);
            noteOpenGates(world, out.gatesOpened);
            const std::size_t hunters = livingHunters(world);
            if (hunters < out.huntersInSection) ++out.huntersBitten;
            out.huntersInSection = hunters;
            if (trace && frame % 15 == 0) traceFrame(world, frame, *player);
        });
    if (trace)
        for (std::size_t k = 0; k < run.scenes.size(); ++k)
            std::printf("%s loaded in replay frame %ld\n", run.scenes[k].c_str(),
                        run.sceneFrames[k]);
    out.scenes = run.scenes;
    out.sceneFrames = run.sceneFrames;
    out.hash = run.hash;
    return out;
}
}  // namespace

TEST(Level3Demo, DiesToTheChiefOnceOverTheRoofsThenBeatsItAndGoesOnToTheNextScene) {
    const Outcome out = playDemo(std::getenv("TOLVAREN_TRACE") != nullptr);
    // The first run ends at the chief's club, swung by a chief facing the animal.
    EXPECT_EQ(out.deaths, 1);
    EXPECT_GE(out.chiefStrikes.strikes(), 1);
    EXPECT_EQ(out.chiefStrikes.strikesLookingAway(), 0);
    EXPECT_TRUE(out.hid);
    EXPECT_TRUE(out.slowedTime);
    EXPECT_GE(out.huntersBitten, 7);  // the watcher, the cub minders, the pair, the lane's watcher
    EXPECT_TRUE(out.arenaClosed);
    EXPECT_TRUE(out.chiefCutscenePlayed);
    EXPECT_GT(out.furthestX, out.arenaEntryX);  // into the chief's arena
    // Over the roofs: the street's gate stays shut behind its hunters.
    EXPECT_TRUE(out.onTheRoofs);
    EXPECT_EQ(out.gatesOpened, (std::set<std::string>{"Village Gate", "Pair Gate", "Yard Gate"}));
    EXPECT_EQ(out.notesRead.size(), 2u);  // the note on waking and the lit drum's note
    // The death costs only the chief's section.
    EXPECT_EQ(out.scenes, kScenes);
}

TEST(Level3Demo, EachSectionLastsAtMostFiftySecondsAndTheChiefIsReachedSoonAfterEachLoad) {
    const Outcome out = playDemo();
    ASSERT_EQ(out.scenes, kScenes);
    for (std::size_t k = 1; k < out.sceneFrames.size(); ++k) {
        SCOPED_TRACE(out.scenes[k - 1]);
        EXPECT_LE(out.sceneFrames[k] - out.sceneFrames[k - 1], 50 * 60);
    }
    // Both loads of the chief's section, the one it dies in and the one it wins.
    for (const std::size_t k : {2u, 3u}) {
        const long load = out.sceneFrames[k];
        const auto reached = std::find_if(out.arenaFrames.begin(), out.arenaFrames.end(),
                                          [&](long f) { return f > load; });
        ASSERT_NE(reached, out.arenaFrames.end());
        EXPECT_LE(*reached - load, kArenaReachFrames);
    }
}

TEST(Level3Demo, TheSameReplayEndsInTheSameStateTwice) {
    const Outcome first = playDemo();
    const Outcome second = playDemo();
    EXPECT_NE(first.hash, 0u);
    EXPECT_EQ(first.hash, second.hash);
}

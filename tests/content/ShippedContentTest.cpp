// The content the game ships, checked the way `tolvaren check` does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/registration/GameSetup.hpp"
#include "enemies/ControlHealthBar.hpp"
#include "enemies/EnemyHealth.hpp"
#include "enemies/EnemyMovement.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/level/ContentCheck.hpp"
#include "platform/level/LevelContent.hpp"

namespace fs = std::filesystem;

namespace {
const fs::path kContent = fs::path(TOLVAREN_SOURCE_DIR) / "content";

// A copy of the shipped content in a scratch folder, to break one file of it.
fs::path copyOfContent(const std::string& name) {
    const fs::path copy = fs::temp_directory_path() / ("tolvaren-" + name);
    fs::remove_all(copy);
    fs::copy(kContent, copy, fs::copy_options::recursive);
    return copy;
}

void replaceInFile(const fs::path& file, const std::string& from, const std::string& to) {
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::trunc) << text;
}
}  // namespace

TEST(ShippedContent, ChecksClean) {
    devlog::setStderr(false);
    const FaultList faults = checkContent(kContent, contentCheckHooks(kContent.string()));
    devlog::setStderr(true);
    EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST(ShippedContent, MissingArtIsAFaultOfTheSceneOrController) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* expected;
    };
    const Case cases[] = {
        {"scenes/level1.json", "\"art/animal.json\", \"sortingOrder\": 4",
         "\"art/animol.json\", \"sortingOrder\": 4", "scenes/level1.json:"},
        {"animations/animal.json", "\"tag\": \"run\"", "\"tag\": \"sprint\"", "sprint"},
    };
    devlog::setStderr(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path copy = copyOfContent("check");
        replaceInFile(copy / c.file, c.from, c.to);
        const FaultList faults = checkContent(copy, contentCheckHooks(copy.string()));
        ASSERT_FALSE(faults.empty());
        EXPECT_NE(faults.front().find(c.expected), std::string::npos) << faults.front();
        fs::remove_all(copy);
    }
    devlog::setStderr(true);
}

TEST(ShippedContent, CheckingAFolderChecksItsLevelDataNotItsSchemas) {
    devlog::setStderr(false);
    const CheckHooks hooks = contentCheckHooks(kContent.string());
    for (const fs::path& folder :
         {kContent, kContent / "schemas", kContent / "scenes", kContent / "templates"}) {
        const FaultList faults = checkContentFile(kContent, folder, hooks);
        EXPECT_TRUE(faults.empty()) << folder << ": " << faults.front();
    }
    devlog::setStderr(true);
}

TEST(ShippedContent, EveryEnemyBackReachesDownToWhereTheBiteProbes) {
    // The bite sweeps a 0.1-unit circle (a thin ray facing left) along the animal's feet, so
    // a back that starts higher up can never be bitten.
    constexpr float kBiteProbeRadius = 0.1f;
    devlog::setStderr(false);
    const std::unique_ptr<World> world = buildGame(kContent.string(), true);
    ASSERT_NE(world, nullptr);
    FaultList faults;
    const auto content = LevelContent::open(kContent, faults);
    for (const char* name : {"Hunter", "Buffalo", "Chief", "Wolf"}) {
        SCOPED_TRACE(name);
        const TemplateRef templ = content->templates().find(name, faults).found;
        ASSERT_NE(templ, nullptr);
        SceneObject& enemy = *templ->instantiate(*world, {0, 0, 0}, 0.0f);
        std::vector<SceneObject*> backs;
        for (SceneObject* o : world->findAllWithTag("EnemyBack"))
            if (o == &enemy || o->isDescendantOf(enemy)) backs.push_back(o);
        ASSERT_EQ(backs.size(), 1u);
        const BoxCollider* box = backs.front()->getPart<BoxCollider>();
        ASSERT_NE(box, nullptr);
        const float bottom = backs.front()->position().y +
                             (box->offset().y - box->size().y / 2) * backs.front()->lossyScale().y;
        EXPECT_LE(bottom - enemy.position().y, kBiteProbeRadius);
        world->destroy(*enemy.root());
        world->runFrame(1.0f / 60.0f);
    }
    devlog::setStderr(true);
}

TEST(ShippedContent, Level1sHuntersArePlacedEachWithItsOwnPatrolAndBar) {
    devlog::setStderr(false);
    const std::unique_ptr<World> world = buildGame(kContent.string(), true);
    ASSERT_TRUE(world->loadSceneNow("Level 1"));
    devlog::setStderr(true);
    struct Placed {
        const char* patrol;
        const char* bar;
        float eastEnd;  // how far east of the placement its walk ends (an override for both)
    };
    for (const Placed& p : {Placed{"Hunter Patrol West", "Hunter West Bar", 6.0f},
                            Placed{"Hunter Patrol East", "Hunter East Bar", 6.0f}}) {
        SCOPED_TRACE(p.patrol);
        SceneObject* patrol = world->find(p.patrol);
        ASSERT_NE(patrol, nullptr);
        SceneObject* hunter = patrol->findChild("Hunter");
        ASSERT_NE(hunter, nullptr);
        const auto* movement = hunter->getScript<EnemyMovement>();
        ASSERT_NE(movement, nullptr);
        ASSERT_EQ(movement->patrolPoints.size(), 2u);
        EXPECT_EQ(movement->patrolPoints[0].get(), patrol->findChild("Patrol Point A"));
        EXPECT_EQ(movement->patrolPoints[1].get(), patrol->findChild("Patrol Point B"));
        EXPECT_FLOAT_EQ(movement->patrolPoints[0].get()->position().x, patrol->position().x - 4);
        EXPECT_FLOAT_EQ(movement->patrolPoints[1].get()->position().x,
                        patrol->position().x + p.eastEnd);
        const auto* bar = world->find(p.bar)->getScript<ControlHealthBar>();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->enemyHealth.get(), hunter->getScript<EnemyHealth>());
    }
}

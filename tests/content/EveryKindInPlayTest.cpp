// Every script kind the game knows is met by a player going through the chain, not only by
// developers in their rooms. A kind counts as met when a chain scene carries it, or a template
// the scene places, or a template a script of the scene names in one of its fields (a spawned
// burst, a thrown spear).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/registration/GameSetup.hpp"
#include "app/registration/RegisterScripts.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/Reflection.hpp"
#include "platform/level/JsonText.hpp"
#include "platform/render/RenderParts.hpp"

namespace fs = std::filesystem;

namespace {
const fs::path kContent = fs::path(TOLVAREN_SOURCE_DIR) / "content";

// The scene files of "MainMenu" and "Level 1" to "Level 5", as scenes.json names them.
const std::vector<std::string> kChain = {"MainMenu", "Level 1", "Level 2",
                                         "Level 3",  "Level 4", "Level 5"};

// Its D key hurts the player: a developer's tool that stays in the trial room.
const std::set<std::string> kDevelopersOnly = {"Test"};

nlohmann::json readContentFile(const fs::path& file) {
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    JsonText json;
    std::string error;
    int line = 0;
    EXPECT_TRUE(json.parse(text, error, line)) << file << ":" << line << ": " << error;
    return json.root();
}

// The kinds a chain scene brings into play, following the templates it reaches.
class KindsInPlay {
  public:
    void visitFile(const fs::path& file) { visit(readContentFile(file), false); }
    [[nodiscard]] const std::set<std::string>& kinds() const { return kinds_; }

  private:
    void visit(const nlohmann::json& value, bool inScriptFields) {
        if (value.is_string() && inScriptFields) visitTemplate(value.get<std::string>());
        if (value.is_array())
            for (const auto& item : value) visit(item, inScriptFields);
        if (!value.is_object()) return;
        if (const auto placed = value.find("template");
            placed != value.end() && placed->is_string())
            visitTemplate(placed->get<std::string>());
        if (const auto scripts = value.find("scripts");
            scripts != value.end() && scripts->is_array())
            for (const auto& script : *scripts) visitScript(script);
        for (const auto& [key, item] : value.items())
            if (key != "scripts") visit(item, inScriptFields || key == "overrides");
    }

    void visitScript(const nlohmann::json& script) {
        if (!script.is_object()) return;
        if (const auto kind = script.find("kind"); kind != script.end() && kind->is_string())
            kinds_.insert(kind->get<std::string>());
        if (const auto fields = script.find("fields"); fields != script.end()) visit(*fields, true);
    }

    // Any string of a script's fields may name a template; one that names no file is no template.
    void visitTemplate(const std::string& name) {
        const fs::path file = kContent / "templates" / (name + ".json");
        if (name.empty() || name.find('/') != std::string::npos || !fs::is_regular_file(file))
            return;
        if (!templatesSeen_.insert(name).second) return;
        visitFile(file);
    }

    std::set<std::string> kinds_;
    std::set<std::string> templatesSeen_;
};

KindsInPlay kindsOfTheChain() {
    const nlohmann::json list = readContentFile(kContent / "scenes.json");
    KindsInPlay inPlay;
    for (const std::string& scene : kChain) {
        const auto entry = list["scenes"].find(scene);
        EXPECT_NE(entry, list["scenes"].end()) << scene;
        if (entry != list["scenes"].end()) inPlay.visitFile(kContent / entry->get<std::string>());
    }
    return inPlay;
}
}  // namespace

TEST(EveryKindInPlay, EveryRegisteredKindButTheDevelopersOwnIsUsedByAChainScene) {
    registerGameScripts();
    const KindsInPlay inPlay = kindsOfTheChain();
    std::vector<std::string> unused;
    for (const ScriptKind* kind : ScriptKinds::all())
        if (!kDevelopersOnly.contains(kind->name) && !inPlay.kinds().contains(kind->name))
            unused.push_back(kind->name);
    std::string names;
    for (const std::string& name : unused) names += " " + name;
    EXPECT_TRUE(unused.empty()) << "no chain scene uses:" << names;
}

TEST(EveryKindInPlay, FollowsTemplatesPlacedByNameAndNamedInFields) {
    registerGameScripts();
    const KindsInPlay inPlay = kindsOfTheChain();
    // Placed by name (Level 1's hunters), named in a field (a berry's burst, a hunter's spear),
    // and carried by a scene itself.
    for (const char* kind : {"EnemyMovement", "DestroyThis", "Spear", "TimeScaleNormal"})
        EXPECT_TRUE(inPlay.kinds().contains(kind)) << kind;
    // Kinds no chain scene reaches are not counted: the trial room's D key is not among them.
    ASSERT_NE(ScriptKinds::find("Test"), nullptr);
    EXPECT_FALSE(inPlay.kinds().contains("Test"));
}

namespace {
std::unique_ptr<World> gameIn(const std::string& scene) {
    devlog::setStderr(false);
    std::unique_ptr<World> world = buildGame(kContent.string(), true);
    EXPECT_TRUE(world->loadSceneNow(scene)) << scene;
    devlog::setStderr(true);
    return world;
}

void runSeconds(World& world, float seconds) {
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) world.runFrame(1.0f / 60.0f);
}
}  // namespace

TEST(EveryKindInPlay, TheMenusFireflyRisesToItsPerchDrawingALineThatStays) {
    const std::unique_ptr<World> world = gameIn("MainMenu");
    runSeconds(*world, 8.0f);
    SceneObject* firefly = world->find("Firefly");
    ASSERT_NE(firefly, nullptr);
    EXPECT_FLOAT_EQ(firefly->position().x, world->find("Firefly Perch")->position().x);
    EXPECT_FLOAT_EQ(firefly->position().y, world->find("Firefly Perch")->position().y);
    EXPECT_GE(firefly->getPart<TrailRenderer>()->time, 99999.0f);
    EXPECT_FALSE(world->find("Firefly Flight")->getPart<TrailRenderer>()->enabled);
}

std::size_t moonMarks(const World& world) {
    std::size_t n = 0;
    for (const SceneObject* o : world.allObjects()) n += o->name() == "Moon Mark" ? 1 : 0;
    return n;
}

TEST(EveryKindInPlay, Level4sMoonMarkIsEarnedOnTheSummitCarriedIntoLevel5AndLeftAtTheMenu) {
    const std::unique_ptr<World> world = gameIn("Level 4");
    runSeconds(*world, 2.0f);
    ASSERT_NE(world->find("Moon Mark"), nullptr);
    EXPECT_FALSE(world->find("Moon Mark")->activeInScene()) << "not before the summit";
    // Two deaths on the way up load the level again: still the one mark, the level's own.
    for (int death = 0; death < 2; ++death) {
        ASSERT_TRUE(world->loadSceneNow("Level 4"));
        runSeconds(*world, 2.0f);
    }
    EXPECT_EQ(moonMarks(*world), 1u);

    SceneObject* animal = world->find("Player");
    const Vec3 summit = world->find("Summit Reached")->position();
    animal->setPosition({summit.x, summit.y - 1.0f, 0.0f});
    runSeconds(*world, 0.1f);
    EXPECT_TRUE(world->find("Moon Mark")->activeInScene()) << "on the summit";

    ASSERT_TRUE(world->loadSceneNow("Level 5"));
    runSeconds(*world, 0.1f);
    EXPECT_EQ(moonMarks(*world), 1u);
    ASSERT_TRUE(world->loadSceneNow("MainMenu"));
    runSeconds(*world, 0.1f);
    EXPECT_EQ(moonMarks(*world), 0u);
}

TEST(EveryKindInPlay, Level1sPathPastTheLastDrumLeadsOnToLevel2) {
    const std::unique_ptr<World> world = gameIn("Level 1");
    runSeconds(*world, 2.0f);  // the animal is released
    SceneObject* path = world->find("Path To The Plain");
    ASSERT_NE(path, nullptr);
    SceneObject* player = world->find("Player");
    player->setPosition({path->position().x, 0.05f, 0.0f});
    runSeconds(*world, 0.3f);
    EXPECT_EQ(world->activeSceneName(), "Level 1");  // the path takes a moment
    runSeconds(*world, 1.0f);
    EXPECT_EQ(world->activeSceneName(), "Level 2");
}

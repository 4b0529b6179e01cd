// A level cut into sections: one scene file, several scenes of the list, each section's
// overrides written over the file's objects when it is built under that section's name.
#include <algorithm>
#include <fstream>

#include <unistd.h>

#include "platform/level/ContentCheck.hpp"
#include "tests/level/LevelFixture.hpp"

namespace {
namespace fs = std::filesystem;

// A walk of two sections: the second starts the walker on the hill, carries its own name in
// the walker's label and leaves the gate it came through behind, shut.
constexpr const char* kWalk = R"({
  "objects": [
    { "name": "Walker", "position": [0, 0],
      "scripts": [ { "kind": "EveryField", "fields": { "label": "Walk" } } ],
      "children": [ { "name": "Shadow", "position": [0, -1] } ] },
    { "name": "Gate", "position": [40, 0] }
  ],
  "sections": {
    "Walk · the hill": {
      "overrides": {
        "Walker.position": [42, 3],
        "Walker.scripts.EveryField.label": "Walk · the hill",
        "Walker/Shadow.position": [0, -2],
        "Gate.active": false
      }
    }
  }
})";

// Gives each test a content folder of its own, with the fixture's project settings and the shipped
// schemas. The tests write the scene list and scene files themselves, after SetUp has opened the
// folder, which works because opening does not need them yet.
class Sections : public LevelTest {
  protected:
    // The base set-up comes first: it registers the script kinds that the scene files written here
    // name.
    void SetUp() override {
        LevelTest::SetUp();
        // A folder of the process's own: CTest runs tests side by side.
        folder = fs::temp_directory_path() / ("tolvaren-sections-" + std::to_string(::getpid()));
        // Process numbers are used again in time, so a folder of this name may remain from an
        // earlier run.
        fs::remove_all(folder);
        fs::create_directories(folder / "scenes");
        fs::copy_file(levelFixtures() / "content" / "project.json", folder / "project.json");
        fs::copy(fs::path(TOLVAREN_SOURCE_DIR) / "content" / "schemas", folder / "schemas");
        FaultList faults;
        walkContent = LevelContent::open(folder, faults);
    }
    void TearDown() override {
        fs::remove_all(folder);
        LevelTest::TearDown();
    }

    // Replaces the file if it exists, which lets a test rewrite walk.json between cases. The
    // temporary stream closes before this returns, so a load straight afterwards reads the whole
    // text.
    void write(const std::string& relative, const std::string& text) const {
        std::ofstream(folder / relative) << text;
    }
    void writeList(const std::string& scenes) const {
        write("scenes.json", "{\n  \"scenes\": {\n" + scenes + "\n  }\n}");
    }

    fs::path folder;
    std::shared_ptr<LevelContent> walkContent;
};

// For checks where other messages may stand beside the expected one; it looks for the text
// anywhere in any of them. It serves for captured log lines as well.
bool mentions(const FaultList& faults, const std::string& text) {
    return std::any_of(faults.begin(), faults.end(),
                       [&](const std::string& f) { return f.find(text) != std::string::npos; });
}
}  // namespace

TEST_F(Sections, EachSectionIsItsOwnSceneBuiltFromTheOneFile) {
    write("scenes/walk.json", kWalk);
    writeList(R"(    "Walk": "scenes/walk.json",
    "Walk · the hill": "scenes/walk.json")");
    FaultList faults;
    ASSERT_TRUE(LevelContent::registerScenes(world, walkContent, faults))
        << ::testing::PrintToString(faults);

    struct Case {
        const char* scene;
        Vec3 walker;
        Vec3 shadow;
        const char* label;
        bool gateActive;
    };
    // Shadow's position is relative to Walker but compared in the world: the hill sets Walker to
    // (42, 3) and Shadow to (0, -2), which gives (42, 1). The third case would fail if the hill's
    // overrides had been written into the file's kept data.
    const Case cases[] = {
        {"Walk", {0, 0, 0}, {0, -1, 0}, "Walk", true},
        {"Walk · the hill", {42, 3, 0}, {42, 1, 0}, "Walk · the hill", false},
        {"Walk", {0, 0, 0}, {0, -1, 0}, "Walk", true},  // the file as written, again
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(world.loadSceneNow(c.scene)) << c.scene;
        EXPECT_EQ(world.activeSceneName(), c.scene);
        const SceneObject* walker = world.find("Walker");
        ASSERT_NE(walker, nullptr) << c.scene;
        EXPECT_EQ(walker->position(), c.walker) << c.scene;
        EXPECT_EQ(world.find("Shadow")->position(), c.shadow) << c.scene;
        EXPECT_EQ(walker->getScript<EveryField>()->label, c.label) << c.scene;
        EXPECT_EQ(world.find("Gate")->activeSelf(), c.gateActive) << c.scene;
    }
}

TEST_F(Sections, ABadSectionIsReportedAtItsLineAndItsSceneIsRefused) {
    struct Case {
        const char* overrides;
        const char* says;
    };
    // The misspelt names are intended. A key with no object in front, such as "position", is taken
    // as the name of an object, so the message says that no such object exists.
    const Case cases[] = {
        {R"("Walkr.position": [1, 1])", "no object \"Walkr\" in the scene"},
        {R"("position": [1, 1])", "no object \"position\" in the scene"},
        {R"("Walker.scripts.EveryField.lable": "x")", "no field \"lable\" in EveryField"},
        {R"("Walker.position": "east")", "Walker.position"},
    };
    for (const Case& c : cases) {
        write("scenes/walk.json", std::string(R"({
  "objects": [ { "name": "Walker", "scripts": [ { "kind": "EveryField" } ] } ],
  "sections": {
    "Walk · the hill": { "overrides": {
      )") + c.overrides + R"( } }
  }
})");
        writeList(R"(    "Walk": "scenes/walk.json",
    "Walk · the hill": "scenes/walk.json")");
        // A content folder is read once per run: each case is a run of its own.
        FaultList faults;
        const auto fresh = LevelContent::open(folder, faults);
        // A new world has no earlier scene to fall back to, so after the refused load it must stay
        // empty.
        World game;
        // The list is accepted even with the bad section in it, as a section's faults come out
        // only when its scene is loaded.
        ASSERT_TRUE(LevelContent::registerScenes(game, fresh, faults)) << c.overrides;
        devlog::Capture log;
        EXPECT_FALSE(game.loadSceneNow("Walk · the hill")) << "a first load with faults is refused";
        game.runFrame(1.0f / 60.0f);
        EXPECT_TRUE(game.allObjects().empty()) << c.overrides;
        EXPECT_TRUE(
            log.contains("scene \"Walk · the hill\" has faults; its objects are not built"));
        const auto fault = std::find_if(log.lines().begin(), log.lines().end(), [](const auto& l) {
            return l.starts_with("scenes/walk.json:");
        });
        // Asserted before the iterator is used, because the end of the lines must not be
        // dereferenced.
        ASSERT_NE(fault, log.lines().end()) << ::testing::PrintToString(log.lines());
        EXPECT_EQ(fault->rfind("scenes/walk.json:5: sections[\"Walk · the hill\"].overrides", 0),
                  0u)
            << *fault;
        EXPECT_TRUE(mentions(log.lines(), c.says)) << ::testing::PrintToString(log.lines());
        // The other scene of the same file loads in the same run, which shows that the fault
        // belongs to the section and does not condemn the file.
        ASSERT_TRUE(game.loadSceneNow("Walk"));
        EXPECT_NE(game.find("Walker"), nullptr) << "the file as written is sound";
    }
}

TEST_F(Sections, TheCheckFindsASectionNoSceneBuildsAndAFaultOnlyASectionHas) {
    write("scenes/walk.json", kWalk);
    writeList(R"(    "Walk": "scenes/walk.json")");
    const FaultList unlisted = checkContent(folder);
    EXPECT_TRUE(mentions(unlisted,
                         "scenes/walk.json:9: sections[\"Walk · the hill\"]: no scene "
                         "of that name in scenes.json builds this file"))
        << ::testing::PrintToString(unlisted);

    write("scenes/walk.json", R"({
  "objects": [ { "name": "Walker" } ],
  "sections": { "Walk · the hill": { "overrides": { "Walker.rotation": "steep" } } }
})");
    writeList(R"(    "Walk": "scenes/walk.json",
    "Walk · the hill": "scenes/walk.json")");
    // The object is sound as written and only the override is wrong, so the check has to try the
    // sections too. Both scenes are listed this time, which keeps the message about an unlisted
    // section out of the count.
    const FaultList faulty = checkContentFile(folder, folder / "scenes" / "walk.json");
    ASSERT_EQ(faulty.size(), 1u) << ::testing::PrintToString(faulty);
    EXPECT_EQ(faulty[0].rfind("scenes/walk.json:3: sections[\"Walk · the hill\"].overrides", 0), 0u)
        << faulty[0];
}

TEST_F(Sections, SectionsAreAScenesOwnAndTheirShapeIsChecked) {
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {R"({"objects": [], "sections": []})", "sections: not an object"},
        {R"({"objects": [], "sections": {"B": 3}})", "sections[\"B\"]: not an object"},
        {R"({"objects": [], "sections": {"B": {"overides": {}}}})",
         "a section takes no \"overides\""},
    };
    for (const Case& c : cases) {
        FaultList faults;
        const auto file = LevelFile::parse(c.text, "x.json", faults);
        ASSERT_NE(file, nullptr);
        // The texts are valid JSON and parse without trouble; the shape of "sections" is judged in
        // the build. AlwaysDiscard fits here, as only the messages matter and no object is wanted.
        buildLevel(world, *file, content->context(), LevelShape::Scene, FaultPolicy::AlwaysDiscard,
                   faults);
        EXPECT_TRUE(mentions(faults, c.says)) << c.text << ::testing::PrintToString(faults);
    }
    FaultList faults;
    const auto templ = LevelFile::parse(R"({"objects": [{"name": "A"}], "sections": {}})",
                                        "templates/A.json", faults);
    // Even an empty "sections" is refused in a template, where the key is unknown.
    buildLevel(world, *templ, content->context(), LevelShape::Template, FaultPolicy::AlwaysDiscard,
               faults);
    EXPECT_TRUE(mentions(faults, "sections: unknown key (expected \"objects\")"))
        << ::testing::PrintToString(faults);
}

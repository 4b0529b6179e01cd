// A content folder as the game uses it: project settings, the scene list and loading scenes by
// name, and the check command over files and schemas.
#include <algorithm>
#include <fstream>

#include "platform/level/AssetPath.hpp"
#include "platform/level/ContentCheck.hpp"
#include "platform/level/JsonText.hpp"
#include "platform/level/ProjectLoader.hpp"
#include "platform/level/SchemaCheck.hpp"
#include "tests/level/LevelFixture.hpp"

namespace {
// The tests below that call this read the project's own content folder, not the fixtures, so an
// edit to the content or its schemas can change their result.
std::filesystem::path shippedContent() {
    return std::filesystem::path(TOLVAREN_SOURCE_DIR) / "content";
}

// Two steps share one fault list: parsing, then reading the settings. Text that does not parse
// gives default settings, with the parser's message in `faults`. The local `file` keeps the JSON
// alive while the settings are read from it.
ProjectSettings projectFrom(const std::string& text, FaultList& faults) {
    auto file = LevelFile::parse(text, "project.json", faults);
    return file == nullptr ? ProjectSettings{}
                           : readProjectSettings(file->json(), "project.json", faults);
}
}  // namespace

// LevelTest::SetUp has already opened the fixture folder and asserted that its project file has no
// faults. The numbers expected here therefore follow the fixture's project.json and have to change
// with it.
TEST_F(LevelTest, ProjectSettingsNameLayersAndTheirCollisions) {
    const ProjectSettings& s = content->settings();
    EXPECT_EQ(s.layerNumber("Drum"), 10);
    EXPECT_EQ(s.layers[8], "Ground");
    EXPECT_FALSE(s.layersCollide(9, 10));
    EXPECT_FALSE(s.layersCollide(10, 9));  // kept symmetric
    // A layer can be set to ignore itself: 8 against 8 is off, while 8 against 9 still collides.
    EXPECT_FALSE(s.layersCollide(8, 8));
    EXPECT_TRUE(s.layersCollide(8, 9));
    EXPECT_EQ(s.tags, (std::vector<std::string>{"Player", "Untagged"}));
    // The step and the gravity differ from the defaults of 0.02 and -9.81 that the next test
    // expects, so a reader that skipped these keys would fail here.
    EXPECT_FLOAT_EQ(s.physicsStep, 0.025f);
    EXPECT_EQ(s.gravity, Vec2(0.0f, -12.5f));
    EXPECT_EQ(s.inputBindings.at("Jump"), (std::vector<std::string>{"Space", "W"}));
}

TEST(ProjectSettingsFaults, EachBadValueIsOneMessageAndKeepsTheDefault) {
    struct Case {
        const char* text;
        const char* says;
    };
    // Each text holds one fault, so each must give one message. In the layers case "A" is a good
    // entry and only "B", which takes number 3 again, is at fault. In the pair case 0 stands
    // beside the unknown name.
    const Case cases[] = {
        {R"({"physicsStep": 0})", "physicsStep: a step of 0"},
        {R"({"physicsStep": "fast"})", "physicsStep: not a finite number"},
        {R"({"layers": {"Deep": 32}})", "layers.Deep: not a layer number"},
        {R"({"layers": {"A": 3, "B": 3}})", "is already named"},
        {R"({"ignoreCollisions": [["Nowhere", 0]]})",
         "ignoreCollisions[0]: not a pair of known layers"},
        {R"({"gravity": [0]})", "gravity: not a vector"},
        {R"({"inputBindings": {"Jump": "Space"}})", "inputBindings.Jump: not a list"},
        {R"({"colours": 1})", "colours: unknown key"},
    };
    for (const Case& c : cases) {
        FaultList faults;
        const ProjectSettings s = projectFrom(c.text, faults);
        // The count is asserted before faults[0] is read, since an empty list has no first
        // element. A failed ASSERT leaves the whole test, so later cases do not run.
        ASSERT_EQ(faults.size(), 1u) << c.text;
        EXPECT_NE(faults[0].find(c.says), std::string::npos) << faults[0];
        // These hold for each case: a step of 0 or "fast" must not be stored, a one-number gravity
        // must not be stored in part, and the other texts set neither value.
        EXPECT_FLOAT_EQ(s.physicsStep, 0.02f);
        EXPECT_EQ(s.gravity, Vec2(0.0f, -9.81f));
    }
}

// A start checks the scene list only; a scene's faults refuse it when it is loaded, each time,
// with its messages, and its file is read once however often it is loaded.
TEST_F(LevelTest, RegisteredScenesLoadByNameAndFaultyOnesAreRefusedAtTheirLoad) {
    FaultList faults;
    // Registration succeeds although one listed scene is faulty, because the faults inside a scene
    // file do not count against the list.
    EXPECT_TRUE(LevelContent::registerScenes(world, content, faults))
        << ::testing::PrintToString(faults);
    for (const char* name : {"Good", "Level 1", "Faulty"})
        EXPECT_TRUE(world.scenes().contains(name)) << name;
    EXPECT_EQ(content->timesRead("scenes/good.json"), 0);
    EXPECT_EQ(content->timesRead("scenes/faulty.json"), 0);

    // "Level 1" comes round again after "Good", so the third load returns to a scene built before.
    // It is also last on purpose: the refused loads below must fall back to it.
    for (const char* name : {"Level 1", "Good", "Level 1"}) {
        ASSERT_TRUE(world.loadSceneNow(name));
        ASSERT_NE(world.find("Holder"), nullptr) << name;
        // onCreate sets this flag from its resolved partner, so it is true only if references were
        // filled in before the creation step ran.
        EXPECT_TRUE(world.find("Holder")->getScript<EveryField>()->createdWithPartner);
    }
    EXPECT_EQ(content->timesRead("scenes/good.json"), 1);

    // Refused when it loads: the scene that was playing loads again, twice with one reading.
    for (int load = 0; load < 2; ++load) {
        // Each round opens its own capture, so the second refusal has to log its messages itself
        // and cannot pass on those of the first.
        devlog::Capture log;
        // The counter is static and carries over from earlier loads and tests, so only the
        // difference from this value means anything.
        const int creations = EveryField::creations;
        EXPECT_FALSE(world.loadSceneNow("Faulty"));
        world.runFrame(1.0f / 60.0f);
        EXPECT_TRUE(log.contains("scene \"Faulty\" has faults; its objects are not built"));
        EXPECT_TRUE(log.contains("scenes/faulty.json:3: objects[0].scripts[0].fields.hits: "));
        EXPECT_TRUE(log.contains("scene load: \"Faulty\" is refused; \"Level 1\" loads again"));
        EXPECT_EQ(world.activeSceneName(), "Level 1");
        ASSERT_NE(world.find("Holder"), nullptr);
        EXPECT_EQ(EveryField::creations, creations + 1) << "only Level 1's holder is created again";
    }
    EXPECT_EQ(content->timesRead("scenes/faulty.json"), 1);
}

// A fault introduced into either of these two content files fails here, and the failure prints its
// messages.
TEST(ContentCheck, TheShippedProjectListAndSandboxAreClean) {
    for (const char* file : {"project.json", "scenes/sandbox.json"}) {
        const FaultList faults = checkContentFile(shippedContent(), shippedContent() / file);
        EXPECT_TRUE(faults.empty()) << file << ": " << ::testing::PrintToString(faults);
    }
}

TEST(ContentCheck, SchemaFaultsNameTheLineAndTheField) {
    struct Case {
        const char* schema;
        const char* text;
        const char* starts;
    };
    // The line breaks inside the texts fix the expected lines. In the second case the script
    // object opens on the third line, and the path stops at scripts[0] instead of going on to
    // "enabled", because the fault belongs to the object as a whole.
    const Case cases[] = {
        {"level.schema.json", "{\"objects\": [\n {\"name\": \"a\",\n  \"active\": \"yes\"}]}",
         "x.json:3: objects[0].active: "},
        {"level.schema.json", "{\"objects\": [\n {\"scripts\": [\n  {\"enabled\": true}]}]}",
         "x.json:3: objects[0].scripts[0]: "},
        {"project.schema.json", "{\n\"physicsStep\": -1}", "x.json:2: physicsStep: "},
        {"scenes.schema.json", "{\"scenes\": {\n\"A\": 3}}", "x.json:2: scenes.A: "},
    };
    for (const Case& c : cases) {
        JsonText json;
        std::string error;
        int line = 0;
        ASSERT_TRUE(json.parse(c.text, error, line)) << error;
        FaultList faults;
        // Calling the schema check directly leaves the loader out, so the one message counted
        // below comes from the schema alone.
        checkAgainstSchema(json, "x.json", shippedContent() / "schemas" / c.schema, faults);
        ASSERT_EQ(faults.size(), 1u) << c.text << ::testing::PrintToString(faults);
        // rfind with position 0 can match only at the very start, so a result of 0 means "begins
        // with". A plain find would also accept the text further along in the message.
        EXPECT_EQ(faults[0].rfind(c.starts, 0), 0u) << faults[0];
    }
}

TEST(ContentCheck, TheSceneListReportsTheSchemasFaultsAndTheLoadersTogether) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "tolvaren-scene-list-check";
    // The folder name is fixed, so whatever an interrupted run left there has to go before the
    // copies are made; copy_file fails on a file that already exists.
    fs::remove_all(folder);
    fs::create_directories(folder / "scenes");
    fs::copy(shippedContent() / "schemas", folder / "schemas", fs::copy_options::recursive);
    fs::copy_file(shippedContent() / "project.json", folder / "project.json");
    std::ofstream(folder / "scenes.json") << R"({
  "scenes": {
    "Number": 3,
    "Missing": "scenes/missing.json",
    "../Climber": "scenes/x.json",
    "Escape": "scenes/../../outside.json"
  },
  "extra": true
})";
    const FaultList faults = checkContentFile(folder, folder / "scenes.json");
    // The schema sees a number and an unknown key; only the reader sees names and files.
    for (const char* expected :
         {"scenes.json:3: scenes.Number: ", "scenes.json:8: extra",
          "scenes.json:4: scenes.Missing: ", "\"../Climber\" is not a scene name",
          "scenes.json:6: scenes.Escape: "}) {
        // A search through the whole list, because this test fixes neither the order nor the
        // number of the messages.
        const bool found = std::any_of(faults.begin(), faults.end(), [&](const std::string& f) {
            return f.find(expected) != std::string::npos;
        });
        EXPECT_TRUE(found) << expected << " in " << ::testing::PrintToString(faults);
    }
    fs::remove_all(folder);
}

TEST_F(LevelTest, CheckingTheFixtureContentFindsTheFaultyScene) {
    const int creationsBefore = EveryField::creations;
    // The whole fixture folder is checked, not just one scene, so another faulty file put under it
    // would break the count of one. Deliberately bad files belong in the "bad" fixtures beside it.
    const FaultList faults = checkContent(levelFixtures() / "content");
    ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
    EXPECT_NE(faults[0].find("scenes/faulty.json:3:"), std::string::npos) << faults[0];
    EXPECT_EQ(EveryField::creations, creationsBefore) << "a check must not run game logic";
}

TEST(JsonTextLines, ValuesKnowTheirLinesAcrossComments) {
    JsonText json;
    std::string error;
    int line = 0;
    ASSERT_TRUE(json.parse(
        "// head\n{\n /* a\n b */ \"a\": [1,\n 2],\n \"b\": {\"c\": \"\\u00e9\\ud83d\\ude00\"}\n}",
        error, line))
        << error;
    EXPECT_EQ(json.lineOf(json.root()), 2);
    EXPECT_EQ(json.lineOf(json.root()["a"]), 4);
    EXPECT_EQ(json.lineOf(json.root()["a"][1]), 5);
    EXPECT_EQ(json.lineOf(json.root()["b"]["c"]), 6);
    EXPECT_EQ(json.root()["b"]["c"].get<std::string>(), "\xc3\xa9\xf0\x9f\x98\x80");
    EXPECT_EQ(json.lineOf(nlohmann::json(1)), 0);
}

TEST(JsonTextLines, AByteOrderMarkStartsADocumentAndUtf8TextIsKept) {
    JsonText json;
    std::string error;
    int line = 0;
    // The three-byte mark is skipped without moving the line count. The name then mixes characters
    // of two, three and four bytes, which must come back byte for byte.
    ASSERT_TRUE(json.parse(
        "\xef\xbb\xbf{\n\"name\": \"R\xc3\xa9nard \xe2\x82\xac \xf0\x9f\x90\xba\"}", error, line))
        << error;
    EXPECT_EQ(json.root()["name"].get<std::string>(),
              "R\xc3\xa9nard \xe2\x82\xac \xf0\x9f\x90\xba");
    EXPECT_EQ(json.lineOf(json.root()["name"]), 2);
}

TEST(JsonTextLines, SyntaxFaultsSayWhereAndWhat) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"{\"a\": 1,\n\"a\": 2}", 2, "the key \"a\" appears twice"},
        {"{\n\"a\": \"x\ny\"}", 2, "line break inside a string"},
        {"[1,\n2", 2, "the file ends"},
        {"/* open\n", 1, "a comment that never ends"},
        {"[\"\\ud800\"]", 1, "lone high surrogate"},
        {"[1] 2", 1, "text after the end"},
        {"[01]", 1, "(expected ',' or ']')"},
        {"[\"\\u0000\"]", 1, "NUL"},
        {"{\"name\": \"a\\u0000b\"}", 1, "NUL"},
        {"\n[\"\x80\"]", 2, "byte 128 is no UTF-8 character"},
        {"[\"\xc0\xaf\"]", 1, "byte 192 is no UTF-8"},          // overlong '/'
        {"[\"\xed\xa0\x80\"]", 1, "byte 237 is no UTF-8"},      // a surrogate
        {"[\"\xf4\x90\x80\x80\"]", 1, "byte 244 is no UTF-8"},  // past U+10FFFF
        {"[\"\xe2\x82\"]", 1, "byte 226 is no UTF-8"},          // cut short
        {"[\"\xef\xbb\xbf\"]\xef\xbb\xbf", 1, "text after the end"},
    };
    for (const Case& c : cases) {
        JsonText json;
        std::string error;
        int line = 0;
        EXPECT_FALSE(json.parse(c.text, error, line)) << c.text;
        // The line starts at 0 and no case expects 0, so the parser must have set it.
        EXPECT_EQ(line, c.line) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(ContentPaths, OnlyPathsInsideTheContentFolderAreAccepted) {
    struct Case {
        const char* path;
        bool accepted;
    };
    // Only a whole ".." segment is refused: "a..b.png" merely contains dots and passes. "art/.."
    // is refused although it would not leave the content folder.
    const Case cases[] = {
        {"art/player.png", true},
        {"art/a..b.png", true},
        {"", false},
        {"/etc/passwd", false},
        {"C:/game/x.png", false},
        {"art\\x.png", false},
        {"art/../../x.png", false},
        {"..", false},
        {"art/..", false},
        {"art/\nx.png", false},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(isAcceptableContentPath(c.path, why), c.accepted)
            << '"' << c.path << "\" " << why;
        // The reason is filled exactly when the path is refused, so a caller can rely on having
        // something to report. Each case starts with an empty string of its own.
        EXPECT_EQ(why.empty(), c.accepted) << c.path;
    }
}

// Bad level data: each fault gives one message at the right line, and nothing of the file is
// built or run.
#include <regex>

#include "platform/level/TemplateLibrary.hpp"
#include "tests/level/LevelFixture.hpp"

namespace {
// One fixture file with one fault in it. The fields follow the message's own layout, so
// wrong_type.json must give a message that starts "bad/wrong_type.json:5:
// objects[0].scripts[0].fields.hits: ".
struct BadFile {
    const char* file;
    int line;
    const char* path;  // the field path the message names
    const char* says;  // a fragment of what is wrong
};

// GoogleTest finds this overload through the argument's namespace and uses it to name the file in
// a failure, where it would otherwise print the struct's raw bytes. It has to stay in the same
// namespace as BadFile.
void PrintTo(const BadFile& b, std::ostream* os) {
    *os << b.file;
}

// LevelTest supplies the world and content, and the second base supplies GetParam. Each row is a
// test of its own with a new World, so no row sees what another left.
class BadLevelFile : public LevelTest, public ::testing::WithParamInterface<BadFile> {};

// The path is "syntax" where the text never becomes a document, as with NaN or 1e999, since there
// is no field to name yet. A fault in an override is named by its key under "overrides". The
// circle's fault is reported at the child's collider, although the scales above it take part in
// the extent.
const BadFile kBadScenes[] = {
    {"bad/syntax_error.json", 4, "syntax", "(expected ',' or ']')"},
    {"bad/unknown_kind.json", 4, "objects[0].scripts[0].kind",
     "unknown script kind \"NoSuchKind\""},
    {"bad/unknown_field.json", 5, "objects[0].scripts[0].fields.nope",
     "unknown field of TestTarget (expected one of: hits)"},
    {"bad/wrong_type.json", 5, "objects[0].scripts[0].fields.hits", "not a whole number"},
    {"bad/dangling_reference.json", 6, "objects[0].scripts[0].fields.targets[1]",
     "no object has the id or path \"Ghost\""},
    {"bad/nan_size.json", 4, "syntax", "unexpected 'N'"},
    {"bad/infinite_size.json", 4, "syntax", "the number 1e999 is out of range"},
    {"bad/negative_radius.json", 5, "objects[0].colliders[0].radius", "-0.5"},
    {"bad/negative_size.json", 4, "objects[0].testBox", "a negative size"},
    {"bad/duplicate_id.json", 5, "objects[1].id", "the id \"same\" is already used on line 3"},
    {"bad/missing_template.json", 5, "objects[0].scripts[0].fields.spawn",
     "no template named \"NoSuchTemplate\""},
    {"bad/unknown_method.json", 7, "objects[0].scripts[1].fields.onHit[1].method",
     "TestTarget has no method \"Explode\""},
    {"bad/wrong_event_argument.json", 6, "objects[0].scripts[1].fields.onHit[0].arg",
     "does not fit (expected a whole number)"},
    {"bad/asset_outside_content.json", 5, "objects[0].scripts[0].fields.picture", "climbs out"},
    {"bad/script_of_unnamed_kind.json", 6, "objects[0].scripts[1].fields.scriptList[1]",
     "must name it"},
    {"bad/unknown_key.json", 4, "objects[0].colour", "unknown key"},
    {"bad/unknown_layer.json", 4, "objects[0].layer", "no layer is named \"Lava\""},
    {"bad/huge_scale_box.json", 5, "objects[0].colliders[0]", "its extent in the world"},
    {"bad/huge_scale_circle.json", 7, "objects[0].children[0].colliders[0]",
     "its extent in the world after the scales above it is 2e+20 m"},
    {"bad/many_colliders.json", 4, "objects[0].colliders", "17 colliders on one object"},
    {"bad/script_of_wrong_kind.json", 5, "objects[0].scripts[1].fields.partner",
     "is a EveryField (expected a TestTarget)"},
    {"bad/unknown_override.json", 5, "objects[0].overrides[\"Tip.scripts.TestTarget.misses\"]",
     "no field \"misses\" in TestTarget"},
    {"bad/wrong_override_type.json", 4, "objects[0].overrides[\"Tip.scripts.TestTarget.hits\"]",
     "not a whole number"},
};
}  // namespace

TEST_P(BadLevelFile, GivesOneMessageAtItsLineAndBuildsNothing) {
    const BadFile& bad = GetParam();
    FaultList faults;
    // An empty result covers both ways to fail: the file did not parse, or it parsed and the build
    // refused it.
    const std::vector<SceneObject*> built = buildFixture(bad.file, faults);
    ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
    const std::string expectedStart =
        std::string(bad.file) + ":" + std::to_string(bad.line) + ": " + bad.path + ": ";
    EXPECT_EQ(faults[0].rfind(expectedStart, 0), 0u) << faults[0];
    EXPECT_NE(faults[0].find(bad.says), std::string::npos) << faults[0];
    // Besides naming the fault, each message must tell the level's author what would have been
    // accepted.
    EXPECT_NE(faults[0].find("(expected "), std::string::npos) << faults[0];
    EXPECT_TRUE(built.empty());
    // The world is looked at after a frame, so that nothing of the refused file can still turn up
    // or start late.
    world.runFrame(1.0f / 60.0f);
    EXPECT_TRUE(world.allObjects().empty());
}

// A new row in the table needs only its fixture file. GoogleTest numbers the tests by position, so
// a row put in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(Scenes, BadLevelFile, ::testing::ValuesIn(kBadScenes));

TEST_F(LevelTest, ARefusedSceneRunsNoCreationStep) {
    FaultList faults;
    // A good object next to a bad one: the good one's creation step must not run either.
    auto file = LevelFile::parse(R"({"objects": [
        {"name": "Good", "scripts": [{"kind": "EveryField", "fields": {"partner": "Target"}}]},
        {"name": "Target", "scripts": [{"kind": "TestTarget"}]},
        {"name": "Bad", "scripts": [{"kind": "TestTarget", "fields": {"hits": 1.5}}]}]})",
                                 "inline.json", faults);
    // Parsing succeeds although "hits" is 1.5: the text is sound JSON, and only the build compares
    // values with the types of the fields.
    ASSERT_NE(file, nullptr);
    const int creationsBefore = EveryField::creations;
    // Declared outside the block so that it can be checked after the construction has ended. The
    // block must close first, because a creation step held back until then would otherwise be
    // missed.
    std::vector<SceneObject*> built;
    {
        World::Construction outer(world);  // as a scene load opens one
        built = buildLevel(world, *file, content->context(), LevelShape::Scene,
                           FaultPolicy::RefuseFaulty, faults);
    }
    ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
    EXPECT_TRUE(built.empty());
    EXPECT_EQ(EveryField::creations, creationsBefore);
    // Objects of the refused build may still be listed at this point, but none of their scripts
    // may be active. After the frame below the list itself must be empty.
    for (SceneObject* o : world.allObjects())
        for (const auto& s : o->scripts()) EXPECT_FALSE(s->isActiveAndEnabled());
    world.runFrame(1.0f / 60.0f);
    EXPECT_TRUE(world.allObjects().empty());
}

namespace {
struct BadList {
    const char* file;
    int line;
    const char* says;
};
void PrintTo(const BadList& b, std::ostream* os) {
    *os << b.file;
}
// As with BadLevelFile, each row runs as its own test, here for files that list scenes instead of
// holding one.
class BadSceneList : public LevelTest, public ::testing::WithParamInterface<BadList> {};
const BadList kBadLists[] = {
    {"bad/registry_missing_file.json", 4, "the file scenes/missing.json does not exist"},
    {"bad/registry_path_name.json", 4, "\"../Secret\" is not a scene name"},
    {"bad/registry_file_outside.json", 3, "an absolute path"},
};
}  // namespace

TEST_P(BadSceneList, LeavesTheEntryOutWithOneMessage) {
    const BadList& bad = GetParam();
    FaultList faults;
    auto file = LevelFile::read(levelFixtures() / bad.file, bad.file, faults);
    ASSERT_NE(file, nullptr);
    // The lists lie in the "bad" folder, but the scene files they name are looked up in the
    // fixture content folder, so a good entry finds its file there.
    const std::vector<SceneEntry> scenes =
        readSceneList(file->json(), bad.file, levelFixtures() / "content", faults);
    ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
    // Only the start up to "scenes." is compared, as the entry's name that follows differs from
    // row to row.
    EXPECT_EQ(
        faults[0].rfind(std::string(bad.file) + ":" + std::to_string(bad.line) + ": scenes.", 0),
        0u)
        << faults[0];
    EXPECT_NE(faults[0].find(bad.says), std::string::npos) << faults[0];
    // Any entry that survives must be the good one. A list left empty passes too, so the rows do
    // not all need a good entry.
    for (const SceneEntry& e : scenes) EXPECT_EQ(e.name, "Good");
}

INSTANTIATE_TEST_SUITE_P(Registry, BadSceneList, ::testing::ValuesIn(kBadLists));

// ---- limits that protect the engine ----------------------------------------------------------

namespace {
// Builds a chain of objects, each the only child of the one before. Depth 2 opens two objects and
// closes both, so the innermost has an empty child list and the brackets balance.
std::string nestedObjects(int depth) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}
}  // namespace

TEST_F(LevelTest, HierarchyDeeperThanTheLimitIsRefused) {
    FaultList faults;
    auto ok = LevelFile::parse(nestedObjects(kMaxHierarchyDepth), "ok.json", faults);
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(buildLevel(world, *ok, content->context(), LevelShape::Scene,
                            FaultPolicy::RefuseFaulty, faults)
                     .empty());
    // The same list is used for the second file, so it has to be empty here for the count of one
    // below to mean the deeper file alone.
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);

    auto deep = LevelFile::parse(nestedObjects(kMaxHierarchyDepth + 1), "deep.json", faults);
    ASSERT_NE(deep, nullptr);
    buildLevel(world, *deep, content->context(), LevelShape::Scene, FaultPolicy::RefuseFaulty,
               faults);
    ASSERT_EQ(faults.size(), 1u);
    // The number is written out in the message, so a change to kMaxHierarchyDepth has to be
    // carried over to this text.
    EXPECT_NE(faults[0].find("nested deeper than 64"), std::string::npos) << faults[0];
}

TEST_F(LevelTest, JsonNestingBeyondTheParserLimitIsASyntaxFaultNotACrash) {
    FaultList faults;
    // The brackets balance, so depth is the only thing wrong with the text. A parser that called
    // itself once for each level would go 100000 calls deep before it saw the first closing
    // bracket.
    const std::string text = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_EQ(LevelFile::parse(text, "brackets.json", faults), nullptr);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("nesting deeper than"), std::string::npos) << faults[0];
}

TEST_F(LevelTest, MoreObjectsThanTheLimitAreRefusedBeforeAnyIsBuilt) {
    // One root and the limit's worth of children below it: one too many.
    std::string text = R"({"objects": [{"name": "root", "children": [)";
    for (int i = 0; i < kMaxLevelObjects; ++i) text += (i == 0 ? "{}" : ",{}");
    text += "]}]}";
    FaultList faults;
    auto file = LevelFile::parse(text, "many.json", faults);
    ASSERT_NE(file, nullptr);
    buildLevel(world, *file, content->context(), LevelShape::Scene, FaultPolicy::RefuseFaulty,
               faults);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("more than 100000 objects"), std::string::npos) << faults[0];
    EXPECT_TRUE(world.allObjects().empty());
}

TEST_F(LevelTest, MoreCollidersThanTheLimitAreRefusedBeforeAnyIsBuilt) {
    std::string text = R"({"objects": [)";
    // With a bound of 20000 this makes 2501 objects of eight colliders, 20008 in all. Eight on
    // each keeps clear of the separate refusal for too many on one object, which would give a
    // different message.
    const int objects = kMaxLevelColliders / 8 + 1;
    for (int i = 0; i < objects; ++i) {
        text += i == 0 ? "{\"colliders\": [" : ",{\"colliders\": [";
        for (int c = 0; c < 8; ++c)
            text += c == 0 ? "{\"shape\": \"box\", \"size\": [1, 1]}"
                           : ",{\"shape\": \"box\", \"size\": [1, 1]}";
        text += "]}";
    }
    text += "]}";
    FaultList faults;
    auto file = LevelFile::parse(text, "heap.json", faults);
    ASSERT_NE(file, nullptr);
    buildLevel(world, *file, content->context(), LevelShape::Scene, FaultPolicy::RefuseFaulty,
               faults);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("more than 20000 colliders in the file"), std::string::npos)
        << faults[0];
    EXPECT_TRUE(world.allObjects().empty());
}

TEST_F(LevelTest, ATemplateThatBreedsStopsAtTheLiveObjectBound) {
    // Every copy makes another each round, as a self-spawning template does each frame.
    FaultList faults;
    std::shared_ptr<const LevelFile> file = LevelFile::parse(
        R"({"objects": [{"name": "Copy", "children": [{"name": "Tail"}]}]})", "Copy.json", faults);
    ASSERT_NE(file, nullptr);
    // The template is built from a parsed file and can be copied many times without parsing the
    // text again.
    const LevelTemplate copy("Copy", file, content->context());
    std::size_t refused = 0;
    // Each copy brings two objects, Copy and Tail, so the live count goes 2, 6, 18 and on,
    // tripling each round. The loop ends with the round of the first refusal; the limit of 20
    // rounds only stops a run in which none comes.
    for (int round = 0; round < 20 && refused == 0; ++round) {
        const std::size_t live = world.liveObjects();
        // The live count was taken before this loop, as copies made here would otherwise keep
        // raising its end. The minimum of 1 is for the first round, when the world is still empty.
        for (std::size_t i = 0; i < std::max<std::size_t>(live, 1); ++i)
            if (copy.instantiate(world, {}, 0.0f) == nullptr) ++refused;
        world.runFrame(1.0f / 60.0f);
    }
    EXPECT_GT(refused, 0u);
    EXPECT_LE(world.liveObjects(), World::kMaxLiveObjects);
    // Guards against refusing too early: a bound that stopped copies while the world was less than
    // half full would pass the two checks above.
    EXPECT_GT(world.liveObjects(), World::kMaxLiveObjects / 2);
}

TEST_F(LevelTest, ATemplateFileNeedsExactlyOneTopLevelObject) {
    FaultList faults;
    auto file =
        LevelFile::parse(R"({"objects": [{"name": "a"}, {"name": "b"}]})", "two.json", faults);
    ASSERT_NE(file, nullptr);
    // The Template shape is what makes two top-level objects a fault; the scenes in this file may
    // have several.
    buildLevel(world, *file, content->context(), LevelShape::Template, FaultPolicy::RefuseFaulty,
               faults);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("(expected exactly 1)"), std::string::npos) << faults[0];
}

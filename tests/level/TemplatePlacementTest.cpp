// A scene places a template by name with overrides: the objects built are those of the copy it
// replaces, two placements never share an id, and an override that names nothing of the
// template or carries a value of the wrong kind is a fault at its own line.
#include <sstream>

#include "platform/level/ContentCheck.hpp"
#include "platform/level/TemplateLibrary.hpp"
#include "tests/level/LevelFixture.hpp"

namespace {
// The recursion climbs to the root before appending, so a Tip under Pair West reads "Pair
// West/Tip". Null becomes the word "null", which lets an unset reference be printed and compared
// like a set one. Paths use names, not ids, so the renamed ids of kCopied make no difference.
std::string pathOf(const SceneObject* o) {
    if (o == nullptr) return "null";
    return o->parent() == nullptr ? o->name() : pathOf(o->parent()) + "/" + o->name();
}

/// Everything the loader set on the objects of `world`, references by the path of what they
/// reach, so two builds of the same level read the same.
std::string describe(const World& world) {
    std::ostringstream out;
    // One line per object, in the order allObjects() gives and without sorting, so two worlds
    // match only if they also list their objects in the same order.
    for (const SceneObject* o : world.allObjects()) {
        const Vec3 p = o->position();
        const Vec3 s = o->lossyScale();
        // Only x and y of position and scale are written, so a difference in z would go unnoticed.
        // Floats go through the stream's default six significant digits.
        out << pathOf(o) << " tag=" << o->tag() << " layer=" << o->layer()
            << " active=" << o->activeSelf() << " at=" << p.x << "," << p.y
            << " rot=" << o->rotation() << " scale=" << s.x << "," << s.y;
        // Box and scripts are printed only where present, so a missing one changes the line
        // instead of passing for a default value.
        if (const auto* box = o->getPart<TestBox>())
            out << " box=" << box->size.x << "," << box->size.y;
        if (const auto* t = o->getScript<TestTarget>()) out << " hits=" << t->hits;
        if (const auto* e = o->getScript<EveryField>()) {
            // other refers to an object, but partner refers to a script, so it is shown by the
            // path of the object that carries it. The null test has to come before the call to
            // object().
            out << " speed=" << e->speed << " other=" << pathOf(e->other.get())
                << " partner=" << pathOf(e->partner.get() ? &e->partner.get()->object() : nullptr);
            for (const auto& t : e->targets) out << " target=" << pathOf(t.get());
            for (const auto& s : e->scriptList)
                out << " script=" << pathOf(s.get() ? &s.get()->object() : nullptr);
            // A call is shown by its target's path and its method; the script kind that the JSON
            // names beside them is not compared.
            for (const EventCall& c : e->onHit.calls())
                out << " onHit=" << pathOf(c.target.get()) << "." << c.method;
        }
        out << "\n";
    }
    return out.str();
}

// Two placements with overrides, and a scene object that reaches into both.
constexpr const char* kPlaced = R"({ "objects": [
  { "template": "Pair", "id": "west", "name": "Pair West", "position": [10, 0],
    "overrides": { "scripts.EveryField.speed": 3, "Tip.position": [2, 0],
                   "Tip.scripts.TestTarget.hits": 5, "Tail.testBox.size": [3, 1] },
    "addScripts": { "Tail": [ { "kind": "TestTarget", "fields": { "hits": 7 } } ] } },
  { "template": "Pair", "id": "east", "name": "Pair East", "position": [20, 0], "rotation": 90 },
  { "name": "Watcher", "scripts": [ { "kind": "EveryField", "fields": {
      "other": "west.tip", "partner": "east.tipTarget", "targets": ["Pair East/Tail", "east"] } } ] }
] })";

// The same level as it was written before placements: the template copied, ids renamed.
constexpr const char* kCopied = R"({ "objects": [
  { "name": "Pair West", "id": "pairWest", "position": [10, 0], "tag": "Pair",
    "scripts": [ { "kind": "EveryField", "id": "brainWest", "fields": {
        "speed": 3, "other": "tipWest", "partner": "tipWest", "targets": ["tipWest", "Pair West/Tail"],
        "scriptList": ["tipTargetWest"],
        "onHit": [ { "target": "tipWest", "script": "TestTarget", "method": "Ping" } ] } } ],
    "children": [
      { "name": "Tip", "id": "tipWest", "position": [2, 0],
        "scripts": [ { "kind": "TestTarget", "id": "tipTargetWest", "fields": { "hits": 5 } } ] },
      { "name": "Tail", "position": [-1, 0], "testBox": { "size": [3, 1] },
        "scripts": [ { "kind": "TestTarget", "fields": { "hits": 7 } } ] } ] },
  { "name": "Pair East", "id": "pairEast", "position": [20, 0], "rotation": 90, "tag": "Pair",
    "scripts": [ { "kind": "EveryField", "id": "brainEast", "fields": {
        "speed": 1.5, "other": "tipEast", "partner": "tipEast", "targets": ["tipEast", "Pair East/Tail"],
        "scriptList": ["tipTargetEast"],
        "onHit": [ { "target": "tipEast", "script": "TestTarget", "method": "Ping" } ] } } ],
    "children": [
      { "name": "Tip", "id": "tipEast", "position": [1, 0],
        "scripts": [ { "kind": "TestTarget", "id": "tipTargetEast", "fields": { "hits": 2 } } ] },
      { "name": "Tail", "position": [-1, 0], "testBox": { "size": [1, 2] } } ] },
  { "name": "Watcher", "scripts": [ { "kind": "EveryField", "fields": {
      "other": "tipWest", "partner": "tipTargetEast", "targets": ["Pair East/Tail", "pairEast"] } } ] }
] })";

// Fixture for building scene text against the templates in the "placing" fixture folder. The tests
// that build a level go through build(), so they share one context and one file name in their
// faults.
class TemplatePlacement : public LevelTest {
  protected:
    void SetUp() override {
        // content is inherited from LevelTest and dereferenced just below, so the base has to be
        // set up first.
        LevelTest::SetUp();
        library =
            std::make_unique<TemplateLibrary>(levelFixtures() / "placing", &content->settings());
        // The context takes raw pointers to the settings and the library, so it is filled only
        // once the library exists, and both must outlive every build that uses it.
        context = {&content->settings(), library.get(), {}};
    }

    // Returns the root objects, or an empty list when the level is refused, with the reasons in
    // `faults`. The text comes from memory; the path given to the parser is the name that the
    // fault tests expect at the start of a message.
    std::vector<SceneObject*> build(World& into, const std::string& text, FaultList& faults) {
        auto file = LevelFile::parse(text, "scenes/placed.json", faults);
        // Text that cannot be parsed leaves no file to dereference below, so the build ends here.
        if (file == nullptr) return {};
        return buildLevel(into, *file, context, LevelShape::Scene, FaultPolicy::RefuseFaulty,
                          faults);
    }

    std::unique_ptr<TemplateLibrary> library;
    LevelContext context;
};
}  // namespace

TEST_F(TemplatePlacement, BuildsWhatTheCopyItReplacesBuilt) {
    FaultList faults;
    // Three roots: the two placements and Watcher. Tip and Tail are children and do not count.
    ASSERT_EQ(build(world, kPlaced, faults).size(), 3u) << ::testing::PrintToString(faults);
    // The copy gets a world of its own, because both levels use the same object names and find()
    // looks up by name.
    World copied;
    ASSERT_EQ(build(copied, kCopied, faults).size(), 3u) << ::testing::PrintToString(faults);
    // kCopied spells out what a placement takes from its template, such as the tag "Pair" and
    // East's speed of 1.5, so equality also covers values that no override touches.
    EXPECT_EQ(describe(world), describe(copied));
    // Each placement's references stay inside it.
    const auto* west = world.find("Pair West")->getScript<EveryField>();
    const auto* east = world.find("Pair East")->getScript<EveryField>();
    EXPECT_EQ(pathOf(west->other.get()), "Pair West/Tip");
    EXPECT_EQ(pathOf(east->other.get()), "Pair East/Tip");
    EXPECT_EQ(west->speed, 3.0f);
    // West's override to 3 must not leak into the shared template: East, placed after it, still
    // reads 1.5.
    EXPECT_EQ(east->speed, 1.5f);
}

TEST_F(TemplatePlacement, ATemplatePlacingAnotherKeepsEachPlacementsIdsApart) {
    FaultList faults;
    // "both.right.tip" goes down one placement per id: "both" in the scene, "right" inside
    // TwoPairs, then "tip" inside that Pair.
    const auto roots = build(world, R"({ "objects": [
        { "template": "TwoPairs", "id": "both", "position": [0, 3] },
        { "name": "Watcher", "scripts": [ { "kind": "EveryField", "fields": {
            "other": "both.right.tip", "targets": ["Two Pairs/Left/Tip"] } } ] } ] })",
                             faults);
    ASSERT_EQ(roots.size(), 2u) << ::testing::PrintToString(faults);
    const auto* left = world.find("Left")->getScript<EveryField>();
    const auto* right = world.find("Right")->getScript<EveryField>();
    const auto* watcher = world.find("Watcher")->getScript<EveryField>();
    EXPECT_EQ(pathOf(left->other.get()), "Two Pairs/Left/Tip");
    // The override was written in TwoPairs: its "left.tip" is TwoPairs' own left placement.
    EXPECT_EQ(pathOf(right->other.get()), "Two Pairs/Left/Tip");
    // partner still resolves within Right's own placement, although other now reaches across to
    // Left.
    EXPECT_EQ(pathOf(right->partner.get() ? &right->partner.get()->object() : nullptr),
              "Two Pairs/Right/Tip");
    EXPECT_EQ(pathOf(watcher->other.get()), "Two Pairs/Right/Tip");
    EXPECT_EQ(pathOf(watcher->targets.at(0).get()), "Two Pairs/Left/Tip");
    EXPECT_FLOAT_EQ(world.find("Right")->position().x, 5.0f);
    // The scene puts "both" at y 3, and the nested placement is expected to move with it.
    EXPECT_FLOAT_EQ(world.find("Right")->position().y, 3.0f);
}

namespace {
struct BadPlacement {
    const char* placement;  // what goes beside "template" on line 4
    // Path of the fault within the JSON. Override keys contain dots themselves, so they appear
    // quoted in brackets.
    const char* path;
    // A fragment the message must contain, not the whole message.
    const char* says;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadPlacement. A failing case then shows its JSON instead of raw bytes.
void PrintTo(const BadPlacement& b, std::ostream* os) {
    *os << b.placement;
}

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class BadOverride : public TemplatePlacement, public ::testing::WithParamInterface<BadPlacement> {};

// Each row must cause exactly one fault, since the test counts them. In the row with ["hud", 7],
// "hud" resolves to the object the test places first, so only item [1] is wrong.
const BadPlacement kBadPlacements[] = {
    {R"("overrides": { "Nose.position": [1, 0] })", R"(objects[1].overrides["Nose.position"])",
     "no object \"Nose\" in the template (expected one of: Tip, Tail"},
    {R"("overrides": { "scripts.EveryField.nope": 1 })",
     R"(objects[1].overrides["scripts.EveryField.nope"])", "no field \"nope\" in EveryField"},
    {R"("overrides": { "Tip.scripts.EveryField.speed": 1 })",
     R"(objects[1].overrides["Tip.scripts.EveryField.speed"])",
     "the object \"Tip\" has no script \"EveryField\" (expected a kind it carries: TestTarget)"},
    {R"("overrides": { "Tip.colliders[0].radius": 1 })",
     R"(objects[1].overrides["Tip.colliders[0].radius"])", "the object \"Tip\" has no colliders"},
    {R"("overrides": { "Tail.testBox[2]": 1 })", R"(objects[1].overrides["Tail.testBox[2]"])",
     "no item [2] in testBox"},
    {R"("overrides": { "Tip.colour": 1 })", R"(objects[1].overrides["Tip.colour"])",
     "\"colour\" names nothing an object has"},
    {R"("overrides": { "Tip": 1 })", R"(objects[1].overrides["Tip"])",
     "is an object of the template"},
    {R"("overrides": { "scripts.EveryField.speed": "fast" })",
     R"(objects[1].overrides["scripts.EveryField.speed"])", "(expected a number)"},
    {R"("overrides": { "Tip.scripts.TestTarget.hits": 1.5 })",
     R"(objects[1].overrides["Tip.scripts.TestTarget.hits"])", "not a whole number"},
    {R"("overrides": { "Tip.position": "left" })", R"(objects[1].overrides["Tip.position"])",
     "(expected "},
    {R"("overrides": { "scripts.EveryField.targets": ["hud", 7] })",
     R"(objects[1].overrides["scripts.EveryField.targets"][1])", "not an object reference"},
    // Written in the scene, a reference means the scene's objects: the tip is "p.tip" there.
    {R"("overrides": { "scripts.EveryField.other": "tip" })",
     R"(objects[1].overrides["scripts.EveryField.other"])", "no object has the id or path \"tip\""},
    {R"("position": "up")", "objects[1].position", "(expected "},
    {R"("children": [])", "objects[1].children", "a placed template takes no \"children\""},
    {R"("overrides": [])", "objects[1].overrides", "not an object"},
    {R"("addScripts": { "Nose": [] })", R"(objects[1].addScripts["Nose"])",
     "no object \"Nose\" in the template"},
    {R"("addScripts": { "Tip": [ { "kind": "TestTarget", "fields": { "hits": "many" } } ] })",
     R"(objects[1].addScripts["Tip"][0].fields.hits)", "not a whole number"},
};
}  // namespace

TEST_P(BadOverride, IsOneFaultAtItsLine) {
    FaultList faults;
    const std::string text =
        std::string("{ \"objects\": [\n  { \"name\": \"Hud\", \"id\": \"hud\" },\n") +
        "  { \"template\": \"Pair\", \"id\": \"p\",\n    " + GetParam().placement + " } ] }";
    EXPECT_TRUE(build(world, text, faults).empty());
    ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
    const std::string start = std::string("scenes/placed.json:4: ") + GetParam().path + ": ";
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the file, line and path.
    EXPECT_EQ(faults[0].rfind(start, 0), 0u) << faults[0];
    EXPECT_NE(faults[0].find(GetParam().says), std::string::npos) << faults[0];
    // Every fault must also tell what was expected, even where the row's own fragment leaves that
    // out.
    EXPECT_NE(faults[0].find("(expected "), std::string::npos) << faults[0];
}

INSTANTIATE_TEST_SUITE_P(Placements, BadOverride, ::testing::ValuesIn(kBadPlacements));

TEST_F(TemplatePlacement, AMissingOrSelfPlacingTemplateIsAFaultNotAHang) {
    FaultList faults;
    EXPECT_TRUE(build(world, R"({ "objects": [
        { "template": "Nope" } ] })",
                      faults)
                    .empty());
    ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
    EXPECT_NE(
        faults[0].find("scenes/placed.json:2: objects[0].template: no template named \"Nope\""),
        std::string::npos)
        << faults[0];

    // The list is reused, and the first build's fault would otherwise still be at the front.
    faults.clear();
    EXPECT_TRUE(
        build(world, R"({ "objects": [ { "template": "PlacesItself" } ] })", faults).empty());
    ASSERT_FALSE(faults.empty());
    // The fault is placed in the template's own file, where the self-placement is written, not in
    // the scene that asked for it. Only the first fault is checked, so more may follow.
    EXPECT_NE(faults.front().find("templates/PlacesItself.json:2: objects[0].children[0].template: "
                                  "the template places itself"),
              std::string::npos)
        << ::testing::PrintToString(faults);
}

// Built on LevelTest directly, since checkContentFile is given the content folder and needs
// neither the library nor the context of the fixture above.
TEST_F(LevelTest, CheckReportsABadOverrideAtItsLine) {
    const FaultList faults = checkContentFile(levelFixtures() / "content",
                                              levelFixtures() / "bad/unknown_override.json");
    ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
    // The expected text starts at the line number, which keeps the fixture folder's location out
    // of the comparison.
    EXPECT_NE(
        faults[0].find(":5: objects[0].overrides[\"Tip.scripts.TestTarget.misses\"]: no field "
                       "\"misses\" in TestTarget (expected enabled or a field: hits)"),
        std::string::npos)
        << faults[0];
}

// A good scene: every field kind reaches the script with its authored value, references resolve
// to the objects of the file, and the creation steps see a finished scene.
#include "platform/ProjectSettings.hpp"
#include "tests/level/LevelFixture.hpp"

namespace {
// Builds the good scene before each test and looks up the script that holds one field of every
// kind. An ASSERT that fails in SetUp keeps the test body from running, so the tests may use
// `holder` without checking it.
class GoodScene : public LevelTest {
  protected:
    void SetUp() override {
        // Has to come first: it registers the kinds and opens the content that buildFixture passes
        // on.
        LevelTest::SetUp();
        FaultList faults;
        roots = buildFixture("content/scenes/good.json", faults);
        ASSERT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
        holder = world.find("Holder")->getScript<EveryField>();
        ASSERT_NE(holder, nullptr);
    }
    std::vector<SceneObject*> roots;
    EveryField* holder = nullptr;
};
}  // namespace

TEST_F(GoodScene, ObjectsKeepNameTagLayerActivityAndTransform) {
    ASSERT_EQ(roots.size(), 2u);
    SceneObject* floor = world.find("Floor");
    // The roots come back in the order of the file, and find gives the very same object.
    ASSERT_EQ(floor, roots[0]);
    EXPECT_EQ(floor->tag(), "Player");
    EXPECT_EQ(floor->layer(), 8);  // "Ground" in the fixture's project
    EXPECT_EQ(floor->localPosition(), Vec3(1.5f, -2.0f, 0.0f));
    EXPECT_FLOAT_EQ(floor->localRotation(), 30.0f);
    EXPECT_EQ(floor->localScale(), Vec3(-2.0f, 3.0f, 0.0f));
    SceneObject* edge = floor->findChild("Edge");
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->layer(), 9);
    EXPECT_FALSE(edge->activeSelf());
    EXPECT_TRUE(floor->activeSelf());
    // Edge hangs below Floor, whose tag is "Player", so a tag is not handed down to children.
    EXPECT_EQ(edge->tag(), "Untagged");
}

TEST_F(GoodScene, PlainFieldsHoldTheirAuthoredValues) {
    EXPECT_FLOAT_EQ(holder->speed, 2.5f);
    EXPECT_EQ(holder->count, -7);
    EXPECT_TRUE(holder->flag);
    EXPECT_EQ(holder->label, "Level 1");
    EXPECT_EQ(holder->offset, Vec2(0.25f, -4.0f));
    EXPECT_EQ(holder->point, Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(holder->tint.r, 1.0f);
    // A channel of 128 out of 255 is about 0.502, which no float holds exactly, hence the
    // tolerance.
    EXPECT_NEAR(holder->tint.g, 128.0f / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(holder->tint.b, 0.0f);
    EXPECT_NEAR(holder->tint.a, 128.0f / 255.0f, 1e-6);
    // Layers 0, 8 and 31, one bit each. Layer 31 takes the top bit, so the shifted 1 has to be
    // unsigned.
    EXPECT_EQ(holder->mask.bits, (1u << 0) | (1u << 8) | (1u << 31));
    EXPECT_EQ(holder->weights, (std::vector<float>{1.0f, 0.5f, 0.25f}));
    EXPECT_EQ(holder->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(holder->picture.path, "art/holder.png");
    EXPECT_FALSE(holder->enabled());
}

TEST_F(GoodScene, ReferencesResolveByIdAndByPath) {
    SceneObject* floor = world.find("Floor");
    SceneObject* edge = floor->findChild("Edge");
    EXPECT_EQ(holder->other.get(), floor);
    ASSERT_EQ(holder->targets.size(), 3u);
    EXPECT_EQ(holder->targets[0].get(), edge);
    // An unset entry keeps its place in the list, so the entries after it do not move up.
    EXPECT_TRUE(holder->targets[1].unset());
    EXPECT_EQ(holder->targets[2].get(), floor);
    EXPECT_EQ(holder->partner.get(), edge->getScript<TestTarget>());
    EXPECT_EQ(holder->anyScript.get(), edge->getScript<TestTarget>());
    ASSERT_EQ(holder->scriptList.size(), 2u);
    EXPECT_EQ(holder->scriptList[0].get(), edge->getScript<TestTarget>());
    // A script may refer to itself, though it is still being loaded when its own fields are read.
    EXPECT_EQ(holder->scriptList[1].get(), holder);
    ASSERT_NE(holder->box.get(), nullptr);
    EXPECT_EQ(holder->box.get(), floor->getPart<TestBox>());
    EXPECT_EQ(holder->box->size, Vec2(4.0f, 0.5f));
    ASSERT_NE(holder->spawn, nullptr);
    EXPECT_EQ(holder->spawn->name(), "Marker");
}

TEST_F(GoodScene, CreationStepsRanAfterEveryFieldWasApplied) {
    // The partner sits on Edge, another object, so it can only be seen if references were resolved
    // before the creation step. The step ran although the holder is disabled.
    EXPECT_TRUE(holder->createdWithPartner);
    EXPECT_TRUE(holder->createdFoundFloor);
}

TEST_F(GoodScene, EventListCallsEachMethodWithItsArgument) {
    SceneObject* edge = world.find("Floor")->findChild("Edge");
    auto* target = edge->getScript<TestTarget>();
    ASSERT_EQ(holder->onHit.calls().size(), 7u);
    holder->onHit.invoke();
    // Starting from 0, Ping gives 1 and AddHits adds 3.
    EXPECT_EQ(target->hits, 4);  // Ping, then AddHits 3
    EXPECT_FLOAT_EQ(target->speed, 1.5f);
    EXPECT_EQ(target->label, "hi");
    EXPECT_TRUE(target->flag);
    EXPECT_EQ(target->followed, world.find("Floor"));
    // Edge was built inactive, so it is active now only because the last kind of call reached the
    // object. The script calls above worked on it as well.
    EXPECT_TRUE(edge->activeSelf());  // SetActive true, the object's own method
}

TEST_F(GoodScene, TemplateInstancesArePlacedAndResolveTheirOwnReferences) {
    SceneObject& first = *holder->spawn->instantiate(world, Vec3(3, 4), 90.0f);
    // The position given is one in the world, even with a parent. Floor is moved, turned by 30
    // degrees and scaled by -2 and 3, so the local position has to undo all of that, and the
    // checks below allow for rounding.
    SceneObject& second =
        *holder->spawn->instantiate(world, Vec3(-1, 0), 0.0f, world.find("Floor"));
    EXPECT_EQ(first.name(), "Marker");
    EXPECT_EQ(first.position(), Vec3(3, 4));
    EXPECT_FLOAT_EQ(first.rotation(), 90.0f);
    EXPECT_FLOAT_EQ(first.localScale().x, 2.0f);  // the template's own scale stays
    EXPECT_EQ(second.parent(), world.find("Floor"));
    EXPECT_NEAR(second.position().x, -1.0f, 1e-4);
    EXPECT_NEAR(second.position().y, 0.0f, 1e-4);
    auto* firstField = first.getScript<EveryField>();
    auto* secondField = second.getScript<EveryField>();
    ASSERT_NE(firstField, nullptr);
    ASSERT_NE(secondField, nullptr);
    // Each instance refers to its own child, and its creation step has run on return.
    EXPECT_EQ(firstField->other.get(), first.findChild("Tip"));
    EXPECT_EQ(secondField->other.get(), second.findChild("Tip"));
    EXPECT_TRUE(firstField->createdWithPartner);
    EXPECT_TRUE(secondField->isActiveAndEnabled());
}

TEST_F(LevelTest, ATemplateThatNamesItselfLoadsOnce) {
    FaultList faults;
    TemplateLibrary::Lookup loop = content->templates().find("Loop", faults);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    ASSERT_EQ(loop.status, TemplateLibrary::Status::Found);
    SceneObject& made = *loop.found->instantiate(world, Vec3(), 0.0f);
    // The template's own "spawn" field names "Loop" again. It must end up as the template already
    // found, since loading the file anew for each mention would never finish.
    EXPECT_EQ(made.getScript<EveryField>()->spawn, loop.found);
}

TEST_F(LevelTest, TemplateNamesThatLookLikePathsAreMissing) {
    FaultList faults;
    EXPECT_EQ(content->templates().find("../scenes/good", faults).status,
              TemplateLibrary::Status::Missing);
    EXPECT_EQ(content->templates().find("/etc/passwd", faults).status,
              TemplateLibrary::Status::Missing);
    // Missing is only a status here. The library adds no fault of its own, which leaves the
    // message to the caller, who knows the file and line.
    EXPECT_TRUE(faults.empty());
}

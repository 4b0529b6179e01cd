// The world's lookups by name, tag and part kind answer from lists kept as objects come and go;
// each answer must stay what a walk of the whole tree in scene order would give.
#include <gtest/gtest.h>

#include <random>

#include "platform/Log.hpp"
#include "platform/World.hpp"

namespace {
// Compares the world's kept lists with a plain walk over all its objects, which serves as the
// reference for both content and order. The part kinds are empty; what matters is that one derives
// from another, so a lookup by the base kind must return both. Two tests follow names, tags and
// part removal step by step, one fixes the order among equal names, and a long random run mixes
// the operations and compares after each step.
class Marker : public Part {};
class LoudMarker : public Marker {};
class Other : public Part {};

// One vector is handed to each object in turn, so this relies on getParts adding to what is
// already there. The result is in scene order.
template <class T>
std::vector<T*> partsByWalk(const World& world) {
    std::vector<T*> out;
    for (const SceneObject* o : world.allObjects()) o->getParts(out);
    return out;
}

std::vector<SceneObject*> namedByWalk(const World& world, std::string_view name) {
    std::vector<SceneObject*> out;
    for (SceneObject* o : world.allObjects())
        if (o->name() == name) out.push_back(o);
    return out;
}

class SceneIndexTest : public ::testing::Test {
  protected:
    void SetUp() override { devlog::setStderr(false); }
    void TearDown() override { devlog::setStderr(true); }
    // GoogleTest builds a new fixture for each test, so each starts with an empty world.
    World world;
};

TEST_F(SceneIndexTest, LookupsFollowNamesAndTagsAsTheyChange) {
    SceneObject& a = world.createObject("a");
    a.setTag("Player");
    EXPECT_EQ(world.find("a"), &a);
    EXPECT_EQ(world.findWithTag("Player"), &a);
    a.setName("b");
    a.setTag("Enemy");
    EXPECT_EQ(world.find("a"), nullptr);
    EXPECT_EQ(world.find("b"), &a);
    EXPECT_EQ(world.findWithTag("Player"), nullptr);
    EXPECT_EQ(world.findAllWithTag("Enemy"), std::vector<SceneObject*>{&a});
    world.destroy(a);
    EXPECT_EQ(world.find("b"), &a)
        << "an object queued for destruction is found until the frame ends";
    world.runFrame(0.02f);
    EXPECT_EQ(world.find("b"), nullptr);
    EXPECT_TRUE(world.findAllWithTag("Enemy").empty());
}

TEST_F(SceneIndexTest, SeveralOfOneNameComeInSceneOrderNotCreationOrder) {
    SceneObject& later = world.createObject("x");
    SceneObject& top = world.createObject("top");
    SceneObject& child = world.createObject("x", &top);
    later.setParent(&top);  // now after `child`, below the root it followed
    world.createObject("x");
    EXPECT_EQ(world.findAll("x"), namedByWalk(world, "x"));
    // In scene order the three are `child`, `later` and the one at the root. `later` was created
    // first but now comes after `child` under `top`.
    EXPECT_EQ(world.find("x"), &child);
    child.setTag("Player");
    later.setTag("Player");
    EXPECT_EQ(world.findWithTag("Player"), &child);
}

TEST_F(SceneIndexTest, PartListsMatchAWalkWhateverHappensToTheScene) {
    // A seeded run of creations, re-parentings, renames, part removals and destructions; after
    // each step (and each frame's end) the kept lists must equal a walk of the tree.
    std::mt19937 random(7);
    // Handles and not pointers, because destroyed objects stay in this list for a while and a
    // handle then reads as null.
    std::vector<Handle<SceneObject>> objects;
    // Gives null when the list is empty or the chosen object is gone, so callers must check. As a
    // parent, null means the object is created at the root.
    const auto pick = [&]() -> SceneObject* {
        if (objects.empty()) return nullptr;
        return objects[std::uniform_int_distribution<std::size_t>(0, objects.size() - 1)(random)]
            .get();
    };
    std::size_t mostMarkers = 0;
    for (int step = 0; step < 600; ++step) {
        SceneObject* some = pick();
        // Creation has two of the seven values and destruction one, which lets the scene grow over
        // the run.
        switch (std::uniform_int_distribution<int>(0, 6)(random)) {
            case 0:
            case 1: {
                SceneObject& o = world.createObject("o" + std::to_string(step % 5), some);
                // The step decides the parts: step 9 adds only a LoudMarker, step 6 both marker
                // kinds, step 12 all three. An object can therefore appear in the Marker list
                // twice.
                if (step % 3 == 0) o.addPart<LoudMarker>();
                if (step % 2 == 0) o.addPart<Marker>();
                if (step % 4 == 0) o.addPart<Other>();
                objects.emplace_back(&o);
                break;
            }
            case 2:
                // Every fourth step asks for the root. Otherwise the new parent is random and may
                // be the object itself or one below it, so such requests are part of the run.
                if (some != nullptr) some->setParent(step % 4 == 0 ? nullptr : pick());
                break;
            case 3:
                // Renaming uses o0 to o6 and creation o0 to o4, so objects enter and leave the
                // name o2, which is compared below, in both ways.
                if (some != nullptr) some->setName("o" + std::to_string(step % 7));
                break;
            case 4:
                if (Marker* m = some != nullptr ? some->getPart<Marker>() : nullptr)
                    some->removePart(*m);
                break;
            case 5:
                if (some != nullptr) world.destroy(*some);
                break;
            default:
                world.runFrame(0.02f);
                std::erase_if(objects, [](const Handle<SceneObject>& h) { return !h; });
        }
        // Fatal, so the run stops at the first step that differs and reports its number.
        ASSERT_EQ(world.partsOf<Marker>(), partsByWalk<Marker>(world)) << "step " << step;
        ASSERT_EQ(world.partsOf<Other>(), partsByWalk<Other>(world)) << "step " << step;
        ASSERT_EQ(world.findAll("o2"), namedByWalk(world, "o2")) << "step " << step;
        mostMarkers = std::max(mostMarkers, world.partsOf<Marker>().size());
    }
    EXPECT_GT(mostMarkers, 10u) << "the run should have built up a scene worth checking";
}

// A part is out of the lists as soon as removePart returns, whereas a destroyed object is still
// found until the frame ends. The frame run afterwards must not change the answer.
TEST_F(SceneIndexTest, APartLeavesItsListWhenItsRemovalIsAskedFor) {
    SceneObject& o = world.createObject("o");
    Marker* first = o.addPart<Marker>();
    Marker* second = o.addPart<LoudMarker>();
    EXPECT_EQ(world.findPart<Marker>(), first);
    o.removePart(*first);
    EXPECT_EQ(world.partsOf<Marker>(), std::vector<Marker*>{second});
    EXPECT_EQ(world.findPart<Marker>(), second);
    world.runFrame(0.02f);
    EXPECT_EQ(world.partsOf<Marker>(), std::vector<Marker*>{second});
    EXPECT_EQ(world.findPart<Other>(), nullptr);
}
}  // namespace

/*
 * Feeds JSON level data to the readers of physics parts and checks both what they build and what
 * they report. `read` finds the reader for a key in PartReaders and runs it on a scene object,
 * while a FaultList gathers the messages the reader hands back. In the tests of faulty values the
 * object must end up with neither body nor collider, so a fault has to be found before a part is
 * added.
 */
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/FieldCodec.hpp"
#include "platform/PartReaders.hpp"
#include "platform/physics/PhysicsReaders.hpp"
#include "tests/physics/PhysicsFixture.hpp"

namespace {
using nlohmann::json;

/// Collects faults; physics parts refer to nothing else, so every reference is a fault.
class FaultList : public FieldReader {
  public:
    // Kept in the order reported; the tests look at the first one or at the exact count.
    std::vector<std::string> faults;
    void fault(const std::string& message) override { faults.push_back(message); }
    SceneObject* object(const json&) override { return refuse(); }
    Script* script(const json&, const ScriptKind&) override { return refuse(); }
    Part* part(const json&, const PartType&) override { return refuse(); }
    TemplateRef templ(const json&) override { return refuse(); }
    void eventList(const json&, EventList&) override { refuse(); }

  private:
    // Returning nullptr_t lets one helper serve every override, since nullptr converts to each
    // pointer type and to TemplateRef. `eventList` drops the result and leaves its list untouched.
    std::nullptr_t refuse() {
        faults.push_back("unexpected reference");
        return nullptr;
    }
};

// Registers the readers on each call so that no test depends on another having run first, which
// means registering again has to be harmless. A failed ASSERT leaves just this helper: the calling
// test carries on.
void read(const std::string& key, SceneObject& o, const json& value, FieldReader& reader) {
    registerPhysicsPartReaders();
    const PartReader* r = PartReaders::find(key);
    ASSERT_NE(r, nullptr) << key;
    (*r)(o, value, reader);
}
}  // namespace

TEST(PhysicsReaders, BuildBodiesAndCollidersFromLevelData) {
    PhysicsWorld scene;
    SceneObject& o = scene.object("crate", {0, 0});
    FaultList faults;
    read("body", o,
         json::parse(
             R"({"type": "kinematic", "gravityScale": 0.5, "fixedRotation": true, "mass": 3})"),
         faults);
    read("colliders", o, json::parse(R"([
        {"shape": "box", "size": [2, 1], "offset": [0, 0.5], "friction": 0},
        {"shape": "circle", "radius": 0.25, "trigger": true, "enabled": false}])"),
         faults);
    // Comparing with an empty list, rather than asking for emptiness, makes a failure print the
    // messages.
    EXPECT_EQ(faults.faults, std::vector<std::string>{});

    const Rigidbody* rb = o.getPart<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->bodyType(), BodyType::Kinematic);
    EXPECT_EQ(rb->gravityScale(), 0.5f);
    EXPECT_TRUE(rb->fixedRotation());
    EXPECT_EQ(rb->mass(), 3.0f);
    const auto* box = o.getPart<BoxCollider>();
    const auto* circle = o.getPart<CircleCollider>();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(circle, nullptr);
    // Size and offset put the box over x -1 to 1 and y 0 to 1, so the upward ray at x 0.9 further
    // down crosses it. The circle cannot account for that hit: it is disabled, and its radius is
    // 0.25.
    EXPECT_EQ(box->size(), (Vec2{2, 1}));
    EXPECT_EQ(box->offset(), (Vec2{0, 0.5f}));
    EXPECT_EQ(box->friction(), 0.0f);
    // The box's data has no "enabled" key, so this checks that a collider is on by default.
    EXPECT_TRUE(box->enabled());
    EXPECT_EQ(circle->radius(), 0.25f);
    EXPECT_TRUE(circle->isTrigger());
    EXPECT_FALSE(circle->enabled());
    // The built parts take part in physics.
    EXPECT_TRUE(scene.physics.raycast({0.9f, -5}, {0, 1}, 10, LayerMask::all()));
}

TEST(PhysicsReaders, RefuseFaultyDataBeforeItReachesThePhysics) {
    struct Case {
        const char* key;
        const char* value;
        const char* fault;  // a fragment the message must hold
    };
    // Where a fragment is just a path such as "colliders[0].size", the wording of the reason is
    // left open. The radius 1e39 is a fine double but lies beyond the largest float, about 3.4e38,
    // so it has to be refused as a number that cannot be stored.
    const Case cases[] = {
        {"body", R"([1])", "body: not an object"},
        {"body", R"({"type": "floaty"})", "body.type: unknown body type"},
        {"body", R"({"type": "dynamic", "bounce": 1})", "body.bounce: unknown key"},
        {"body", R"({"mass": 0})", "body.mass: 0.000000 is out of range"},
        {"body", R"({"mass": -2})", "body.mass"},
        {"body", R"({"gravityScale": "high"})", "body.gravityScale: not a finite number"},
        {"body", R"({"fixedRotation": 1})", "body.fixedRotation: not a bool"},
        {"colliders", R"({"shape": "box"})", "colliders: not a list"},
        {"colliders", R"([{"shape": "triangle"}])", "colliders[0].shape: unknown collider shape"},
        {"colliders", R"([{"shape": "box"}])", "colliders[0].size: missing"},
        {"colliders", R"([{"shape": "box", "size": [0, 1]}])", "colliders[0].size"},
        {"colliders", R"([{"shape": "box", "size": [-1, 1]}])", "out of range"},
        {"colliders", R"([{"shape": "box", "size": [1, 20000]}])",
         "out of range (expected a number > 0 and <= 10000)"},
        {"colliders", R"([{"shape": "box", "size": [1]}])", "not a pair of numbers"},
        {"colliders", R"([{"shape": "circle", "radius": 1e39}])", "colliders[0].radius"},
        {"colliders", R"([{"shape": "circle", "radius": 1, "size": [1, 1]}])",
         "colliders[0].size: unknown key"},
        {"colliders", R"([{"shape": "circle", "radius": 1, "offset": [1e9, 0]}])",
         "colliders[0].offset"},
        {"colliders", R"([{"shape": "circle", "radius": 1, "trigger": "yes"}])",
         "colliders[0].trigger: not a bool"},
        {"colliders", R"([{"shape": "circle", "radius": 1, "friction": -1}])",
         "colliders[0].friction"},
        {"colliders", R"([7])", "colliders[0]: not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        // A new object for each case keeps a part built by one row from showing up in the checks
        // of the next.
        PhysicsWorld scene;
        SceneObject& o = scene.object("o", {0, 0});
        FaultList faults;
        read(c.key, o, json::parse(c.value), faults);
        // Stops here when nothing was reported, because front() on an empty list is undefined.
        // Further faults after the first are allowed.
        ASSERT_FALSE(faults.faults.empty());
        EXPECT_NE(faults.faults.front().find(c.fault), std::string::npos) << faults.faults.front();
        // Besides its own fragment, each message has to tell the level's author what was expected.
        EXPECT_NE(faults.faults.front().find("expected"), std::string::npos)
            << faults.faults.front();
        EXPECT_EQ(o.getPart<Rigidbody>(), nullptr);
        EXPECT_EQ(o.getPart<Collider>(), nullptr);
    }
}

TEST(PhysicsReaders, NonFiniteNumbersAreRefused) {
    // JSON text cannot spell NaN, but level data built in code can carry it.
    for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        PhysicsWorld scene;
        SceneObject& o = scene.object("o", {0, 0});
        FaultList faults;
        // nlohmann::json turns a braced list into an object when each element is a pair starting
        // with a string, so this is a list holding one object. In the next call {1.0, bad} starts
        // with a number and stays an array.
        read("colliders", o, json::array({{{"shape", "circle"}, {"radius", bad}}}), faults);
        read("colliders", o, json::array({{{"shape", "box"}, {"size", {1.0, bad}}}}), faults);
        read("body", o, json{{"mass", bad}}, faults);
        // Three reads with one bad number each: exactly three means that each was reported once
        // and none slipped through.
        EXPECT_EQ(faults.faults.size(), 3u);
        EXPECT_EQ(o.getPart<Collider>(), nullptr);
        EXPECT_EQ(o.getPart<Rigidbody>(), nullptr);
    }
}

TEST(PhysicsReaders, ASecondBodyIsRefused) {
    PhysicsWorld scene;
    SceneObject& o = scene.object("o", {0, 0});
    FaultList faults;
    read("body", o, json::parse(R"({"type": "static"})"), faults);
    read("body", o, json::parse(R"({"type": "dynamic"})"), faults);
    // A count of one also shows that the first read was accepted without a fault.
    ASSERT_EQ(faults.faults.size(), 1u);
    EXPECT_NE(faults.faults[0].find("already has a body"), std::string::npos);
    // The refused read must leave the first body as it was, so the type is still static and not
    // dynamic.
    EXPECT_EQ(o.getPart<Rigidbody>()->bodyType(), BodyType::Static);
}

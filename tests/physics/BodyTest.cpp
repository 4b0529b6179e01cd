/*
 * Checks how Rigidbody and collider parts drive the simulation and follow the scene objects that
 * own them. Each test builds a small PhysicsWorld, changes parts or objects as a script would,
 * runs fixed steps of 0.02 seconds and compares positions, velocities and ray hits. Fifty steps
 * therefore make one second, which is where most expected distances come from. The last test uses
 * a bare World instead, to show that the parts hold their values without the physics module.
 */
#include <cmath>

#include "platform/Log.hpp"
#include "tests/physics/PhysicsFixture.hpp"

namespace {
// Makes a 1x1 box with gravity switched off, so that only the velocity or force a test gives it
// can move it. The type goes to box as a pointer because null there means no Rigidbody; here there
// is one for every type, so the part can be dereferenced.
Rigidbody& floatingBody(PhysicsWorld& scene, const std::string& name, Vec2 at, BodyType type) {
    SceneObject& o = scene.box(name, at, {1, 1}, &type);
    auto& rb = *o.getPart<Rigidbody>();
    rb.setGravityScale(0);
    return rb;
}
}  // namespace

TEST(PhysicsBodies, AForceForOneStepChangesVelocityByForceOverMassTimesStep) {
    struct Case {
        float mass;
        Vec2 force;
        Vec2 expectedChange;
    };
    // The change is force times 0.02 s over mass: 400 * 0.02 / 2 = 4 for the second case, and -10
    // * 0.02 / 0.5 = -0.4 for the third.
    const Case cases[] = {
        {1.0f, {400, 0}, {8, 0}},
        {2.0f, {400, 0}, {4, 0}},
        {0.5f, {0, -10}, {0, -0.4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mass);
        PhysicsWorld scene;
        Rigidbody& rb = floatingBody(scene, "body", {0, 0}, kDynamic);
        rb.setMass(c.mass);
        Probe& pusher = scene.probe(rb.object());
        bool pushed = false;
        pusher.physicsAction = [&](Probe&) {
            // The action runs on every physics step; exchange returns the old flag, so the force
            // is added on the first one alone.
            if (!std::exchange(pushed, true)) rb.addForce(c.force);
        };
        scene.steps(1);
        EXPECT_NEAR(rb.velocity().x, c.expectedChange.x, 1e-4f);
        EXPECT_NEAR(rb.velocity().y, c.expectedChange.y, 1e-4f);
        scene.steps(1);  // the force lasted one step only
        EXPECT_NEAR(rb.velocity().x, c.expectedChange.x, 1e-4f);
        EXPECT_NEAR(rb.velocity().y, c.expectedChange.y, 1e-4f);
    }
}

TEST(PhysicsBodies, SwitchingToStaticStopsTheBodyAndBackLetsItMove) {
    PhysicsWorld scene;
    Rigidbody& rb = floatingBody(scene, "body", {0, 0}, kDynamic);
    rb.setVelocity({3, 0});
    // Five steps are 0.1 s, so 3 m/s covers 0.3 m.
    scene.steps(5);
    EXPECT_NEAR(rb.object().position().x, 0.3f, 1e-3f);

    rb.setBodyType(BodyType::Static);
    EXPECT_EQ(rb.velocity(), Vec2{});
    // Compared exactly below, without a tolerance: a static body must not drift at all.
    const float stoppedAt = rb.object().position().x;
    scene.steps(10);
    EXPECT_EQ(rb.object().position().x, stoppedAt);

    rb.setBodyType(BodyType::Dynamic);
    rb.setMass(2);
    // The switch to static cleared the velocity, so the body needs gravity to show that it moves
    // again. Ten steps are 0.2 s, a fall of about 0.2 m, well past the 0.1 m checked.
    rb.setGravityScale(1);
    scene.steps(10);
    EXPECT_LT(rb.object().position().y, -0.1f);
    EXPECT_EQ(rb.mass(), 2.0f);
}

TEST(PhysicsBodies, AKinematicBodyIgnoresGravityWhileADynamicOneFalls) {
    PhysicsWorld scene;
    // The two boxes stand 5 m apart so that they cannot touch while one slides 1 m and the other
    // falls.
    SceneObject& kinematic = scene.box("kinematic", {0, 0}, {1, 1}, &kKinematic);
    SceneObject& dynamic = scene.box("dynamic", {5, 0}, {1, 1}, &kDynamic);
    kinematic.getPart<Rigidbody>()->setVelocity({1, 0});
    scene.steps(50);
    EXPECT_NEAR(kinematic.position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(kinematic.position().y, 0.0f, 1e-6f);
    // Half g t squared after one second, within the integrator's first-order error.
    EXPECT_NEAR(dynamic.position().y, -0.5f * 9.81f, 0.15f);
}

TEST(PhysicsBodies, AScriptMovingAnObjectTeleportsItsBody) {
    PhysicsWorld scene;
    Rigidbody& rb = floatingBody(scene, "body", {0, 0}, kDynamic);
    rb.setVelocity({1, 0});
    scene.steps(1);
    // Written to the object and not to the body: the next step has to carry the new place and
    // angle over to the simulation while keeping the velocity.
    rb.object().setPosition({10, 5, 0});
    rb.object().setRotation(30);
    scene.steps(1);
    EXPECT_NEAR(rb.object().position().x, 10.02f, 1e-4f) << "teleported, then moved on at 1 m/s";
    EXPECT_NEAR(rb.object().position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(rb.object().rotation(), 30.0f, 1e-3f);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f);
    // The first ray rises from y 0 and meets the box at y 5. The second passes through the
    // starting point and must find nothing, so no shape was left behind.
    EXPECT_TRUE(scene.physics.raycast({10, 0}, {0, 1}, 10, LayerMask::all()));
    EXPECT_FALSE(scene.physics.raycast({0, -5}, {0, 1}, 10, LayerMask::all()));
}

TEST(PhysicsBodies, AChildColliderMovesWithItsParentBody) {
    PhysicsWorld scene;
    SceneObject& parent = scene.object("parent", {0, 0});
    auto& rb = *parent.addPart<Rigidbody>(kDynamic);
    rb.setGravityScale(0);
    rb.setVelocity({2, 0});
    SceneObject& child = scene.object("child", {1, 0}, 0, &parent);
    // The child has no Rigidbody, so its collider joins the parent's body. A ray hit then names
    // both: object is the collider's owner, bodyObject the one that carries the body.
    auto& collider = *child.addPart<BoxCollider>(Vec2{0.5f, 0.5f});
    scene.steps(50);

    EXPECT_NEAR(parent.position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(child.position().x, 3.0f, 1e-3f);
    EXPECT_EQ(collider.attachedBodyObject(), &parent);
    EXPECT_EQ(collider.attachedRigidbody(), &rb);
    const std::optional<PhysicsHit> hit =
        scene.physics.raycast({3, -5}, {0, 1}, 10, LayerMask::all());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &child);
    EXPECT_EQ(hit->bodyObject, &parent);
    EXPECT_NEAR(rb.velocity().x, 2.0f, 1e-4f)
        << "the child's shape moved the body's centre, not its speed";

    // Moved within its parent by a script: the shape follows.
    child.setLocalPosition({-1, 0, 0});
    scene.steps(1);
    // The parent still moves 0.04 m a step, so the ray is aimed from its present position rather
    // than from a fixed x.
    EXPECT_TRUE(scene.physics.raycast({parent.position().x - 1, -5}, {0, 1}, 10, LayerMask::all()));
    // Detached: it keeps its place on a static body of its own.
    child.detach();
    scene.steps(10);
    // The static body it now sits on has no Rigidbody part, hence null here although
    // attachedBodyObject names the child.
    EXPECT_EQ(collider.attachedRigidbody(), nullptr);
    EXPECT_EQ(collider.attachedBodyObject(), &child);
    EXPECT_TRUE(scene.physics.raycast({child.position().x, -5}, {0, 1}, 10, LayerMask::all()));
}

TEST(PhysicsBodies, ABodyOnAnInactiveObjectLeavesTheSimulationAndComesBack) {
    PhysicsWorld scene;
    Rigidbody& rb = floatingBody(scene, "body", {0, 0}, kDynamic);
    rb.setVelocity({1, 0});
    scene.steps(10);
    rb.object().setActive(false);
    scene.steps(10);
    // Only the ten active steps count: 0.2 s at 1 m/s. The ten inactive ones add nothing.
    EXPECT_NEAR(rb.object().position().x, 0.2f, 1e-4f);
    EXPECT_FALSE(scene.physics.raycast({0.2f, -5}, {0, 1}, 10, LayerMask::all()));
    rb.object().setActive(true);
    scene.steps(10);
    EXPECT_NEAR(rb.object().position().x, 0.4f, 1e-4f) << "it kept its velocity";
}

TEST(PhysicsBodies, ColliderShapesFollowTheObjectScaleAndMirroring) {
    PhysicsWorld scene;
    SceneObject& o = scene.object("facing", {0, 0});
    auto& collider = *o.addPart<BoxCollider>(Vec2{1, 1});
    collider.setOffset({2, 0});
    // Sends a ray straight up through y 0 at the given x, so it tells whether the box covers that
    // x.
    const auto hitAt = [&](float x) {
        return scene.physics.raycast({x, -5}, {0, 1}, 10, LayerMask::all()).has_value();
    };
    // The offset puts the box between x 1.5 and 2.5. No step has run yet: a new collider can be
    // queried at once.
    EXPECT_TRUE(hitAt(2));
    o.setLocalScale({-1, 1, 1});  // turned to face left
    scene.steps(1);
    EXPECT_FALSE(hitAt(2));
    EXPECT_TRUE(hitAt(-2));
    // Mirrored, the box is centred on x -2; 3 m wide, it reaches from -3.5 to -0.5, so the two
    // rays pass just inside and just outside its left edge. The new size also counts without a
    // step.
    collider.setSize({3, 1});
    EXPECT_TRUE(hitAt(-3.4f));
    EXPECT_FALSE(hitAt(-3.6f));
}

TEST(PhysicsBodies, UnphysicalValuesAreRefused) {
    PhysicsWorld scene;
    Rigidbody& rb = floatingBody(scene, "body", {0, 0}, kDynamic);
    auto& box = *rb.object().getPart<BoxCollider>();
    devlog::setStderr(false);
    devlog::Capture log;
    rb.setMass(0);
    rb.setMass(std::nanf(""));
    rb.setVelocity({INFINITY, 0});
    box.setSize({-1, 1});
    // One bad component refuses the whole size; the valid width is not taken over by itself.
    box.setSize({1, std::nanf("")});
    devlog::setStderr(true);
    EXPECT_EQ(rb.mass(), 1.0f);
    EXPECT_EQ(rb.velocity(), Vec2{});
    EXPECT_EQ(box.size(), (Vec2{1, 1}));
    // Five refused calls, one log line each.
    EXPECT_EQ(log.lines().size(), 5u);
    scene.steps(1);
    EXPECT_TRUE(std::isfinite(rb.object().position().x));
}

TEST(PhysicsBodies, CollidersFindTheirBodyWhenOneIsAddedOrRemovedLater) {
    PhysicsWorld scene;
    SceneObject& parent = scene.object("parent", {0, 0});
    SceneObject& child = scene.object("child", {0, 1}, 0, &parent);
    auto& own = *parent.addPart<BoxCollider>(Vec2{1, 1});
    auto& below = *child.addPart<CircleCollider>(0.25f);
    scene.steps(1);
    EXPECT_EQ(own.attachedBodyObject(), &parent);
    // Without a Rigidbody above it, a collider is attached to its own object, even when its parent
    // has a collider too.
    EXPECT_EQ(below.attachedBodyObject(), &child);

    auto& rb = *parent.addPart<Rigidbody>(kDynamic);
    scene.steps(1);
    EXPECT_EQ(own.attachedRigidbody(), &rb);
    EXPECT_EQ(below.attachedRigidbody(), &rb);
    EXPECT_LT(parent.position().y, 0.0f) << "it falls, carrying both";
    EXPECT_LT(child.position().y, 1.0f);

    parent.removePart(rb);
    scene.steps(1);  // the removal lands at this frame's end
    const float restingAt = child.position().y;
    scene.steps(5);
    EXPECT_EQ(below.attachedRigidbody(), nullptr);
    EXPECT_EQ(child.position().y, restingAt);
    // The ray comes from above and meets the child first: its circle lies wholly above the
    // parent's box.
    const std::optional<PhysicsHit> hit =
        scene.physics.raycast({0, 5}, {0, -1}, 10, LayerMask::all());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &child);
    EXPECT_EQ(hit->bodyObject, &child);
}

TEST(PhysicsBodies, ABodyAsleepOnTheGroundFallsAgainWhenTeleportedUp) {
    PhysicsWorld scene;
    scene.box("ground", {0, 0}, {10, 1}, nullptr);
    SceneObject& crate = scene.box("crate", {0, 1}, {1, 1}, &kDynamic);
    scene.steps(150);  // settled long enough for Box2D to put it to sleep
    // If moving the object did not wake the body, the crate would hang at y 5. Awake, it falls
    // about 0.2 m in ten steps.
    crate.setPosition({0, 5, 0});
    scene.steps(10);
    EXPECT_LT(crate.position().y, 4.9f);
}

TEST(PhysicsBodies, WithoutThePhysicsModulePartsKeepTheirValues) {
    World world;
    SceneObject& o = world.createObject("o");
    auto& rb = *o.addPart<Rigidbody>(kDynamic);
    auto& box = *o.addPart<BoxCollider>(Vec2{2, 1});
    rb.setVelocity({1, 2});
    rb.setBodyType(BodyType::Kinematic);
    box.setEnabled(false);
    // The velocity is kept but moves nothing: the object is still at the origin after this frame.
    world.runFrame(0.1f);
    EXPECT_EQ(world.module<Physics>(), nullptr);
    EXPECT_EQ(rb.velocity(), (Vec2{1, 2}));
    EXPECT_EQ(rb.bodyType(), BodyType::Kinematic);
    EXPECT_EQ(box.attachedRigidbody(), &rb);
    EXPECT_EQ(o.position(), (Vec3{0, 0, 0}));
}

/*
 * Checks which trigger and collision callbacks the physics world sends, and in which step. Probes
 * on the objects log each call as text such as "enter:mover", "stay:mover", "exit:mover" or
 * "hit:ground". A test changes the scene, runs a known number of steps and compares the log;
 * take() hands over the calls since the last take(), while reading calls leaves them in place. The
 * number of steps matters, since a pair that goes on overlapping adds a "stay" for each further
 * step.
 */
#include "tests/physics/PhysicsFixture.hpp"

namespace {
using Calls = std::vector<std::string>;

/// A 2x2 trigger area at the origin (its body of `areaType`, or a plain static collider when
/// null) and a small mover beside it, both with probes. Gravity off so only teleports move.
struct AreaScene : PhysicsWorld {
    AreaScene(const BodyType* areaType, const BodyType* moverType) {
        area = &box("area", {0, 0}, {2, 2}, areaType);
        area->getPart<Collider>()->setTrigger(true);
        // Starts clear of the area: the area reaches from x -1 to 1 and the mover is 0.25 wide to
        // each side, so they overlap only while the mover's x is within 1.25 of the origin.
        mover = &box("mover", {-5, 0}, {0.5f, 0.5f}, moverType);
        // A box made with a null body type has no Rigidbody, hence the null check.
        for (SceneObject* o : {area, mover})
            if (auto* rb = o->getPart<Rigidbody>()) rb->setGravityScale(0);
        areaProbe = &probe(*area);
        moverProbe = &probe(*mover);
    }
    void moveTo(Vec2 p) { mover->setPosition({p.x, p.y, 0}); }

    SceneObject* area;
    SceneObject* mover;
    Probe* areaProbe;
    Probe* moverProbe;
};
}  // namespace

// Box2D makes no ordinary contact between two bodies unless one is dynamic, yet the static and
// kinematic pairs here must report the same calls as the rest.
TEST(PhysicsTriggers, EnterStayExitAcrossStepsWhateverTheBodyTypes) {
    struct Case {
        const char* name;
        const BodyType* area;
        const BodyType* mover;
        bool moverIsTrigger = false;
    };
    // In the last case both colliders are triggers, and each side must still get one call per
    // step, not one for each trigger.
    const Case cases[] = {
        {"static area, dynamic mover", nullptr, &kDynamic},
        {"static area, kinematic mover", nullptr, &kKinematic},
        {"static area, static mover", nullptr, nullptr},
        {"kinematic area, kinematic mover", &kKinematic, &kKinematic},
        {"dynamic area, static body mover", &kDynamic, &kStatic},
        {"two areas, one pair", nullptr, &kDynamic, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AreaScene scene(c.area, c.mover);
        scene.mover->getPart<Collider>()->setTrigger(c.moverIsTrigger);
        // Each row is a position, then the calls expected on the area and on the mover after one
        // step there. At x 0.5 the mover's far edge is at 0.75, inside the area's edge at 1, so it
        // stays; at x 5 its near edge is at 4.75, so it exits. The last row moves it again
        // outside, which must be silent.
        const struct {
            Vec2 at;
            Calls area;
            Calls mover;
        } path[] = {
            {{-5, 0}, {}, {}},
            {{0, 0}, {"enter:mover"}, {"enter:area"}},
            {{0.3f, 0.2f}, {"stay:mover"}, {"stay:area"}},
            {{0.5f, 0}, {"stay:mover"}, {"stay:area"}},
            {{5, 0}, {"exit:mover"}, {"exit:area"}},
            {{6, 0}, {}, {}},
        };
        for (const auto& step : path) {
            scene.moveTo(step.at);
            scene.steps(1);
            EXPECT_EQ(scene.areaProbe->take(), step.area) << "at x " << step.at.x;
            EXPECT_EQ(scene.moverProbe->take(), step.mover) << "at x " << step.at.x;
        }
    }
}

TEST(PhysicsTriggers, ExitWhenEitherSideIsSwitchedOffOrDestroyed) {
    struct Case {
        const char* name;
        std::function<void(AreaScene&)> end;
        std::function<void(AreaScene&)> restore;  // null: nothing comes back
        Calls expected{"exit:mover"};
    };
    const Case cases[] = {
        {"mover's collider disabled",
         [](AreaScene& s) { s.mover->getPart<Collider>()->setEnabled(false); },
         [](AreaScene& s) { s.mover->getPart<Collider>()->setEnabled(true); }},
        {"area disabled", [](AreaScene& s) { s.area->getPart<Collider>()->setEnabled(false); },
         [](AreaScene& s) { s.area->getPart<Collider>()->setEnabled(true); }},
        {"mover deactivated", [](AreaScene& s) { s.mover->setActive(false); },
         [](AreaScene& s) { s.mover->setActive(true); }},
        {"mover's collider removed",
         [](AreaScene& s) { s.mover->removePart(*s.mover->getPart<Collider>()); }, nullptr},
        // Destruction waits for the frame's end: the frame's own step still sees the mover.
        {"mover destroyed",
         [](AreaScene& s) { s.world.destroy(*s.mover); },
         nullptr,
         {"stay:mover", "exit:mover"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AreaScene scene(nullptr, &kDynamic);
        scene.moveTo({0, 0});
        scene.steps(2);
        // Drops the "enter" and "stay" of the two steps, so that only what the ending causes is
        // compared.
        scene.areaProbe->take();
        c.end(scene);
        scene.steps(1);
        EXPECT_EQ(scene.areaProbe->take(), c.expected);
        // The exit must come once and not repeat while the pair is apart.
        scene.steps(1);
        EXPECT_EQ(scene.areaProbe->take(), Calls{});
        // A restored pair starts over with "enter", even though the mover never left the area's
        // place.
        if (c.restore) {
            c.restore(scene);
            scene.steps(1);
            EXPECT_EQ(scene.areaProbe->take(), Calls{"enter:mover"});
        }
    }
}

TEST(PhysicsTriggers, CallsReachDisabledScriptsAndTheBodyObject) {
    PhysicsWorld scene;
    SceneObject& body = scene.object("body", {-5, 0});
    body.addPart<Rigidbody>(kKinematic);
    // The feet keep their offset from the body, so moving the body to the origin puts them from y
    // -0.75 to -0.25, a quarter of a metre into the ground, whose top is at -0.5.
    SceneObject& feet = scene.object("feet", {-5, -0.5f}, 0, &body);
    feet.addPart<BoxCollider>(Vec2{0.5f, 0.5f})->setTrigger(true);
    Probe& onBody = scene.probe(body);
    Probe& onFeet = scene.probe(feet);
    // The calls must arrive on a switched-off script too, and on the object holding the Rigidbody
    // as well as on the one holding the collider.
    onBody.setEnabled(false);
    scene.box("ground", {0, -1}, {4, 1}, nullptr);
    body.setPosition({0, 0, 0});
    scene.steps(1);
    EXPECT_EQ(onFeet.take(), Calls{"enter:ground"});
    EXPECT_EQ(onBody.take(), Calls{"enter:ground"});
}

TEST(PhysicsTriggers, SameBodyAndNonCollidingLayersAreSkipped) {
    ProjectSettings settings;
    // Each row of the matrix holds one bit per layer, so separating layers 1 and 2 clears bit 2 in
    // row 1 and bit 1 in row 2.
    settings.collides[1] &= ~(1u << 2);
    settings.collides[2] &= ~(1u << 1);
    PhysicsWorld scene(settings);
    SceneObject& body = scene.object("body", {0, 0});
    body.addPart<Rigidbody>(kKinematic);
    body.addPart<BoxCollider>(Vec2{1, 1});
    SceneObject& sensor = scene.object("sensor", {0, 0}, 0, &body);
    sensor.addPart<BoxCollider>(Vec2{3, 3})->setTrigger(true);
    Probe& sensorProbe = scene.probe(sensor);
    SceneObject& ghost = scene.box("ghost", {0, 0}, {1, 1}, nullptr, 2);
    sensor.setLayer(1);
    scene.steps(2);
    EXPECT_EQ(sensorProbe.take(), Calls{}) << "its own body and a layer it ignores";
    // Row 1 still has the bit for layer 0, so the sensor now meets the ghost, though neither has
    // moved.
    ghost.setLayer(0);
    scene.steps(1);
    EXPECT_EQ(sensorProbe.take(), Calls{"enter:ghost"});
}

// Two resting colliders cannot start or stop overlapping on their own, so their pair is kept
// from step to step; a layer change, a body made to move or a move must still be seen.
TEST(PhysicsTriggers, RestingOnesMeetAndPartWhenOneIsReLayeredMadeToMoveOrMoved) {
    ProjectSettings settings;
    settings.collides[1] &= ~(1u << 2);
    settings.collides[2] &= ~(1u << 1);
    PhysicsWorld scene(settings);
    SceneObject& area = scene.box("area", {0, 0}, {3, 3}, nullptr, 1);
    area.getPart<Collider>()->setTrigger(true);
    Probe& areaProbe = scene.probe(area);
    SceneObject& stone = scene.box("stone", {0.5f, 0}, {1, 1}, &kStatic, 2);
    scene.steps(2);
    EXPECT_EQ(areaProbe.take(), Calls{}) << "a layer the area ignores";
    stone.setLayer(0);
    scene.steps(2);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(areaProbe.take(), (Calls{"enter:stone", "stay:stone"}));
    // The stone now spans x 4.5 to 5.5, well past the area's edge at 1.5.
    stone.getPart<Rigidbody>()->setBodyType(BodyType::Kinematic);
    stone.setPosition({5, 0, 0});
    scene.steps(1);
    EXPECT_EQ(areaProbe.take(), Calls{"exit:stone"});
    // Back to resting, and inside the area again: the kept pair must be found anew, with one
    // "enter" and then one "stay".
    stone.getPart<Rigidbody>()->setBodyType(BodyType::Static);
    stone.setPosition({0, 0.5f, 0});
    scene.steps(2);
    EXPECT_EQ(areaProbe.take(), (Calls{"enter:stone", "stay:stone"}));
    // This time the area moves and the stone rests: its right edge goes to -4.5, while the stone's
    // left edge stays at -0.5.
    area.setPosition({-6, 0, 0});
    scene.steps(1);
    EXPECT_EQ(areaProbe.take(), Calls{"exit:stone"});
}

TEST(PhysicsTriggers, ACallbackMayDestroyWhatItMet) {
    AreaScene scene(nullptr, &kDynamic);
    // Destroys the mover from inside the callback. The exit still arrives in the same step, with
    // no "stay" between, and the object is gone afterwards.
    scene.areaProbe->enterAction = [&](Probe& p, Collider& other) {
        p.world().destroy(other.object());
    };
    scene.moveTo({0, 0});
    scene.steps(1);
    EXPECT_EQ(scene.areaProbe->take(), (Calls{"enter:mover", "exit:mover"}));
    EXPECT_EQ(scene.world.find("mover"), nullptr);
    scene.steps(2);
    EXPECT_EQ(scene.areaProbe->take(), Calls{});
}

TEST(PhysicsCollisions, AFallingBodyHittingTheGroundIsToldOnce) {
    PhysicsWorld scene;
    SceneObject& ground = scene.box("ground", {0, 0}, {10, 1}, nullptr);
    SceneObject& crate = scene.box("crate", {0, 3}, {1, 1}, &kDynamic);
    Probe& crateProbe = scene.probe(crate);
    Probe& groundProbe = scene.probe(ground);
    // Stops at the first call, so the collision data below is that of the impact; 100 steps bound
    // the wait.
    for (int i = 0; i < 100 && crateProbe.calls.empty(); ++i) scene.steps(1);
    ASSERT_EQ(crateProbe.calls, Calls{"hit:ground"});
    EXPECT_EQ(groundProbe.calls, Calls{"hit:crate"});

    const Collision& c = crateProbe.lastCollision;
    EXPECT_EQ(c.collider, ground.getPart<Collider>());
    EXPECT_EQ(c.ownCollider, crate.getPart<Collider>());
    EXPECT_NEAR(c.normal.x, 0.0f, 1e-4f);
    // The normal points from the other collider towards the probe's own: up for the crate, down
    // for the ground. The relative velocity is mirrored in the same way.
    EXPECT_NEAR(c.normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(c.point.y, 0.5f, 0.05f);
    EXPECT_LT(c.relativeVelocity.y, -5.0f) << "fell about 2 m: some 6 m/s";
    EXPECT_NEAR(groundProbe.lastCollision.normal.y, -1.0f, 1e-4f);
    EXPECT_NEAR(groundProbe.lastCollision.relativeVelocity.y, -c.relativeVelocity.y, 1e-4f);

    scene.steps(100);
    EXPECT_EQ(crateProbe.calls.size(), 1u) << "resting contact is not a new collision";
    // Half the ground's height plus half the crate's, 0.5 + 0.5, puts the resting centre at 1.
    EXPECT_NEAR(crate.position().y, 1.0f, 0.03f);
    crate.setLocalScale({-1, 1, 1});  // turning round covers the same ground
    scene.steps(5);
    EXPECT_EQ(crateProbe.calls.size(), 1u) << "turning round is not a new collision";
}

TEST(PhysicsCollisions, LayersTheMatrixSeparatesPassThrough) {
    ProjectSettings settings;
    settings.collides[4] &= ~(1u << 5);
    settings.collides[5] &= ~(1u << 4);
    PhysicsWorld scene(settings);
    scene.box("floor", {0, 0}, {10, 1}, nullptr, 5);
    SceneObject& ghost = scene.box("ghost", {0, 2}, {1, 1}, &kDynamic, 4);
    Probe& probe = scene.probe(ghost);
    scene.steps(50);
    EXPECT_TRUE(probe.calls.empty());
    // With its centre below -1 the ghost's top is under -0.5, the floor's underside, so it has
    // passed right through.
    EXPECT_LT(ghost.position().y, -1.0f);
}

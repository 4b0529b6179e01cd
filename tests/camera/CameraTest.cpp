/*
 * Exercises a follow rig that trails a target with damping, dead zone, offset and level bounds,
 * and a camera that converts between screen and world and is looked up as the main one. The follow
 * tests share a fixture that owns the world, moves the target first and then runs the frame, so
 * the rig answers to the position of that same frame. The main camera tests build their own world
 * and run no frames.
 */
#include <gtest/gtest.h>

#include "platform/World.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/camera/CameraModule.hpp"
#include "platform/camera/FollowCamera.hpp"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

class FollowRig : public ::testing::Test {
  protected:
    void SetUp() override {
        world.addModule(std::make_unique<CameraModule>());
        rig = world.createObject("rig").addPart<FollowCamera>();
        target = &world.createObject("target");
        rig->target = target;
    }
    // Moves the target at `speed` units a second (before the camera's late stage, as scripts do).
    void run(int frames, Vec2 speed) {
        for (int i = 0; i < frames; ++i) {
            // With zero speed the target is not touched at all. That lets a test keep running
            // frames after the target was destroyed, when this plain pointer no longer leads to a
            // live object.
            if (speed.x != 0.0f || speed.y != 0.0f)
                target->setPosition(target->position() +
                                    Vec3(speed * (kFrame * world.timeScale())));
            world.runFrame(kFrame);
        }
    }
    World world;
    FollowCamera* rig = nullptr;
    SceneObject* target = nullptr;
};
}  // namespace

TEST_F(FollowRig, WithXDampingItTrailsAMovingTargetByAboutThatLong) {
    rig->damping = {0.3f, 0.0f};
    constexpr float kSpeed = 4.0f;
    run(240, {kSpeed, 1.0f});  // 4 s: long past the lag's settling
    // At a steady speed the distance behind divided by the speed is the delay in seconds: 1.2
    // units at 4 units a second is 0.3 s.
    const float lagSeconds = (target->position().x - rig->object().position().x) / kSpeed;
    EXPECT_NEAR(lagSeconds, 0.3f, 0.03f);
    EXPECT_FLOAT_EQ(rig->object().position().y, target->position().y);  // y undamped
}

TEST_F(FollowRig, DampingChangedWhileRunningTakesEffect) {
    rig->damping = {0.0f, 0.0f};
    run(30, {4.0f, 0.0f});
    EXPECT_FLOAT_EQ(rig->object().position().x, target->position().x);
    rig->damping.x = 0.3f;
    run(240, {4.0f, 0.0f});
    // A lag of 0.3 s at 4 units a second is about 1.2 units, so 1.0 is passed clearly, while the
    // undamped rig had no gap.
    EXPECT_GT(target->position().x - rig->object().position().x, 1.0f);
}

TEST_F(FollowRig, KeepsTheTargetInsideTheDeadZoneAtItsOffset) {
    // The zone's 2 units are its full width, 1 to each side of the rig. A target at 0.9 is
    // therefore inside, and one at 5 pulls the rig to 5 - 1 = 4.
    rig->deadZone = {2.0f, 0.0f};
    rig->offset = {0.0f, 1.5f};
    target->setPosition({0.9f, 0.0f, 0.0f});
    run(1, {0, 0});
    EXPECT_FLOAT_EQ(rig->object().position().x, 0.0f);  // inside the zone: the rig stays
    EXPECT_FLOAT_EQ(rig->object().position().y, 1.5f);
    target->setPosition({5.0f, 0.0f, 0.0f});
    run(1, {0, 0});
    EXPECT_FLOAT_EQ(rig->object().position().x, 4.0f);  // the target at the zone's edge
}

TEST_F(FollowRig, AGoneTargetOrAPausedGameLeavesTheRigWhereItIs) {
    target->setPosition({3.0f, 0.0f, 0.0f});
    world.setTimeScale(0.0f);
    run(5, {0, 0});
    EXPECT_FLOAT_EQ(rig->object().position().x, 0.0f);
    world.setTimeScale(1.0f);
    world.destroy(
        *target);  // it goes at the end of this frame, after the rig followed it once more
    run(1, {0, 0});
    // The test never clears the rig's target; the reference empties itself when the object goes,
    // and the rig then keeps its last place at x 3.
    ASSERT_EQ(rig->target.get(), nullptr);
    run(5, {0, 0});
    EXPECT_FLOAT_EQ(rig->object().position().x, 3.0f);
}

// A level 40 units wide (x 0 to 40) seen through a camera 5 units tall each way.
struct BoundsCase {
    const char* what;
    float viewWidth, viewHeight;  // the view in window pixels: its shape sets the width seen
    float targetX;
    float expectedRigX;
};

class FollowRigBounds : public FollowRig, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(FollowRigBounds, KeepsTheViewInsideTheLevelWhateverTheScreensShape) {
    const BoundsCase c = GetParam();
    Camera* cam = rig->object().addPart<Camera>();
    cam->orthographicSize = 5.0f;
    cam->viewport = {0.0f, 0.0f, c.viewWidth, c.viewHeight};
    rig->bounds = {0.0f, 40.0f};
    target->setPosition({c.targetX, 0.0f, 0.0f});
    run(1, {0.0f, 0.0f});
    EXPECT_NEAR(rig->object().position().x, c.expectedRigX, 1e-4f) << c.what;
}

// Half the width seen is 5 times the view's aspect. At 1920 x 1080 that is 8.89, so a target at 2
// leaves the rig at 8.89. At 2520 x 1080 it is 11.67, so a target at 39 stops the rig at 40 -
// 11.67 = 28.33. At 9000 x 1080 the view spans 83.33 units, more than the level's 40, and the rig
// rests in the middle at 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, FollowRigBounds,
    ::testing::Values(BoundsCase{"16:9 at the west end", 1920, 1080, 2.0f, 5.0f * 16 / 9},
                      BoundsCase{"21:9 at the west end", 2520, 1080, 2.0f, 5.0f * 21 / 9},
                      BoundsCase{"21:9 at the east end", 2520, 1080, 39.0f, 40.0f - 5.0f * 21 / 9},
                      BoundsCase{"in the middle it follows", 2520, 1080, 20.0f, 20.0f},
                      BoundsCase{"a view wider than the level centres it", 9000, 1080, 3.0f, 20.0f}));

TEST_F(FollowRig, WithoutBoundsOrWithoutACameraTheRigGoesWhereverTheTargetGoes) {
    target->setPosition({-50.0f, 0.0f, 0.0f});
    run(1, {0.0f, 0.0f});
    EXPECT_FLOAT_EQ(rig->object().position().x, -50.0f) << "no bounds";
    // If these bounds took effect without a camera, they would pull the rig from -50 into the
    // range 0 to 40.
    rig->bounds = {0.0f, 40.0f};
    run(1, {0.0f, 0.0f});
    EXPECT_FLOAT_EQ(rig->object().position().x, -50.0f) << "bounds but no camera to size them by";
}

TEST(MainCamera, RoundTripsScreenToWorldToScreen) {
    World world;
    SceneObject& o = world.createObject("Main Camera");
    o.setPosition({12.5f, -3.0f, 0.0f});
    Camera* cam = o.addPart<Camera>();
    cam->orthographicSize = 5.4f;
    cam->viewport = {80.0f, 0.0f, 1120.0f, 630.0f};  // a letterboxed 1280 x 630 window
    // The last point lies outside the viewport, left of 80 and below 630, so the conversion must
    // carry on past the edges instead of clamping.
    for (const Vec3 screen :
         {Vec3{80, 0, 0}, Vec3{640, 315, 0}, Vec3{1199, 629, 0}, Vec3{3, 700, 0}}) {
        const Vec3 back = cam->worldToScreen(cam->screenToWorld(screen));
        EXPECT_NEAR(back.x, screen.x, 1e-3);
        EXPECT_NEAR(back.y, screen.y, 1e-3);
    }
    // The viewport's middle is (80 + 1120 / 2, 630 / 2) = (640, 315), which must land on the
    // camera's own position.
    const Vec3 centre = cam->screenToWorld({640, 315, 0});
    EXPECT_NEAR(centre.x, 12.5f, 1e-4);
    EXPECT_NEAR(centre.y, -3.0f, 1e-4);
    const Vec3 topLeft = cam->screenToWorld({80, 0, 0});
    EXPECT_NEAR(topLeft.y, -3.0f + 5.4f, 1e-4);  // screen y grows downwards
    // 1120 x 630 is 16:9, so the half width is 5.4 x 16 / 9 = 9.6 and the left edge lies at 12.5 -
    // 9.6 = 2.9.
    EXPECT_NEAR(topLeft.x, 12.5f - 5.4f * 16.0f / 9.0f, 1e-3);
}

TEST(MainCamera, IsTheTaggedOneElseTheFirst) {
    World world;
    EXPECT_EQ(Camera::main(world), nullptr);
    Camera* first = world.createObject("a").addPart<Camera>();
    EXPECT_EQ(Camera::main(world), first);
    SceneObject& tagged = world.createObject("b");
    tagged.setTag("MainCamera");
    Camera* main = tagged.addPart<Camera>();
    // The tag outranks the order of creation: the untagged camera came first but is only the
    // fallback.
    EXPECT_EQ(Camera::main(world), main);
}

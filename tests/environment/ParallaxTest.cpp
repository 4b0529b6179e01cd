/*
 * Checks two scripts that place an object from a camera each frame: a backdrop layer that shifts
 * by a share of the camera's x, and a cursor object that sits where the pointer falls in the
 * camera's view. Tests build a scene, move the camera or inject pointer input, run a frame and
 * then read the position, since the scripts act during frames. Both scripts are also run without a
 * camera, where the object must stay put.
 */
#include <gtest/gtest.h>

#include "environment/FollowCursor.hpp"
#include "environment/Parallax.hpp"
#include "tests/environment/EnvironmentScene.hpp"

using environment_scene::Scene;
using environment_scene::setField;

namespace {
// The layer is placed at (3, 2, 4); only its x may ever change.
constexpr Vec3 kPlaced{3.0f, 2.0f, 4.0f};

// Expected x is the layer's placed x plus the camera's x times the effect. For "half" that is 3 +
// 0 * 0.5 = 3 at first and 3 + 10 * 0.5 = 8 later. The camera's absolute x counts, not its travel:
// in "cameraStartsAt20" the layer already jumps to 3 + 20 * 0.5 = 13 on the first frame.
struct ParallaxCase {
    const char* name;
    float effect;
    float cameraStartX;
    float cameraLaterX;
    float layerFirstX;  // after the first frame
    float layerLaterX;  // after the camera moved
};

class ParallaxLayer : public ::testing::TestWithParam<ParallaxCase> {};

TEST_P(ParallaxLayer, FollowsItsShareOfTheCameraX) {
    const ParallaxCase& c = GetParam();
    Scene scene([&](Scene& s) {
        s.add("Camera", {c.cameraStartX, 1.0f});
        SceneObject& layer = s.add("Hills", {0.0f, 0.0f});
        // Placed again with a full vector, because the position given to add has no depth and the
        // test must see z kept.
        layer.setLocalPosition(kPlaced);
        auto* parallax = layer.addScript<Parallax>();
        setField(*parallax, "cam", "Camera");
        setField(*parallax, "parallaxEffect", c.effect);
    });
    SceneObject* layer = scene.world.find("Hills");
    scene.frames();
    EXPECT_FLOAT_EQ(layer->position().x, c.layerFirstX);
    // The camera's y changes from 1 to 7 as well, which shows that height is not followed.
    scene.world.find("Camera")->setPosition({c.cameraLaterX, 7.0f, 0.0f});
    scene.frames();
    EXPECT_FLOAT_EQ(layer->position().x, c.layerLaterX);
    EXPECT_FLOAT_EQ(layer->position().y, kPlaced.y);
    EXPECT_FLOAT_EQ(layer->position().z, kPlaced.z);
}

INSTANTIATE_TEST_SUITE_P(
    Effects, ParallaxLayer,
    ::testing::Values(ParallaxCase{"half", 0.5f, 0.0f, 10.0f, 3.0f, 8.0f},
                      ParallaxCase{"none", 0.0f, 0.0f, 10.0f, 3.0f, 3.0f},
                      ParallaxCase{"whole", 1.0f, 0.0f, 10.0f, 3.0f, 13.0f},
                      ParallaxCase{"cameraStartsAt20", 0.5f, 20.0f, 20.0f, 13.0f, 13.0f},
                      ParallaxCase{"cameraMovesLeft", 0.4f, 0.0f, -10.0f, 3.0f, -1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// The script is added disabled, so its first frame comes after the layer has been moved to -6. The
// result is -6 + 10 * 0.5 = -1; a start taken at creation would give 3 + 5 = 8.
TEST(Parallax, StartPositionIsTakenOnTheFirstFrameNotAtCreation) {
    Scene scene([](Scene& s) {
        s.add("Camera", {0.0f, 0.0f});
        auto* parallax = s.add("Hills", {3.0f, 0.0f}).addScript<Parallax>(/*enabled=*/false);
        setField(*parallax, "cam", "Camera");
        setField(*parallax, "parallaxEffect", 0.5f);
    });
    SceneObject* layer = scene.world.find("Hills");
    layer->setPosition({-6.0f, 0.0f, 0.0f});  // moved by the level before it wakes
    scene.world.find("Camera")->setPosition({10.0f, 0.0f, 0.0f});
    layer->getScript<Parallax>()->setEnabled(true);
    scene.frames();
    EXPECT_FLOAT_EQ(layer->position().x, -6.0f + 5.0f);
}

TEST(Parallax, WithoutACameraTheLayerStaysPut) {
    Scene scene([](Scene& s) {
        auto* parallax = s.add("Hills", {3.0f, 2.0f}).addScript<Parallax>();
        setField(*parallax, "parallaxEffect", 0.5f);
    });
    scene.frames(2);
    EXPECT_FLOAT_EQ(scene.world.find("Hills")->position().x, 3.0f);
}

// The layer first moves to 0 + 4 * 0.5 = 2 and must still be there three frames after the camera
// goes. A lost camera read as x 0 would pull it back to 0.
TEST(Parallax, ACameraDestroyedMidSceneFreezesTheLayerWhereItWas) {
    Scene scene([](Scene& s) {
        s.add("Camera", {4.0f, 0.0f});
        auto* parallax = s.add("Hills", {0.0f, 0.0f}).addScript<Parallax>();
        setField(*parallax, "cam", "Camera");
        setField(*parallax, "parallaxEffect", 0.5f);
    });
    scene.frames();
    scene.world.destroy(*scene.world.find("Camera"));
    scene.frames(3);
    EXPECT_FLOAT_EQ(scene.world.find("Hills")->position().x, 2.0f);
}

// ---- FollowCursor -----------------------------------------------------------------------------

struct CursorScene {
    std::unique_ptr<Scene> scene;
    Camera* camera = nullptr;
    SceneObject* cursor = nullptr;
};

// Without the camera, the camera pointer stays null and no object carries the MainCamera tag, so
// such callers must not touch it. The cursor starts at depth 3 to make a write to z visible.
CursorScene cursorScene(bool withCamera = true) {
    CursorScene c;
    c.scene = std::make_unique<Scene>([&](Scene& s) {
        if (withCamera) {
            SceneObject& eye = s.add("Main Camera", {4.0f, 2.0f});
            eye.setTag("MainCamera");
            c.camera = eye.addPart<Camera>();
        }
        c.cursor = &s.add("Paw", {0.0f, 0.0f});
        c.cursor->setLocalPosition({-1.0f, -1.0f, 3.0f});
        c.cursor->addScript<FollowCursor>();
    });
    return c;
}

TEST(FollowCursor, SitsUnderThePointerAtDepthZero) {
    CursorScene c = cursorScene();
    // The centre of the canvas maps to the centre of the view, which is the camera's own position,
    // (4, 2).
    c.scene->input->inject(InputEvent::mouseMove({960.0f, 540.0f}));  // the canvas centre
    c.scene->frames();
    EXPECT_FLOAT_EQ(c.cursor->position().x, 4.0f);
    EXPECT_FLOAT_EQ(c.cursor->position().y, 2.0f);
    EXPECT_FLOAT_EQ(c.cursor->position().z, 0.0f);

    c.scene->input->inject(InputEvent::mouseMove({0.0f, 0.0f}));  // bottom left of the view
    c.scene->frames();
    // Pointer coordinates start at the bottom left, so (0, 0) lies half a view left of and below
    // the camera. Reading the extents from the camera keeps the test free of a fixed view size.
    const Vec2 half = c.camera->halfExtents();
    EXPECT_NEAR(c.cursor->position().x, 4.0f - half.x, 1e-4f);
    EXPECT_NEAR(c.cursor->position().y, 2.0f - half.y, 1e-4f);
}

TEST(FollowCursor, FollowsTheCameraAsItMoves) {
    CursorScene c = cursorScene();
    c.scene->input->inject(InputEvent::mouseMove({960.0f, 540.0f}));
    c.scene->frames();
    // No new pointer event follows. The second frame must work out the world position again from
    // the old pointer and the new camera place.
    c.scene->world.find("Main Camera")->setPosition({-8.0f, 0.5f, 0.0f});
    c.scene->frames();
    EXPECT_FLOAT_EQ(c.cursor->position().x, -8.0f);
    EXPECT_FLOAT_EQ(c.cursor->position().y, 0.5f);
}

TEST(FollowCursor, WithoutACameraItStaysWhereItWas) {
    CursorScene c = cursorScene(/*withCamera=*/false);
    c.scene->input->inject(InputEvent::mouseMove({960.0f, 540.0f}));
    c.scene->frames(2);
    // The old depth of 3 is checked too: without a camera not even z is written.
    EXPECT_FLOAT_EQ(c.cursor->position().x, -1.0f);
    EXPECT_FLOAT_EQ(c.cursor->position().z, 3.0f);
}
}  // namespace

// The looser horizontal follow of the camera rig when a scene starts.

#include <gtest/gtest.h>

#include "level/ChangeCamSettings.hpp"
#include "tests/gates/GateRig.hpp"

namespace {
using gate_rig::Scene;
using gate_rig::setField;

// The Rig tests put a FollowCamera and the script on one object, step the world and read the
// follow settings back. The authored values differ from one another and from 0.3, so a write to
// the wrong axis or field shows up. The last test runs the script with no camera at all.
constexpr float kLooseDamping = 0.3f;  // seconds along x

struct Rig {
    explicit Rig(bool scriptEnabled = true)
        : scene([&](Scene& s) {
              SceneObject& camera = s.world.createObject("Camera Rig");
              follow = camera.addPart<FollowCamera>();
              follow->target = s.player;
              follow->damping = {0.0f, 0.7f};
              follow->deadZone = {1.0f, 2.0f};
              follow->offset = {0.5f, 1.5f};
              settings = camera.addScript<ChangeCamSettings>(scriptEnabled);
              setField(*settings, "cameraRig", {{"object", "Camera Rig"}});
          }) {}

    // The lambda fills these pointers while `scene` is being constructed, so they must stay
    // declared above it. Below it, their nullptr initialisers would run afterwards and wipe them.
    FollowCamera* follow = nullptr;
    ChangeCamSettings* settings = nullptr;
    Scene scene;
};

TEST(ChangeCamSettings, FirstFrameLoosensOnlyTheHorizontalDamping) {
    Rig rig;
    rig.scene.frames();
    EXPECT_FLOAT_EQ(rig.follow->damping.x, kLooseDamping);
    EXPECT_FLOAT_EQ(rig.follow->damping.y, 0.7f);
    EXPECT_EQ(rig.follow->deadZone, Vec2(1.0f, 2.0f));
    EXPECT_EQ(rig.follow->offset, Vec2(0.5f, 1.5f));
}

TEST(ChangeCamSettings, WaitsForItsFirstFrameAndLeavesLaterChangesAlone) {
    Rig rig(false);
    rig.scene.frames(3);
    EXPECT_FLOAT_EQ(rig.follow->damping.x, 0.0f);
    rig.settings->setEnabled(true);
    rig.scene.frames();
    ASSERT_FLOAT_EQ(rig.follow->damping.x, kLooseDamping);
    // Three more frames keep 1.0, so the script writes the damping once and does not reapply it
    // each frame.
    rig.follow->damping.x = 1.0f;  // a cutscene retunes the rig later
    rig.scene.frames(3);
    EXPECT_FLOAT_EQ(rig.follow->damping.x, 1.0f);
}

// The player moves 0.1 units a frame for 2 s, several damping times, so the lag has settled. At 6
// units per second, 0.3 s of damping is about 1.8 units behind; the tolerance is 0.3 units either
// way.
TEST(ChangeCamSettings, CameraNowTrailsARunningPlayerByAboutItsDamping) {
    constexpr float kRunSpeed = 6.0f;  // world units per second
    Rig rig;
    rig.scene.frames();
    for (int i = 0; i < 120; ++i) {
        const Vec3 at = rig.scene.player->position();
        rig.scene.player->setPosition({at.x + kRunSpeed / 60.0f, at.y, 0.0f});
        rig.scene.frames();
    }
    // The dead zone's half width and the offset cancel along x here, leaving the damping's lag.
    const float lag = rig.scene.player->position().x - rig.follow->object().position().x;
    EXPECT_NEAR(lag / kRunSpeed, kLooseDamping, 0.05f);
}

TEST(ChangeCamSettings, LevelWithoutARigKeepsRunning) {
    ChangeCamSettings* settings = nullptr;
    Scene scene([&](Scene& s) {
        settings = s.world.createObject("Settings").addScript<ChangeCamSettings>();
    });
    // Capture starts after the scene is built, so the check covers the three frames run with
    // `cameraRig` unset.
    devlog::Capture log;
    scene.frames(3);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(settings->isActiveAndEnabled());
}
}  // namespace

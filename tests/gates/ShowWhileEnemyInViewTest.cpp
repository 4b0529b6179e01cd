// An enemy's bar shows while the enemy lives and is on the screen, stays a moment after it runs
// off, and goes for good when it dies, in view or not.

#include <gtest/gtest.h>

#include "enemies/ShowWhileEnemyInView.hpp"
#include "platform/camera/Camera.hpp"
#include "tests/gates/GateRig.hpp"

namespace {
using gate_rig::Scene;
using gate_rig::scriptRef;
using gate_rig::setField;

constexpr float kLinger = 1.0f;
// Beyond the camera's view (5 units up and down, about 8.9 across) and its margin.
constexpr float kFarAway = 40.0f;

/// A camera at the origin, an enemy of three hit points `startX` along, and its bar.
struct Fight {
    explicit Fight(float startX)
        : scene([&](Scene& s) {
              s.world.createObject("Main Camera").addPart<Camera>()->orthographicSize = 5.0f;
              enemy = s.addEnemy("Hunter", startX);
              setField(*enemy, "initialHealth", 3);
              SceneObject& bars = s.world.createObject("Bars");
              bar = &s.world.createObject("Bar", &bars);
              auto* rule = bars.addScript<ShowWhileEnemyInView>();
              setField(*rule, "shown", "Bar");
              setField(*rule, "enemies",
                       nlohmann::json::array({scriptRef("Hunter", "EnemyHealth")}));
              setField(*rule, "lingerTime", kLinger);
          }) {}

    void moveEnemyTo(float x) { enemy->object().setLocalPosition({x, 0.0f}); }
    [[nodiscard]] bool shown() const { return bar->activeInScene(); }

    EnemyHealth* enemy = nullptr;
    SceneObject* bar = nullptr;
    Scene scene;
};
}  // namespace

TEST(ShowWhileEnemyInView, ShowsWhileTheEnemyIsInViewAndAMomentAfterItLeaves) {
    Fight f(3.0f);
    f.scene.frames(2);
    EXPECT_TRUE(f.shown()) << "in view";
    f.moveEnemyTo(kFarAway);
    f.scene.seconds(kLinger / 2);
    EXPECT_TRUE(f.shown()) << "just out of view";
    f.scene.seconds(kLinger);
    EXPECT_FALSE(f.shown()) << "out of view a while";
    f.moveEnemyTo(-3.0f);
    f.scene.frames();
    EXPECT_TRUE(f.shown()) << "back in view";
}

TEST(ShowWhileEnemyInView, StaysHiddenUntilTheEnemyFirstComesIntoView) {
    Fight f(kFarAway);
    f.scene.seconds(2.0f);
    EXPECT_FALSE(f.shown());
}

TEST(ShowWhileEnemyInView, GoesAtOnceWhenTheEnemyDiesInViewAndAfterItsBodyIsRemoved) {
    Fight f(3.0f);
    f.scene.frames(2);
    ASSERT_TRUE(f.shown());
    for (int bite = 0; bite < 3; ++bite) f.enemy->ReceiveDamage();
    f.scene.frames();
    EXPECT_FALSE(f.shown()) << "dead, lying in view";
    f.scene.seconds(gate_rig::kRemovalSeconds + 0.5f);
    ASSERT_FALSE(f.scene.exists("Hunter"));
    EXPECT_FALSE(f.shown()) << "removed";
}

TEST(ShowWhileEnemyInView, AWoundedEnemyStillShowsItsBar) {
    Fight f(3.0f);
    f.scene.frames(2);
    f.enemy->ReceiveDamage();
    f.scene.frames();
    EXPECT_TRUE(f.shown());
}

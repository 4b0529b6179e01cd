#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "environment/DustCloud.hpp"
#include "platform/animation/AnimatorController.hpp"
#include "tests/environment/EnvironmentScene.hpp"

using environment_scene::Scene;

namespace {
/// Sits after the DustCloud on the cloud's object and notes, at each trigger call it shares
/// with the cloud, what "Inside" reads right after the cloud handled it.
class InsideProbe : public Script {
  public:
    static constexpr std::string_view kindName = "EnvironmentInsideProbe";
    std::vector<std::string> seen;
    void onTriggerStay(Collider&) override { note("stay"); }
    void onTriggerExit(Collider&) override { note("exit"); }

  private:
    void note(const std::string& moment) {
        const bool inside = object().getPart<Animator>()->getBool("Inside");
        seen.push_back(moment + (inside ? ":in" : ":out"));
    }
};

std::shared_ptr<const AnimatorController> cloudController() {
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters.push_back({"Inside", ParamType::Bool, 0.0f});
    AnimState still;
    still.name = "Settled";
    controller->states.push_back(still);
    return controller;
}

// A 2 x 2 cloud at x = 5; the player's colliders sit 0.5 either side of it (box left, circle
// right), so they cross the cloud's edge one after the other.
struct Cloud {
    std::unique_ptr<Scene> scene;
    Animator* anim = nullptr;
    InsideProbe* probe = nullptr;
};

Cloud cloud() {
    Cloud c;
    c.scene = std::make_unique<Scene>([&](Scene& s) {
        SceneObject& dust = s.add("Dust", {5.0f, 0.0f});
        auto* area = dust.addPart<BoxCollider>();
        area->setSize({2.0f, 2.0f});
        area->setTrigger(true);
        c.anim = dust.addPart<Animator>();
        c.anim->setController(cloudController());
        dust.addScript<DustCloud>();
        c.probe = dust.addScript<InsideProbe>();
    });
    return c;
}

TEST(DustCloud, InsideWhileThePlayerStandsInItAndOutWhenItLeaves) {
    Cloud c = cloud();
    c.scene->frames(3);
    EXPECT_FALSE(c.anim->getBool("Inside"));
    c.scene->player->setPosition({5.0f, 0.0f, 0.0f});
    c.scene->frames(3);
    EXPECT_TRUE(c.anim->getBool("Inside"));
    c.scene->player->setPosition({-5.0f, 0.0f, 0.0f});
    c.scene->frames(3);
    EXPECT_FALSE(c.anim->getBool("Inside"));
}

TEST(DustCloud, OtherCollidersNeitherStirNorSettleIt) {
    Cloud c = cloud();
    SceneObject* rock = nullptr;
    {
        World::Construction batch(c.scene->world);
        rock = &c.scene->add("Rock", {-5.0f, 0.0f});
        rock->addPart<Rigidbody>(BodyType::Kinematic);
        rock->addPart<BoxCollider>()->setSize({0.5f, 0.5f});
    }
    rock->setPosition({5.0f, 0.0f, 0.0f});
    c.scene->frames(3);
    EXPECT_FALSE(c.anim->getBool("Inside"));
    c.scene->player->setPosition({5.0f, 0.0f, 0.0f});
    c.scene->frames(3);
    ASSERT_TRUE(c.anim->getBool("Inside"));
    rock->setPosition({-5.0f, 0.0f, 0.0f});
    c.scene->frames(3);
    EXPECT_TRUE(c.anim->getBool("Inside"));
}

TEST(DustCloud, FirstOfTwoCollidersLeavingSettlesItUntilTheOtherOneStaysAgain) {
    Cloud c = cloud();
    c.scene->player->setPosition({5.0f, 0.0f, 0.0f});
    c.scene->frames(3);
    ASSERT_TRUE(c.anim->getBool("Inside"));
    // The circle (right) crosses the cloud's right edge at x = 6; the box (left) stays in.
    c.scene->player->setPosition({6.0f, 0.0f, 0.0f});
    c.probe->seen.clear();
    c.scene->physicsStep();
    ASSERT_FALSE(c.probe->seen.empty());
    EXPECT_EQ(c.probe->seen.front(), "exit:out");
    EXPECT_EQ(c.probe->seen.back(), "stay:in");
    c.scene->physicsStep();
    EXPECT_TRUE(c.anim->getBool("Inside"));
}

TEST(DustCloud, DisabledItStillReacts) {
    Cloud c = cloud();
    c.scene->world.find("Dust")->getScript<DustCloud>()->setEnabled(false);
    c.scene->player->setPosition({5.0f, 0.0f, 0.0f});
    c.scene->frames(3);
    EXPECT_TRUE(c.anim->getBool("Inside"));
}

}  // namespace

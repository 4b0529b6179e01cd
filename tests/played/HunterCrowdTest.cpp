// A long level of the shipped hunters, 3 m apart, in one file: twice as many colliders as a
// level could once hold, and every hunter walks its patrol.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/level/LevelFile.hpp"
#include "tests/support/TemplateStage.hpp"

namespace {
constexpr int kHunters = 1000;
constexpr float kApart = 3.0f;
// Far behind the first hunter's back and out of every hunter's sight.
constexpr Vec2 kAnimalAt{-30.0f, 0.0f};

std::string crowdFile() {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < kHunters; ++i)
        text += std::string(i == 0 ? "" : ",") + R"({"template": "Hunter", "position": [)" +
                std::to_string(kApart * static_cast<float>(i)) + ", 0]}";
    return text + "]}";
}
}  // namespace

TEST(HunterCrowd, AThousandShippedHuntersInOneFileLoadAndWalkTheirPatrols) {
    support::TemplateStage stage(kAnimalAt);
    FaultList faults;
    auto file = LevelFile::parse(crowdFile(), "crowd.json", faults);
    ASSERT_NE(file, nullptr);
    const LevelContext context{&stage.project, stage.templates.get(), {}};
    const auto roots = buildLevel(*stage.world, *file, context, LevelShape::Scene,
                                  FaultPolicy::RefuseFaulty, faults);
    ASSERT_TRUE(faults.empty()) << faults.front();
    ASSERT_EQ(roots.size(), static_cast<std::size_t>(kHunters));
    std::vector<SceneObject*> hunters;
    for (SceneObject* r : roots) hunters.push_back(r->findChild("Hunter"));
    std::vector<float> startX;
    for (SceneObject* h : hunters) startX.push_back(h->position().x);
    // The wait at the start, then a few steps of the walk.
    for (int frame = 0; frame < 150; ++frame) stage.world->runFrame(1.0f / 60.0f);
    int walking = 0;
    for (std::size_t i = 0; i < hunters.size(); ++i)
        if (std::fabs(hunters[i]->position().x - startX[i]) > 0.5f) ++walking;
    EXPECT_EQ(walking, kHunters);
}

// The bound on colliders per file lets a long level have every collider the bound allows: the
// file one past it is refused (LoadFaultsTest), the file exactly at it is built whole.
#include <numeric>

#include "platform/physics/Collider.hpp"
#include "tests/level/LevelFixture.hpp"

namespace {
constexpr int kCollidersPerObject = 8;

// Objects 3 m apart along the ground, each with up to eight small boxes side by side.
std::string fileWithColliders(int colliders) {
    std::string text = R"({"objects": [)";
    for (int placed = 0, object = 0; placed < colliders; ++object) {
        text += object == 0 ? "" : ",";
        text += R"({"position": [)" + std::to_string(3 * object) + R"(, 0], "colliders": [)";
        for (int c = 0; c < kCollidersPerObject && placed < colliders; ++c, ++placed)
            text += std::string(c == 0 ? "" : ",") +
                    R"({"shape": "box", "size": [0.3, 0.3], "offset": [)" +
                    std::to_string(0.35 * c) + ", 0]}";
        text += "]}";
    }
    return text + "]}";
}

TEST_F(LevelTest, AFileWithAsManyCollidersAsTheBoundIsBuiltWhole) {
    FaultList faults;
    auto file = LevelFile::parse(fileWithColliders(kMaxLevelColliders), "long.json", faults);
    ASSERT_NE(file, nullptr);
    const auto roots = buildLevel(world, *file, content->context(), LevelShape::Scene,
                                  FaultPolicy::RefuseFaulty, faults);
    EXPECT_TRUE(faults.empty()) << faults.front();
    const int built = std::accumulate(roots.begin(), roots.end(), 0, [](int sum, SceneObject* o) {
        std::vector<Collider*> colliders;
        o->getParts(colliders);
        return sum + static_cast<int>(colliders.size());
    });
    EXPECT_EQ(built, kMaxLevelColliders);
}
}  // namespace

// The hunter variants, as shipped templates, bitten by the shipped animal's real bite: the
// bite knows a hunter by its switched-off movement script, and takes a hit point off it.
#include <gtest/gtest.h>

#include "enemies/EnemyHealth.hpp"
#include "player/Attack.hpp"
#include "tests/support/ShippedLevel.hpp"

namespace {
constexpr float kReleased = 3.0f;
// Far from the wolf on flat ground of Level 5, whose top is at y = 0.
constexpr float kHunterX = 4.0f;
// From the back's middle to where the animal stands to bite it, facing it.
constexpr float kBiteGap = 0.7f;

SceneObject* hunterIn(SceneObject& root) {
    if (root.getScript<EnemyHealth>() != nullptr) return &root;
    for (SceneObject* child : root.children())
        if (SceneObject* found = hunterIn(*child)) return found;
    return nullptr;
}

void holdStill(SceneObject& hunter) {
    // Its brain would turn it about while it looks for the animal: only its body is bitten.
    for (const auto& s : hunter.scripts())
        if (s->kind().name != "EnemyHealth" && s->kind().name != "EnemyMovement")
            s->setEnabled(false);
}
}  // namespace

TEST(VariantBite, EachVariantTemplateLosesAHitPointToTheRealBite) {
    for (const char* name :
         {"HunterCrouch", "HunterWithCub", "BushHidingHunter", "ActivateHunterWithCub"}) {
        SCOPED_TRACE(name);
        support::ShippedLevel level("Level 5");
        level.seconds(kReleased);
        SceneObject& root = level.placeTemplate(name, {kHunterX, 0.0f, 0.0f});
        SceneObject* hunter = hunterIn(root);
        ASSERT_NE(hunter, nullptr);
        hunter->setActive(true);  // the bush keeps its hunter inactive until the approach
        level.frames(2);
        holdStill(*hunter);
        auto* health = hunter->getScript<EnemyHealth>();
        const int before = health->getCurrentHealth();
        ASSERT_GT(before, 1);
        // Stand on the back's side, facing the back.
        const float backX = health->EnemyBack.get()->position().x;
        const float side = backX > hunter->position().x ? 1.0f : -1.0f;
        SceneObject& player = level.object("Player");
        player.setPosition({backX + side * kBiteGap, 0.05f, 0.0f});
        player.setLocalScale({-side * 0.9f, 0.9f, 1.0f});
        level.frames(10);
        level.script<Attack>("Player").SetBite(true);
        level.frames(3);
        EXPECT_EQ(health->getCurrentHealth(), before - 1);
    }
}

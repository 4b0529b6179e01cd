// Rays that start inside what they look for, in the shipped levels: the bite facing left from
// inside a hunter's back, the wolf's sight from inside an animal standing at its snout, a
// stealth hunter's sight from inside an animal standing over it. Each ray hits at distance 0,
// as a circle cast does; a ray that passed out of the collider unseen would miss all three.
#include <gtest/gtest.h>

#include <cmath>

#include "bosses/WolfMovement.hpp"
#include "enemies/EnemyHealth.hpp"
#include "enemies/EnemyMovement.hpp"
#include "enemies/HunterController.hpp"
#include "platform/Engine.hpp"
#include "player/Attack.hpp"
#include "player/PlayerHealth.hpp"
#include "tests/support/ShippedLevel.hpp"

namespace {
// Seconds until the animal is up and free to move in each level.
constexpr float kReleasedLevel1 = 3.0f;
constexpr float kReleasedLevel5 = 3.0f;
// Just above the ground the object stands on; the animal settles from there.
constexpr float kAboveGround = 0.05f;
// Closer than this to the wolf, the animal stands where the wolf stops to bite it.
constexpr float kWolfStopDistance = 1.35f;

/// A collider of `holder` holds `point`: a ray from there starts inside `holder`.
bool holds(const SceneObject& holder, Vec2 point) {
    constexpr float kPointRadius = 0.001f;
    for (Collider* c : holder.world().module<Physics>()->overlapCircleAll(
             point, kPointRadius, LayerMask::of(holder.layer())))
        if (&c->object() == &holder) return true;
    return false;
}

/// Holds a patrolling hunter where it stands, facing left, its back to the right: only its
/// hit points stay in play.
void holdStillFacingLeft(SceneObject& hunter) {
    for (const auto& s : hunter.scripts())
        if (s->kind().name != EnemyHealth::kindName) s->setEnabled(false);
    const Vec3 scale = hunter.localScale();
    hunter.setLocalScale({std::fabs(scale.x), scale.y, scale.z});
}
}  // namespace

TEST(RayFromInside, TheBiteFacingLeftLandsOnAHuntersBackTheAnimalStandsIn) {
    const std::size_t count = support::ShippedLevel("Level 1").objectsWith<EnemyMovement>().size();
    ASSERT_GT(count, 0u);
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        support::ShippedLevel level("Level 1");
        level.seconds(kReleasedLevel1);
        SceneObject& hunter = *level.objectsWith<EnemyMovement>()[i].get();
        auto* health = hunter.getScript<EnemyHealth>();
        ASSERT_NE(health, nullptr);
        holdStillFacingLeft(hunter);
        level.frames(2);
        const SceneObject& back = *health->EnemyBack.get();
        SceneObject& player = level.object("Player");
        player.setPosition({back.position().x, hunter.position().y + kAboveGround, 0.0f});
        player.setLocalScale({-0.9f, 0.9f, 1.0f});
        level.frames(10);
        // The bite probes from the animal's feet: they are inside the back.
        ASSERT_TRUE(holds(back, player.position().xy()));
        const int before = health->getCurrentHealth();
        auto& bite = level.script<Attack>("Player");
        bite.SetBite(true);
        EXPECT_TRUE(level.framesUntil([&] { return !bite.isBitePending(); }, 1.0f));
        EXPECT_EQ(health->getCurrentHealth(), before - 1);
    }
}

TEST(RayFromInside, TheWolfSeesAnAnimalStandingAtItsSightPoint) {
    support::ShippedLevel level("Level 5");
    level.seconds(kReleasedLevel5);
    const auto wolves = level.objectsWith<WolfMovement>();
    ASSERT_EQ(wolves.size(), 1u);
    SceneObject& wolf = *wolves.front().get();
    auto& pursuit = *wolf.getScript<WolfMovement>();
    const SceneObject& sight = *pursuit.sightPoint.get();
    // A little ahead of the sight point, where the wolf looks: the animal's body holds it.
    const float ahead = pursuit.getLookingDirection().x * 0.2f;
    level.place("Player", {sight.position().x + ahead, wolf.position().y + kAboveGround});
    level.frames(2);
    ASSERT_TRUE(holds(level.object("Player"), sight.position().xy()));
    ASSERT_LT(std::fabs(level.object("Player").position().x - wolf.position().x),
              kWolfStopDistance);
    level.frames(5);
    EXPECT_TRUE(pursuit.hasSeenPlayer());
    EXPECT_TRUE(wolf.getPartInChildren<Animator>()->getBool("Attacking"));
}

TEST(RayFromInside, EachStealthHunterSeesAndStrikesAnAnimalStandingOverIt) {
    const std::size_t count =
        support::ShippedLevel("Level 3").objectsWith<HunterController>().size();
    ASSERT_GT(count, 0u);
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        support::ShippedLevel level("Level 3", support::kLevel3NoteClosed);
        level.seconds(support::kLevel3Released);
        SceneObject& hunter = *level.objectsWith<HunterController>()[i].get();
        // Woken as its trigger wakes it; a crouching one rises for 1.33 s.
        hunter.setActive(true);
        level.seconds(1.5f);
        level.place("Player", {hunter.position().x, hunter.position().y + kAboveGround});
        level.frames(2);
        ASSERT_TRUE(holds(level.object("Player"),
                          hunter.getScript<HunterController>()->sight1.get()->position().xy()));
        const int before = level.script<PlayerHealth>("Player").health;
        // Seen, it turns to the animal and swings at it instead of looking both ways.
        const Animator& anim = *hunter.getPartInChildren<Animator>();
        EXPECT_TRUE(level.framesUntil([&] { return anim.currentState() == "Strike"; }, 1.0f))
            << hunter.name();
        EXPECT_TRUE(level.framesUntil(
            [&] { return level.script<PlayerHealth>("Player").health < before; }, 2.0f));
    }
}

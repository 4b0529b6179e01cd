// What a landed bite does to each kind of enemy: the behaviour it interrupts, and whether it
// plays the full bite or only draws blood.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/bite/BiteRig.hpp"

using namespace bite_rig;
using enemy_rig::StandIn;

namespace {
/// The wolf's attack as the bite sees it: it notes each SetCanAttack with the wolf's health
/// at that moment.
class WolfAttackProbe : public Script {
  public:
    static constexpr std::string_view kindName = "WolfAttack";
    static void describe(KindBuilder<WolfAttackProbe>& k) {
        // Published by name, so the bite can call it without knowing this probe's type.
        k.method("SetCanAttack", &WolfAttackProbe::SetCanAttack);
    }
    std::vector<std::pair<bool, int>> calls;
    void SetCanAttack(bool canAttack) {
        // The health stored with the call reveals the order of events: 1 means the call came
        // before the last point was taken, 0 that it came after.
        calls.emplace_back(canAttack, object().getScript<EnemyHealth>()->getCurrentHealth());
    }
};

// The enemy refers to objects that live in the scene, so the two are kept and returned together.
// The pointer lets the scene stay at one address while the struct is moved.
struct KindScene {
    std::unique_ptr<BiteScene> scene;
    Enemy enemy;
};

/// An enemy at x = 0 carrying the scripts `addKinds` gives it, the animal standing behind it.
KindScene kindScene(int initialHealth, const std::function<void(SceneObject&)>& addKinds) {
    KindScene k;
    // The callback works through s, because k.scene is not assigned until the constructor has
    // returned.
    k.scene = std::make_unique<BiteScene>([&](BiteScene& s) {
        k.enemy = s.addEnemy("Enemy", 0.0f, initialHealth, 0.1f);
        addKinds(*k.enemy.root);
    });
    k.scene->frames(30);
    k.scene->standAt(kBehindX, kFacingLeft);
    return k;
}

// SetBite only files a request; the two frames let it be carried out, so the tests can check the
// outcome straight afterwards.
void biteOnce(BiteScene& scene) {
    scene.attack->SetBite(true);
    scene.frames(2);
}

// With 2 points of health, the first bite leaves 1 and only draws blood: no bite animation, no
// event, and the animal can still move. The second reaches 0 and does all of these, locking the
// animal's movement.
TEST(BuffaloBite, EarlierBitesOnlyBleedAtTheMouthAndTheLastPlaysTheBite) {
    Script* charge = nullptr;
    KindScene k =
        kindScene(2, [&](SceneObject& o) { charge = o.addScript<StandIn<"BuffaloCharge">>(); });
    BiteScene& s = *k.scene;
    biteOnce(s);
    EXPECT_EQ(k.enemy.health->getCurrentHealth(), 1);
    EXPECT_FALSE(charge->enabled());
    EXPECT_EQ(s.bloodCount(), 1);
    EXPECT_FALSE(s.bitAnimationPlayed());
    EXPECT_TRUE(s.movement->enabled());
    EXPECT_TRUE(s.events().empty());

    // The first bite switched the charge off; it is switched on again so that the second bite can
    // be seen to interrupt it too.
    charge->setEnabled(true);
    s.seconds(0.3f);  // the back comes back
    biteOnce(s);
    EXPECT_EQ(k.enemy.health->getCurrentHealth(), 0);
    EXPECT_FALSE(charge->enabled());
    EXPECT_EQ(s.bloodCount(), 2);
    EXPECT_TRUE(s.bitAnimationPlayed());
    EXPECT_FALSE(s.movement->enabled());
    EXPECT_EQ(s.events(), (std::vector<std::string>{"onBite"}));
}

// Pointers to scripts owned by the enemy's object, valid only while the scene lives. wolfScene
// fills them in.
struct Wolf {
    Script* patrol = nullptr;
    Script* movement = nullptr;
    WolfAttackProbe* attack = nullptr;
};

KindScene wolfScene(int initialHealth, Wolf& w) {
    return kindScene(initialHealth, [&](SceneObject& o) {
        w.patrol = o.addScript<StandIn<"WolfPatrol">>();
        w.movement = o.addScript<StandIn<"WolfMovement">>();
        w.attack = o.addScript<WolfAttackProbe>();
    });
}

// From 3 points to 2, the wolf keeps all three behaviours and SetCanAttack is not called, yet the
// full bite plays, unlike an early bite on the buffalo.
TEST(WolfBite, AnEarlierBiteHurtsAndLeavesTheWolfHunting) {
    Wolf w;
    KindScene k = wolfScene(3, w);
    biteOnce(*k.scene);
    EXPECT_EQ(k.enemy.health->getCurrentHealth(), 2);
    EXPECT_TRUE(w.patrol->enabled());
    EXPECT_TRUE(w.movement->enabled());
    EXPECT_TRUE(w.attack->enabled());
    EXPECT_TRUE(w.attack->calls.empty());
    EXPECT_TRUE(k.scene->bitAnimationPlayed());
}

TEST(WolfBite, TheLastBiteStopsTheWolfBeforeItsHealthReachesZero) {
    Wolf w;
    KindScene k = wolfScene(1, w);
    biteOnce(*k.scene);
    // Exactly one call, made with false while the health was still 1. Taking the point first would
    // record 0 here.
    EXPECT_EQ(w.attack->calls, (std::vector<std::pair<bool, int>>{{false, 1}}));
    EXPECT_FALSE(w.patrol->enabled());
    EXPECT_FALSE(w.movement->enabled());
    EXPECT_FALSE(w.attack->enabled());
    EXPECT_EQ(k.enemy.health->getCurrentHealth(), 0);
    EXPECT_TRUE(k.scene->bitAnimationPlayed());
}

class ChiefBite : public ::testing::TestWithParam<const char*> {};

TEST_P(ChiefBite, TakesAPointAndPlaysTheBite) {
    const std::string kind = GetParam();
    KindScene k = kindScene(3, [&](SceneObject& o) {
        // StandIn takes its name as a template argument, so the run-time parameter has to be
        // turned into a choice between two types.
        if (kind == "Chief")
            o.addScript<StandIn<"Chief">>();
        else
            o.addScript<StandIn<"ChiefController">>();
    });
    biteOnce(*k.scene);
    EXPECT_EQ(k.enemy.health->getCurrentHealth(), 2);
    EXPECT_TRUE(k.scene->bitAnimationPlayed());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ChiefBite, ::testing::Values("Chief", "ChiefController"));

TEST(BiteByKind, AnEnemyOfNoKnownKindTakesNoDamageButUsesTheRequestUp) {
    KindScene k = kindScene(3, [](SceneObject&) {});
    biteOnce(*k.scene);
    EXPECT_EQ(k.enemy.health->getCurrentHealth(), 3);
    // The request is spent even though nothing was hurt, so it cannot carry over to another enemy
    // later.
    EXPECT_FALSE(k.scene->attack->isBitePending());
    EXPECT_FALSE(k.scene->bitAnimationPlayed());
}

// Each kind that matches takes its own point, so one bite brings 5 down to 3.
TEST(BiteByKind, TheChecksAddUpForAnEnemyOfTwoKinds) {
    KindScene k = kindScene(5, [](SceneObject& o) {
        o.addScript<StandIn<"EnemyMovement">>();
        o.addScript<StandIn<"Chief">>();
    });
    biteOnce(*k.scene);
    EXPECT_EQ(k.enemy.health->getCurrentHealth(), 3);
}

// The enemy's own object carries no behaviour here; only the group above it does. The bite must
// search upwards from the body it hit, both to recognise the kind and to switch the movement off.
TEST(BiteByKind, TheBehaviourMayLiveOnAnAncestorOfTheBodyThatWasHit) {
    Script* movement = nullptr;
    KindScene k = kindScene(2, [&](SceneObject& o) {
        SceneObject& group = o.world().createObject("Hunter group");
        movement = group.addScript<StandIn<"EnemyMovement">>();
        // Done while the scene is being built, so the parent is in place before the first frame.
        o.setParent(&group);
    });
    biteOnce(*k.scene);
    EXPECT_EQ(k.enemy.health->getCurrentHealth(), 1);
    EXPECT_FALSE(movement->enabled());
}
}  // namespace

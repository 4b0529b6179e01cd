/*
 * Builds a scene with one enemy whose back can be bitten, places the animal around it, asks for a
 * bite and checks what the request comes to. A request is set through Attack, stays pending, and
 * is resolved while frames run: it lands, waits or is dropped. The first group checks the effects
 * of a landed bite, the second what holds or drops a request, and the last measures the probe
 * against a bare back. Scenes live on the heap, and the raw pointers held beside them stay valid
 * only while the scene and the enemy exist.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/bite/BiteRig.hpp"

using namespace bite_rig;
using enemy_rig::StandIn;

namespace {
using HunterMovement = StandIn<"EnemyMovement">;

/// A hunter-like enemy at x = 0, facing left, with its movement script.
struct HunterScene {
    // Owns everything the two members below point to. Killing the hunter removes its object after
    // a delay, so neither may be read once it has gone.
    std::unique_ptr<BiteScene> scene;
    Enemy hunter;
    Script* hunterMovement = nullptr;
};

// The callback fills `h` while BiteScene is being constructed, so the enemy and its fields are set
// before the batch closes. Returning `h` moves the unique_ptr but not the scene, which keeps the
// pointers valid.
HunterScene hunterScene(int initialHealth, const std::string& level = "Level 3") {
    HunterScene h;
    h.scene = std::make_unique<BiteScene>(
        [&](BiteScene& s) {
            h.hunter = s.addEnemy("Hunter", 0.0f, initialHealth, 0.1f);
            h.hunterMovement = h.hunter.root->addScript<HunterMovement>();
            // The kind has to match the string given to StandIn. This list ties the movement
            // script to the enemy's health, and the first test checks that it is switched off at
            // death.
            s.set(*h.hunter.health, "scripts", {{{"object", "Hunter"}, {"kind", "EnemyMovement"}}});
        },
        level);
    h.scene->frames(30);
    return h;
}

// ---- main paths ----------------------------------------------------------------------------

TEST(Bite, FromBehindKillsAHunterAndPlaysTheBite) {
    HunterScene h = hunterScene(1);
    // The mouth sits 0.5 ahead at scale 0.9, so at x = 1.3 - 0.45 = 0.85, which is 0.25 short of
    // the back's near edge at 0.6.
    h.scene->standAt(kBehindX, kFacingLeft);
    h.scene->attack->SetBite(true);
    h.scene->frames(2);
    EXPECT_EQ(h.hunter.health->getCurrentHealth(), 0);
    EXPECT_FALSE(h.hunterMovement->enabled());
    EXPECT_TRUE(h.hunter.anim->getBool("Dead"));
    EXPECT_FALSE(h.scene->attack->isBitePending());
    EXPECT_TRUE(h.scene->bitAnimationPlayed());
    ASSERT_EQ(h.scene->bloodCount(), 1);
    const Vec3 blood = h.scene->world.find("Blood")->position();
    EXPECT_NEAR(blood.x, h.scene->mouth->position().x, 0.05f);
    EXPECT_NEAR(blood.y, h.scene->mouth->position().y, 0.05f);
    EXPECT_FALSE(h.scene->movement->enabled());
    // The body stays for a while after death, so health, movement and animation are read before
    // this wait.
    h.scene->seconds(1.3f);
    EXPECT_FALSE(h.scene->exists("Hunter"));
}

TEST(Bite, FromTheFrontDoesNothingAndTheRequestWaits) {
    HunterScene h = hunterScene(1);
    h.scene->standAt(kFrontX, kFacingRight);
    h.scene->attack->SetBite(true);
    h.scene->frames(20);
    EXPECT_EQ(h.hunter.health->getCurrentHealth(), 1);
    EXPECT_TRUE(h.hunterMovement->enabled());
    EXPECT_TRUE(h.scene->attack->isBitePending());
    EXPECT_FALSE(h.scene->bitAnimationPlayed());
    EXPECT_EQ(h.scene->bloodCount(), 0);
    // The waiting request lands once the animal has gone round to the back.
    h.scene->standAt(kBehindX, kFacingLeft);
    // No extra frames are needed: standAt runs ten itself, and the pending request lands during
    // them.
    EXPECT_EQ(h.hunter.health->getCurrentHealth(), 0);
}

// Three hit points keep the hunter alive through the bite. The two waits bracket the pause:
// movement is still off after about 1.2 s and back on after about 1.4 s.
TEST(Bite, TheBitePausesTheAnimalForWaitTimeBetweenAtacks) {
    HunterScene h = hunterScene(3);
    h.scene->standAt(kBehindX, kFacingLeft);
    h.scene->attack->SetBite(true);
    h.scene->frames(2);
    ASSERT_EQ(h.hunter.health->getCurrentHealth(), 2);
    h.scene->seconds(1.2f);
    EXPECT_FALSE(h.scene->movement->enabled());
    h.scene->seconds(0.2f);
    EXPECT_TRUE(h.scene->movement->enabled());
}

TEST(Bite, OutsideLevel3TheHealthScriptEndsThePauseByTheNextFrame) {
    HunterScene h = hunterScene(3, "Level 1");
    h.scene->standAt(kBehindX, kFacingLeft);
    h.scene->attack->SetBite(true);
    // One frame more than in the tests above, to give the health script its turn to switch
    // movement back on.
    h.scene->frames(3);
    ASSERT_EQ(h.hunter.health->getCurrentHealth(), 2);
    EXPECT_TRUE(h.scene->movement->enabled());
}

struct RequestCase {
    const char* name;
    std::function<void(BiteScene&)> request;
};

class Requests : public ::testing::TestWithParam<RequestCase> {};

// The argument of SetBite does not matter: false costs the hunter one hit point, from 2 to 1, just
// as true does.
TEST_P(Requests, EveryWayOfAskingBites) {
    HunterScene h = hunterScene(2);
    h.scene->standAt(kBehindX, kFacingLeft);
    GetParam().request(*h.scene);
    h.scene->frames(3);
    EXPECT_EQ(h.hunter.health->getCurrentHealth(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Requests,
    ::testing::Values(
        RequestCase{"SetBiteTrue", [](BiteScene& s) { s.attack->SetBite(true); }},
        RequestCase{"SetBiteFalse", [](BiteScene& s) { s.attack->SetBite(false); }},
        // What the on-screen bite control does: it calls the method by name with its argument.
        RequestCase{"BiteControl",
                    [](BiteScene& s) { ASSERT_TRUE(s.attack->callMethod("SetBite", false)); }},
        RequestCase{"BKey",
                    [](BiteScene& s) {
                        s.input->inject(InputEvent::key("B", true));
                        // The key stays down for one whole frame; without it press and release
                        // would arrive together.
                        s.frames();
                        s.input->inject(InputEvent::key("B", false));
                    }}),
    [](const ::testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

TEST(Bite, OnBiteFiresOnTheFirstLandedBiteOnly) {
    HunterScene h = hunterScene(3);
    h.scene->standAt(kBehindX, kFacingLeft);
    for (int bite = 0; bite < 2; ++bite) {
        h.scene->attack->SetBite(true);
        // Outlasts the pause after a bite, so the second one can land too. Health goes 3, 2, 1
        // while the event list stays at one entry.
        h.scene->seconds(1.5f);
    }
    ASSERT_EQ(h.hunter.health->getCurrentHealth(), 1);
    EXPECT_EQ(h.scene->events(), (std::vector<std::string>{"onBite"}));
}

// ---- requests that are dropped or held -----------------------------------------------------

TEST(BiteRequest, WithNoEnemyInReachIsDroppedAtTheNextStep) {
    HunterScene h = hunterScene(1);
    // The mouth is at 4 - 0.45 = 3.55, so a reach of 1 ends far short of the enemy.
    h.scene->standAt(4.0f, kFacingLeft);
    h.scene->attack->SetBite(true);
    h.scene->frames(2);
    EXPECT_FALSE(h.scene->attack->isBitePending());
    // These ten frames within reach would let a request that was still pending land, so unchanged
    // health proves it was dropped.
    h.scene->standAt(kBehindX, kFacingLeft);
    EXPECT_EQ(h.hunter.health->getCurrentHealth(), 1);
}

TEST(BiteRequest, InTheAirWaitsOverTheBackAndLandsOnceGrounded) {
    HunterScene h = hunterScene(1);
    h.scene->standAt(kBehindX, kFacingLeft);
    // Lifts the animal 0.35 above its standing height after standAt has set the facing. No frame
    // runs before the request, so it is made in the air.
    h.scene->player->setPosition({kBehindX, 0.85f, 0.0f});
    h.scene->attack->SetBite(true);
    bool wasAirborne = false;
    for (int frame = 0; frame < 60 && h.hunter.health->getCurrentHealth() == 1; ++frame) {
        h.scene->frames();
        if (h.hunter.health->getCurrentHealth() == 1) {
            EXPECT_TRUE(h.scene->attack->isBitePending());
            wasAirborne = wasAirborne || !h.scene->movement->grounded;
        } else {
            EXPECT_TRUE(h.scene->movement->grounded);
        }
    }
    // Guards against an empty pass, in which the bite landed before any airborne frame was seen.
    EXPECT_TRUE(wasAirborne);
    EXPECT_EQ(h.hunter.health->getCurrentHealth(), 0);
}

TEST(BiteRequest, InTheAirIsDroppedWhenTheProbeMeetsNothing) {
    HunterScene h = hunterScene(1);
    h.scene->player->setPosition({kBehindX, 3.0f, 0.0f});
    // Set by hand, since standAt would put the animal on the ground and run frames.
    h.scene->player->setLocalScale({kFacingLeft, kFacingRight, 1.0f});
    h.scene->attack->SetBite(true);
    h.scene->frames(60);
    EXPECT_EQ(h.hunter.health->getCurrentHealth(), 1);
    EXPECT_FALSE(h.scene->attack->isBitePending());
}

TEST(BiteRequest, WaitsWhileTheBiteIsSwitchedOff) {
    HunterScene h = hunterScene(1);
    h.scene->standAt(kBehindX, kFacingLeft);
    h.scene->attack->setEnabled(false);
    // A direct call still records the request on a disabled script; it is acted on only after the
    // script is enabled again.
    h.scene->attack->SetBite(true);
    h.scene->frames(10);
    EXPECT_EQ(h.hunter.health->getCurrentHealth(), 1);
    EXPECT_TRUE(h.scene->attack->isBitePending());
    h.scene->attack->setEnabled(true);
    h.scene->frames(2);
    EXPECT_EQ(h.hunter.health->getCurrentHealth(), 0);
}

// Hiding uses the same enabled flag as the test above, so a request made while hidden is held in
// the same way.
TEST(BiteRequest, HidingSwitchesTheBiteOffAndComingOutOnAgain) {
    HunterScene h = hunterScene(1);
    h.scene->hideBush->Hide();
    EXPECT_FALSE(h.scene->attack->enabled());
    h.scene->hideBush->StopHiding();
    EXPECT_TRUE(h.scene->attack->enabled());
}

// ---- the probe's shape ---------------------------------------------------------------------

struct ProbeCase {
    const char* name;
    float facing;
    /// Height of the back's lower edge above the probe's line (negative: it straddles it).
    float lift;
    bool bites;
    double authoredRayWidth = -1.0;  // < 0: left as created
};

class ProbeShape : public ::testing::TestWithParam<ProbeCase> {};

// A lone back (no body of its own) at arm's length in the direction the animal faces.
TEST_P(ProbeShape, FacingRightTheProbeIsACircleFacingLeftAThinRay) {
    const ProbeCase& tc = GetParam();
    auto scene = std::make_unique<BiteScene>([&](BiteScene& s) {
        if (tc.authoredRayWidth >= 0.0) s.set(*s.attack, "rayWidth", tc.authoredRayWidth);
    });
    scene->standAt(0.0f, tc.facing);
    // The probe's height is taken from the animal's own position, not from the mouth, which is
    // 0.09 higher. A ray at mouth height would meet the back in the LeftJustOffTheLine case.
    const float line = scene->player->position().y;
    EnemyHealth* health = nullptr;
    {
        // The batch holds back the creation steps until initialHealth has been set below.
        World::Construction batch(scene->world);
        SceneObject& post = scene->world.createObject("Post");
        post.setLocalPosition({tc.facing > 0 ? 0.8f : -0.8f, line});
        post.addScript<HunterMovement>();
        health = post.addScript<EnemyHealth>();
        scene->set(*health, "initialHealth", 3);
        SceneObject& back = scene->world.createObject("Post Back", &post);
        back.setTag("EnemyBack");
        back.setLayer(kEnemy);
        const float halfHeight = 0.15f;
        // A lift of 0.05 puts the centre at 0.2, so the back spans 0.05 to 0.35 above the line. A
        // negative lift centres it, from -0.15 to 0.15.
        back.setLocalPosition({0.0f, tc.lift < 0 ? 0.0f : tc.lift + halfHeight});
        back.addPart<BoxCollider>()->setSize({0.3f, 2.0f * halfHeight});
    }
    scene->frames();
    scene->attack->SetBite(true);
    scene->frames(3);
    EXPECT_EQ(health->getCurrentHealth(), tc.bites ? 2 : 3);
}

// Facing right, a gap of 0.05 is bridged and one of 0.15 is not, which brackets the circle's
// radius. Facing left, even 0.05 misses. The last case repeats the 0.15 miss with an authored
// width of 1.0, so a bite there would mean the authored value is used.
INSTANTIATE_TEST_SUITE_P(
    Facings, ProbeShape,
    ::testing::Values(ProbeCase{"RightJustOffTheLine", kFacingRight, 0.05f, true},
                      ProbeCase{"LeftJustOffTheLine", kFacingLeft, 0.05f, false},
                      ProbeCase{"LeftOnTheLine", kFacingLeft, -1.0f, true},
                      ProbeCase{"RightBeyondTheCircle", kFacingRight, 0.15f, false},
                      ProbeCase{"AuthoredWidthIsIgnored", kFacingRight, 0.15f, false, 1.0}),
    [](const ::testing::TestParamInfo<ProbeCase>& info) { return std::string(info.param.name); });
}  // namespace

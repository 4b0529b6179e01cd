/*
 * Checks how an enemy loses health, has its back switched off for a while, dies, and gives way to
 * a cutscene if it is a chief. Scenes are assembled inside a construction batch and need one frame
 * before health is filled in; the tests then call ReceiveDamage directly. Effects of that call are
 * checked before the next frame, delayed ones after running frames or seconds. Where the order of
 * events matters it is read from the scene's journal, cleared before the hit under study.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/HunterShortAttack.hpp"
#include "tests/enemies_health/EnemyRig.hpp"

using enemy_rig::Enemy;
using enemy_rig::Scene;
using enemy_rig::StandIn;

namespace {
// These are field names of EnemyHealth, set through reflection, and they double as the journaled
// words, so a renamed field must change here and in the expected cases.
const std::vector<std::string> kCountLists = {"OnOneThirdHPLoss", "OnOneHalfHPLoss", "firstHit",
                                              "secondHit",        "thirdHit",        "fourthHit"};

/// An enemy whose six count lists each journal their own name.
struct Counted {
    std::unique_ptr<Scene> scene;
    Enemy enemy;
};

Counted countedEnemy(int initialHealth, bool chief = false, float scaleX = 1.0f) {
    Counted c;
    c.scene = std::make_unique<Scene>([&](Scene& s) {
        c.enemy = s.addEnemy("Hunter", 0.0f, initialHealth, 0.1f);
        c.enemy.root->setLocalScale({scaleX, 1.0f, 1.0f});
        for (const std::string& list : kCountLists) s.set(*c.enemy.health, list, Scene::say(list));
        if (!chief) return;
        for (const char* timeline : {"TimelineA", "TimelineB"}) {
            s.world.createObject(timeline).setActive(false);
            s.set(*c.enemy.health, timeline, timeline);
        }
        s.set(*c.enemy.health, "isChief", true);
    });
    // Health reads 0 until this first frame has run, so a bite before it would not start from
    // initialHealth.
    c.scene->frames();
    return c;
}

/// The count lists fired since the last call, in order.
std::vector<std::string> firedLists(Journal& journal) {
    // The prefix is 10 characters long, so "event:say firstHit" yields "firstHit". Entries with
    // other prefixes are skipped, but the clear below drops them as well.
    std::vector<std::string> fired;
    for (const std::string& entry : journal.entries)
        if (entry.rfind("event:say ", 0) == 0) fired.push_back(entry.substr(10));
    journal.clear();
    return fired;
}

struct CountCase {
    int initialHealth;
    /// Bite number (from 1) -> the list it fires; bites not named fire none.
    std::map<int, std::string> fires;
};

class CountEvents : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountEvents, EachBiteFiresAtMostTheListOfItsCountAndTheLastBiteKills) {
    const CountCase& tc = GetParam();
    Counted c = countedEnemy(tc.initialHealth);
    c.scene->journal.clear();
    for (int bite = 1; bite <= tc.initialHealth; ++bite) {
        ASSERT_FALSE(c.enemy.anim->getBool("Dead")) << "dead before bite " << bite;
        c.enemy.health->ReceiveDamage();
        const auto it = tc.fires.find(bite);
        const std::vector<std::string> expected = it == tc.fires.end()
                                                      ? std::vector<std::string>{}
                                                      : std::vector<std::string>{it->second};
        EXPECT_EQ(firedLists(c.scene->journal), expected) << "bite " << bite;
        EXPECT_EQ(c.enemy.health->getCurrentHealth(), tc.initialHealth - bite);
        // One frame is far shorter than the 0.1 s window, so the next bite lands while the back is
        // off. It still counts, because the window switches off the back object and does not block
        // ReceiveDamage.
        c.scene->frames();
    }
    EXPECT_TRUE(c.enemy.anim->getBool("Dead"));
}

// With 10 health the lists fire at 6, 4, 3, 2, 1 and 0 left; with 20 at 13, 9, 8, 7, 6 and 5, and
// bites 16 to 20 fire none. The half list waits for the bite that goes below half, rounded down: 5
// to 4 of 10, 2 to 1 of 5. The hit lists then follow one per bite while health lasts.
INSTANTIATE_TEST_SUITE_P(
    HealthCounts, CountEvents,
    ::testing::Values(CountCase{10,
                                {{4, "OnOneThirdHPLoss"},
                                 {6, "OnOneHalfHPLoss"},
                                 {7, "firstHit"},
                                 {8, "secondHit"},
                                 {9, "thirdHit"},
                                 {10, "fourthHit"}}},
                      CountCase{20,
                                {{7, "OnOneThirdHPLoss"},
                                 {11, "OnOneHalfHPLoss"},
                                 {12, "firstHit"},
                                 {13, "secondHit"},
                                 {14, "thirdHit"},
                                 {15, "fourthHit"}}},
                      CountCase{1, {{1, "OnOneThirdHPLoss"}}},
                      CountCase{
                          5, {{2, "OnOneThirdHPLoss"}, {4, "OnOneHalfHPLoss"}, {5, "firstHit"}}}),
    [](const ::testing::TestParamInfo<CountCase>& info) {
        return "Health" + std::to_string(info.param.initialHealth);
    });

TEST(EnemyHealth, StartsWithItsInitialHealthOnTheFirstFrame) {
    Scene scene;
    Enemy e;
    {
        World::Construction batch(scene.world);
        e = scene.addEnemy("Hunter", 0.0f, 7, 0.1f);
    }
    // The batch is closed by now and health still reads 0: the first frame fills it in, not the
    // end of the batch.
    EXPECT_EQ(e.health->getCurrentHealth(), 0);
    scene.frames();
    EXPECT_EQ(e.health->getCurrentHealth(), 7);
}

// ---- untouchable windows -------------------------------------------------------------------

class Untouchable : public ::testing::TestWithParam<float> {};

TEST_P(Untouchable, TheBackIsOffForTimeNotDamagingAfterEachHit) {
    const float window = GetParam();
    Enemy e;
    Scene scene([&](Scene& s) { e = s.addEnemy("Hunter", 0.0f, 5, window); });
    scene.frames();
    for (int hit = 0; hit < 2; ++hit) {
        e.health->ReceiveDamage();
        EXPECT_FALSE(e.back->activeSelf());
        // For a 0.5 s window this looks at 0.4 s and then at 0.6 s, which leaves 0.1 s of slack on
        // each side for frame rounding.
        scene.seconds(window - 0.1f);
        EXPECT_FALSE(e.back->activeSelf());
        scene.seconds(0.2f);
        EXPECT_TRUE(e.back->activeSelf());
        EXPECT_TRUE(e.backCol->enabled());
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, Untouchable, ::testing::Values(0.5f, 2.0f));

// ---- death ---------------------------------------------------------------------------------

struct DyingEnemy {
    std::unique_ptr<Scene> scene;
    Enemy enemy;
    SceneObject* spearThrower = nullptr;
    int deathsHeard = 0;
    EnemyHealth* sender = nullptr;
};

/// Two behaviour scripts on their own objects, listed b before a, and a spear thrower.
std::unique_ptr<DyingEnemy> dyingEnemy(bool listScripts) {
    // Lives on the heap because the listener below keeps a raw pointer to it after this function
    // has returned.
    auto d = std::make_unique<DyingEnemy>();
    d->scene = std::make_unique<Scene>([&](Scene& s) {
        d->enemy = s.addEnemy("Hunter", 0.0f, 1, 0.1f);
        for (const char* label : {"a", "b"}) {
            SceneObject& part =
                s.world.createObject(std::string("Behaviour ") + label, d->enemy.root);
            auto* r = part.addScript<Recorder>();
            r->journal = &s.journal;
            r->label = label;
        }
        d->spearThrower = &s.world.createObject("Spear thrower", d->enemy.root);
        s.set(*d->enemy.health, "longAttack", "Spear thrower");
        if (listScripts)
            s.set(*d->enemy.health, "scripts",
                  {{{"object", "Behaviour b"}, {"kind", "Recorder"}},
                   {{"object", "Behaviour a"}, {"kind", "Recorder"}}});
    });
    DyingEnemy* raw = d.get();
    d->enemy.health->OnEnemyDie.add([raw](EnemyHealth* sender, const NoArgs&) {
        ++raw->deathsHeard;
        raw->sender = sender;
        raw->scene->journal.add("heard death");
        // Colliders are off before listeners hear of the death.
        EXPECT_FALSE(raw->enemy.mainCol->enabled());
        EXPECT_FALSE(raw->enemy.backCol->enabled());
    });
    d->scene->frames();
    d->scene->journal.clear();
    return d;
}

TEST(EnemyDeath, SwitchesTheEnemyOffInOrderAndTellsListenersOnce) {
    auto d = dyingEnemy(true);
    d->enemy.health->ReceiveDamage();
    // The parts are created a before b but listed b before a, so this order follows the list.
    // Comparing the whole journal also shows that the scripts go off before listeners hear of the
    // death.
    EXPECT_EQ(d->scene->journal.entries,
              (std::vector<std::string>{"b:disable", "a:disable", "heard death"}));
    EXPECT_EQ(d->deathsHeard, 1);
    EXPECT_EQ(d->sender, d->enemy.health);
    EXPECT_FALSE(d->spearThrower->activeSelf());
    EXPECT_TRUE(d->enemy.anim->getBool("Dead"));
    // The Dead flag reads back at once, but the Die trigger turns into the state "Dying" when the
    // animator updates, so a frame is needed.
    d->scene->frames();
    EXPECT_EQ(d->enemy.anim->currentState(), "Dying");
    d->scene->seconds(3.0f);
    EXPECT_EQ(d->deathsHeard, 1);
}

TEST(EnemyDeath, HitsOnADeadBodyRaiseNoSecondDeathAndFireNoCountList) {
    // initialHealth 1: a second hit would take the health down from half (0) again.
    for (const int initialHealth : {1, 2, 4}) {
        SCOPED_TRACE(initialHealth);
        Counted c = countedEnemy(initialHealth);
        int deathsHeard = 0;
        c.enemy.health->OnEnemyDie.add([&](EnemyHealth*, const NoArgs&) { ++deathsHeard; });
        for (int bite = 0; bite < initialHealth; ++bite) c.enemy.health->ReceiveDamage();
        ASSERT_EQ(deathsHeard, 1);
        c.scene->journal.clear();
        // Three frames are much shorter than the removal delay, so the health pointer is still
        // valid for each extra hit.
        for (int extra = 0; extra < 3; ++extra) {
            c.enemy.health->ReceiveDamage();
            c.scene->frames();
        }
        EXPECT_EQ(deathsHeard, 1);
        EXPECT_EQ(firedLists(c.scene->journal), std::vector<std::string>{});
        EXPECT_EQ(c.enemy.health->getCurrentHealth(), 0);
    }
}

TEST(EnemyDeath, TheBodyStaysWhereItFellAndTheEnemyGoesAfterTheDeathAnimation) {
    auto d = dyingEnemy(true);
    d->scene->frames(20);  // let it settle on the ground
    const Vec3 bodyAt = d->enemy.gfx->position();
    d->enemy.health->ReceiveDamage();
    // The graphics leave the enemy within the call that kills it, which is how they can outlast
    // Hunter below.
    EXPECT_EQ(d->enemy.gfx->parent(), nullptr);
    EXPECT_NEAR(d->enemy.gfx->position().x, bodyAt.x, 1e-5f);
    EXPECT_NEAR(d->enemy.gfx->position().y, bodyAt.y, 1e-5f);
    // Brackets the removal: the enemy is still there at 1.1 s and gone by 1.3 s.
    d->scene->seconds(1.1f);
    EXPECT_TRUE(d->scene->exists("Hunter"));
    d->scene->seconds(0.2f);
    EXPECT_FALSE(d->scene->exists("Hunter"));
    EXPECT_TRUE(d->scene->exists("Hunter GFX"));
}

TEST(EnemyDeath, WithNoListedScriptsNeitherScriptsNorTheSpearThrowerAreSwitchedOff) {
    auto d = dyingEnemy(false);
    d->enemy.health->ReceiveDamage();
    // longAttack is assigned here too, so the spear thrower staying on shows that switching it off
    // depends on the scripts list having entries.
    EXPECT_TRUE(d->spearThrower->activeSelf());
    EXPECT_EQ(d->scene->journal.entries, (std::vector<std::string>{"heard death"}));
    EXPECT_TRUE(d->enemy.anim->getBool("Dead"));
}

TEST(EnemyDeath, AShortWindowBringsTheBackBackButNotItsCollider) {
    Enemy e;
    Scene scene([&](Scene& s) { e = s.addEnemy("Hunter", 0.0f, 1, 0.5f); });
    scene.frames(20);
    e.health->ReceiveDamage();
    // At 0.8 s the 0.5 s window is over but the enemy is not yet removed, so the back object of a
    // dead enemy is active again. Its disabled collider is what keeps it from being hit.
    scene.seconds(0.8f);
    ASSERT_TRUE(scene.exists("Hunter"));
    EXPECT_TRUE(e.back->activeSelf());
    EXPECT_FALSE(e.backCol->enabled());
    // The back sits 0.45 to the right and the circle reaches in to 0.35, short of the main box
    // that ends at 0.3, so a hit here could come from the back box alone.
    EXPECT_EQ(scene.physics->overlapCircle(e.back->position().xy(), 0.1f,
                                           LayerMask::of(enemy_rig::kEnemy)),
              nullptr);
}

TEST(EnemyDeath, StopsTheHuntersCloseStrikes) {
    Enemy e;
    HunterShortAttack* strikes = nullptr;
    Scene scene([&](Scene& s) {
        e = s.addEnemy("Hunter", 0.0f, 2, 0.1f);
        strikes = e.root->addScript<HunterShortAttack>();
    });
    scene.frames();
    e.health->ReceiveDamage();
    EXPECT_FALSE(strikes->dead());
    e.health->ReceiveDamage();
    EXPECT_TRUE(strikes->dead());
}

// ---- the chief -----------------------------------------------------------------------------

struct ChiefCase {
    float scaleX;
    const char* shown;
    const char* hidden;
};

class ChiefHandOver : public ::testing::TestWithParam<ChiefCase> {};

TEST_P(ChiefHandOver, AtOneHitPointLeftACutsceneTakesOverByTheChiefsFacing) {
    const ChiefCase& tc = GetParam();
    Counted c = countedEnemy(10, true, tc.scaleX);
    // Eight bites leave 2 health; the ninth, made after the journal is cleared, leaves 1 and
    // starts the hand-over.
    for (int bite = 1; bite < 9; ++bite) {
        c.enemy.health->ReceiveDamage();
        c.scene->frames();
    }
    c.scene->journal.clear();
    c.enemy.health->ReceiveDamage();
    EXPECT_EQ(firedLists(c.scene->journal), (std::vector<std::string>{"thirdHit"}));
    EXPECT_TRUE(c.scene->world.find(tc.shown)->activeSelf());
    EXPECT_FALSE(c.scene->world.find(tc.hidden)->activeSelf());
    EXPECT_FALSE(c.enemy.anim->getBool("Dead"));
    c.scene->frames();
    EXPECT_FALSE(c.scene->exists("Hunter"));
}

// A scale of exactly 0 goes with the negative one: TimelineA needs a scale above 0.
INSTANTIATE_TEST_SUITE_P(Facings, ChiefHandOver,
                         ::testing::Values(ChiefCase{1.0f, "TimelineA", "TimelineB"},
                                           ChiefCase{-1.0f, "TimelineB", "TimelineA"},
                                           ChiefCase{0.0f, "TimelineB", "TimelineA"}),
                         [](const ::testing::TestParamInfo<ChiefCase>& info) {
                             return std::string(info.param.shown) + "Case" +
                                    std::to_string(info.index);
                         });

// Health goes from 1 straight to 0, so no bite leaves it at one and the hand-over does not start.
// An ordinary enemy would be gone by 1.3 s, but this one is still there after 3 s.
TEST(Chief, WithOneHitPointDiesOnTheFirstBiteAndIsNeverRemoved) {
    Counted c = countedEnemy(1, true);
    c.enemy.health->ReceiveDamage();
    EXPECT_TRUE(c.enemy.anim->getBool("Dead"));
    EXPECT_FALSE(c.scene->world.find("TimelineA")->activeSelf());
    c.scene->seconds(3.0f);
    EXPECT_TRUE(c.scene->exists("Hunter"));
}

// ---- the buffalo ---------------------------------------------------------------------------

TEST(Buffalo, StartsPassiveAndEveryBiteThatLeavesItAliveWakesIt) {
    Enemy e;
    Script* controller = nullptr;
    Scene scene([&](Scene& s) {
        e = s.addEnemy("Buffalo", 0.0f, 3, 0.1f);
        controller = e.root->addScript<StandIn<"BuffaloController">>();
    });
    scene.frames();
    EXPECT_FALSE(controller->enabled());
    for (int bite = 1; bite <= 2; ++bite) {
        e.health->ReceiveDamage();
        EXPECT_TRUE(controller->enabled()) << "bite " << bite;
        // Switched off by hand so that the next bite has to wake it again, and so that the lethal
        // bite finds it off.
        controller->setEnabled(false);
        scene.frames();
    }
    e.health->ReceiveDamage();
    EXPECT_FALSE(controller->enabled());
}

// ---- missing parts -------------------------------------------------------------------------

TEST(EnemyHealthFaults, AnEnemyMissingItsPartsStillDiesAndGoes) {
    EnemyHealth* health = nullptr;
    int deaths = 0;
    Scene scene([&](Scene& s) {
        SceneObject& bare = s.world.createObject("Bare");
        health = bare.addScript<EnemyHealth>();
        s.set(*health, "initialHealth", 2);
        // A null entry must be passed over, just like the colliders, animator and back object that
        // this enemy lacks.
        s.set(*health, "scripts", nlohmann::json::array({nullptr}));
    });
    health->OnEnemyDie.add([&](EnemyHealth*, const NoArgs&) { ++deaths; });
    scene.frames();
    health->ReceiveDamage();
    health->ReceiveDamage();
    EXPECT_EQ(deaths, 1);
    scene.seconds(1.3f);
    EXPECT_FALSE(scene.exists("Bare"));
}

TEST(EnemyHealthFaults, AListedScriptThatIsGoneIsSkipped) {
    auto d = dyingEnemy(true);
    d->scene->world.destroy(*d->scene->world.find("Behaviour b"));
    // Lets the destruction take effect. Whatever the destroyed part records on its way out is
    // cleared next, so a "b:disable" entry could only come from the hit.
    d->scene->frames();
    d->scene->journal.clear();
    d->enemy.health->ReceiveDamage();
    EXPECT_EQ(d->scene->journal.entries, (std::vector<std::string>{"a:disable", "heard death"}));
}
}  // namespace

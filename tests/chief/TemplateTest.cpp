// The shipped chief as a level designer places it: the template, the project's layers and the
// chief's animator controller from the content folder.

#include <filesystem>
#include <stdexcept>

#include "tests/chief/ChiefRig.hpp"
#include "tests/support/TemplateStage.hpp"

namespace {
// Places the shipped chief in a stage where the animal's starting point picks the case: far left
// leaves the chief idle, close in front draws the club, overhead draws the spin. Tests run some
// frames, then read the animator's state and count the logged deaths.
struct Village : support::TemplateStage {
    devlog::Capture log;
    SceneObject* chief = nullptr;

    explicit Village(Vec2 playerAt) : TemplateStage(playerAt) { chief = &place("Chief"); }
    void seconds(float s) {
        // Runs whole frames until their sum reaches s, so a part of a frame is rounded up.
        for (float t = 0.0f; t < s; t += chief_rig::kTick) world->runFrame(chief_rig::kTick);
    }
    [[nodiscard]] const Animator& animator() const { return *chief->getPart<Animator>(); }
};
}  // namespace

TEST(ChiefTemplate, ComesWithItsDetectorsFirstAndBothAttacksOff) {
    Village v({-8.0f, 0.4f});
    // Stops the test before the indexing below if children are missing; their order matters, jump
    // point first and front point second, as in the rig.
    ASSERT_GE(v.chief->children().size(), 2u);
    EXPECT_EQ(v.chief->children()[0]->name(), "Jump Detector");
    EXPECT_EQ(v.chief->children()[1]->name(), "Front Detector");
    ASSERT_NE(v.chief->getScript<ChiefController>(), nullptr);
    ASSERT_NE(v.chief->getScript<EnemyHealth>(), nullptr);
    EXPECT_TRUE(v.chief->getScript<EnemyHealth>()->isChief);
    EXPECT_FALSE(v.chief->getScript<ChiefAboveSpin>()->enabled());
    EXPECT_FALSE(v.chief->getScript<ChiefFrontAttack>()->enabled());
    v.seconds(0.1f);
    ASSERT_NE(v.animator().controller(), nullptr) << "the controller file loads";
    EXPECT_EQ(v.animator().currentState(), "Idle");
    EXPECT_GT(v.chief->localScale().x, 0.0f) << "faces the animal on its left";
}

TEST(ChiefTemplate, ClubsAnAnimalStandingInFrontOfIt) {
    Village v({-1.65f, 0.4f});
    v.seconds(0.1f);
    EXPECT_EQ(v.animator().currentState(), "FrontAttack");
    EXPECT_EQ(v.log.count("instantDeath"), 0) << "the club is still going up";
    v.seconds(0.8f);
    EXPECT_EQ(v.log.count("instantDeath"), 1);
}

TEST(ChiefTemplate, SpinsAnAnimalJumpingOverIt) {
    Village v({0.3f, 3.0f});
    v.seconds(0.1f);
    // The shipped controller names its own states, unlike the rig's, where a state has its
    // trigger's name. The spin kills within the 0.1 s that the club spends going up.
    EXPECT_EQ(v.animator().currentState(), "Spin");
    EXPECT_EQ(v.log.count("instantDeath"), 1);
}

TEST(ChiefTemplate, ThreeBitesBringItToItsKneesAndTwelveHandItOver) {
    Village v({-8.0f, 0.4f});
    v.seconds(0.1f);
    EnemyHealth* health = v.chief->getScript<EnemyHealth>();
    // A handle reads as null once its object is destroyed, whereas v.chief would be left dangling
    // after the last bites.
    const Handle<SceneObject> chief(v.chief);
    for (int bite = 1; bite <= 3; ++bite) health->ReceiveDamage();
    v.seconds(0.1f);
    EXPECT_EQ(v.animator().currentState(), "Collapsed");
    for (int bite = 4; bite <= 12; ++bite) health->ReceiveDamage();
    v.seconds(0.1f);
    EXPECT_EQ(chief.get(), nullptr) << "handed over to the cutscene at 1 hit point";
}

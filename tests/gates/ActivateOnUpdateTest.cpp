// Forcing one object on and another off until both hold, then leaving.

#include <gtest/gtest.h>

#include <ostream>

#include "level/ActivateOnUpdate.hpp"
#include "tests/gates/GateRig.hpp"

namespace {
using gate_rig::Scene;
using gate_rig::setField;

/// A forcer aimed at "Lamp" (inside "Lamp Post", off) and "Darkness" (on).
struct Forcing {
    Forcing()
        : scene([&](Scene& s) {
              post = &s.world.createObject("Lamp Post");
              lamp = &s.world.createObject("Lamp", post);
              lamp->setActive(false);
              darkness = &s.world.createObject("Darkness");
              holder = &s.world.createObject("Forcer");
              forcer = holder->addScript<ActivateOnUpdate>();
              setField(*forcer, "toActivate", "Lamp");
              setField(*forcer, "toDeactivate", "Darkness");
          }) {}

    [[nodiscard]] bool forcerAttached() const {
        return holder->getScript<ActivateOnUpdate>() != nullptr;
    }

    SceneObject* post = nullptr;
    SceneObject* lamp = nullptr;
    SceneObject* darkness = nullptr;
    SceneObject* holder = nullptr;
    ActivateOnUpdate* forcer = nullptr;
    Scene scene;
};

TEST(ActivateOnUpdate, SetsBothStatesThenRemovesItselfButNotItsObject) {
    Forcing f;
    f.scene.frames();
    EXPECT_TRUE(f.lamp->activeInScene());
    EXPECT_FALSE(f.darkness->activeSelf());
    EXPECT_FALSE(f.forcerAttached());
    EXPECT_NE(f.scene.world.find("Forcer"), nullptr);
    // Gone for good: nothing forces the states any more.
    f.darkness->setActive(true);
    f.scene.frames(2);
    EXPECT_TRUE(f.darkness->activeSelf());
}

TEST(ActivateOnUpdate, KeepsForcingWhileTheParentIsOff) {
    Forcing f;
    f.post->setActive(false);
    f.scene.frames(3);
    EXPECT_TRUE(f.lamp->activeSelf());
    EXPECT_FALSE(f.lamp->activeInScene());
    EXPECT_TRUE(f.forcerAttached());

    f.darkness->setActive(true);  // something fights it
    f.lamp->setActive(false);
    f.scene.frames();
    EXPECT_FALSE(f.darkness->activeSelf());
    EXPECT_TRUE(f.lamp->activeSelf());

    f.post->setActive(true);
    f.scene.frames();
    EXPECT_FALSE(f.forcerAttached());
}

struct MissingCase {
    const char* label;
    nlohmann::json toActivate;
    nlohmann::json toDeactivate;
};

// Failure messages name the case rather than dumping its bytes.
void PrintTo(const MissingCase& c, std::ostream* os) {
    *os << c.label;
}

const MissingCase kMissing[] = {
    {"NothingToSwitchOff", "Lamp", nullptr},
    {"NothingToSwitchOn", nullptr, "Darkness"},
    {"NeitherGiven", nullptr, nullptr},
};

class ActivateOnUpdateMissing : public testing::TestWithParam<MissingCase> {};

// An object that is not there can never be forced: the one that is, is forced once, and the
// forcer leaves instead of running for the rest of the level.
TEST_P(ActivateOnUpdateMissing, ForcesWhatIsThereAndLeaves) {
    const MissingCase& c = GetParam();
    Forcing f;
    setField(*f.forcer, "toActivate", c.toActivate);
    setField(*f.forcer, "toDeactivate", c.toDeactivate);
    f.scene.frames();
    EXPECT_EQ(f.lamp->activeSelf(), !c.toActivate.is_null());
    EXPECT_EQ(f.darkness->activeSelf(), c.toDeactivate.is_null());
    EXPECT_FALSE(f.forcerAttached());
}

INSTANTIATE_TEST_SUITE_P(Forcing, ActivateOnUpdateMissing, testing::ValuesIn(kMissing),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ActivateOnUpdate, DestroyedTargetCountsAsSettled) {
    Forcing f;
    f.post->setActive(false);
    f.scene.frames(2);
    ASSERT_TRUE(f.forcerAttached());
    f.scene.world.destroy(*f.post);
    f.scene.frames(2);
    EXPECT_FALSE(f.forcerAttached());
    EXPECT_FALSE(f.darkness->activeSelf());
}
}  // namespace

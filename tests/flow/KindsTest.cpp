/*
 * Checks what level data can reach by name: a table-driven test compares the kinds listed below
 * with their expected fields and methods, and a second test pins the C++ type behind the name
 * Timer. Both call registerLevelKinds themselves, so neither relies on the other having run first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/LevelKinds.hpp"
#include "level/Timer.hpp"
#include "platform/Reflection.hpp"
#include "tests/flow/FlowRig.hpp"
#include "tests/support/KindShape.hpp"

namespace flow_rig {
// Level data names these kinds, fields and methods exactly, misspellings included.
struct KindCase {
    const char* name;
    std::vector<std::string> fields;   // authored, in order
    std::vector<std::string> methods;  // callable by name
};
}  // namespace flow_rig
using flow_rig::KindCase;

class LevelKind : public testing::TestWithParam<KindCase> {};

TEST_P(LevelKind, IsKnownByItsNameWithItsFieldsAndMethods) {
    registerLevelKinds();
    const KindCase& c = GetParam();
    support::expectKindShape(c.name, c.fields, c.methods);
}

// The kind name is also the test's suffix, so an entry must be unique and use only characters
// GoogleTest accepts in test names.
INSTANTIATE_TEST_SUITE_P(
    Level, LevelKind,
    testing::Values(
        KindCase{"ChangeScene",
                 {"sceneName", "time", "changeSceneOnStart"},
                 {"changeScene", "exitGame"}},
        KindCase{"loadScene", {}, {"LoadScene"}},
        KindCase{"ChangeLevelOnEnter", {"levelName", "delay", "timeline"}, {"changeLevel"}},
        KindCase{"ManagerDonDestroy", {}, {}}, KindCase{"DontDestroyOnload", {}, {}},
        KindCase{"DestroyOnMenu", {}, {}}, KindCase{"ChangeTimeScale", {"timeScale"}, {}},
        KindCase{"TimeScaleNormal", {}, {}}, KindCase{"TriggerEvents", {"OnEnter", "OnExit"}, {}},
        KindCase{"EventsOnce", {"events"}, {"Trigger"}},
        KindCase{"Timer", {"loop", "OnTimerFinished", "TimeToWait"}, {}},
        KindCase{"DestroyThis", {}, {"Destroy"}}, KindCase{"Test", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelKind, TheTimerKindIsTheUtilityTimer) {
    registerLevelKinds();
    const ScriptKind* kind = ScriptKinds::find("Timer");
    // Fatal, because the next check reads through the pointer.
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->type, std::type_index(typeid(Tolvaren::Assets::Scripts::Utility::Timer)));
}

/*
 * Checks that the kinds set up by registerEnvironmentKinds can be found by name and show the
 * expected fields and methods. Each row of the table becomes one test, whose expectations go to a
 * shared shape check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "environment/EnvironmentKinds.hpp"
#include "platform/Reflection.hpp"
#include "tests/support/KindShape.hpp"

namespace {
// Level data names these kinds, fields and methods exactly, misspellings included.
struct KindCase {
    const char* kind;
    std::vector<std::string> fields;   // authored, in order
    std::vector<std::string> methods;  // callable by name
};

class EnvironmentKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(EnvironmentKind, IsKnownByItsNameWithItsFieldsAndMethods) {
    registerEnvironmentKinds();
    const KindCase& c = GetParam();
    support::expectKindShape(c.kind, c.fields, c.methods);
}

// A row with two empty lists, such as DustCloud, still runs the check with nothing listed. The
// generator puts the kind into the test name, so kinds must be unique and made of characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Environment, EnvironmentKind,
    ::testing::Values(
        KindCase{"CreeperLight", {"timeToLight", "timeTurnedOn"}, {"TurnOff", "TurnOn"}},
        KindCase{"Darkness",
                 {"timeToLight", "timeTurnedOn", "colorDark", "colorLight"},
                 {"TurnOff", "TurnOn"}},
        KindCase{"DustCloud", {}, {}}, KindCase{"Parallax", {"cam", "parallaxEffect"}, {}},
        KindCase{"FollowCursor", {}, {}},
        KindCase{"TrailManager", {"destination", "movementSpeed"}, {"TrailGoAway"}},
        KindCase{"MakeTrailInfite", {"trail"}, {}},
        KindCase{"ActivateTrailAfterTime", {"timeToWait"}, {"Activate"}}),
    [](const auto& info) { return std::string(info.param.kind); });
}  // namespace

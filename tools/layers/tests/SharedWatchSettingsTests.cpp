/*
 * Checks the rule on shared watch settings. Each parameterized case gives a path and a piece of
 * source text. The test first asserts that the rule covers the path, then compares the number of
 * violations sharedSettingsViolations reports with the expected count. A separate test checks
 * which paths the rule covers and which it leaves alone.
 */
#include "tools/layers/SharedWatchSettings.h"

#include <gtest/gtest.h>

namespace {

// name labels the case in test output; violations is how many findings the text must produce.
struct SettingsCase {
    const char* name;
    const char* path;
    const char* text;
    std::size_t violations;
};

// GoogleTest finds this overload for the parameter type, so a failing case prints its name instead
// of the struct's raw bytes.
void PrintTo(const SettingsCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class SharedWatchSettingsRule : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SharedWatchSettingsRule, RefusesAReadOutsideItsOwners) {
    const SettingsCase& testCase = GetParam();
    // Asserting coverage first keeps a zero count from passing only because the path lies outside
    // the rule.
    ASSERT_TRUE(layers::coveredBySharedSettingsRule(testCase.path));
    EXPECT_EQ(layers::sharedSettingsViolations(testCase.path, testCase.text).size(), testCase.violations);
}

// By these cases, a quoted key counts even when it is read through a constant, and each key passed
// to any call counts once. Writes with set or remove, keys inside comments, and strings that
// merely contain a key do not count. shell/HomePoll.cpp may read the keys it owns, but another
// shell file reading NOUseID is reported. Inheriting NamedWatch::Issuer is reported except in
// screenkit/ScreenWatch.h. widgets fall under the rule too.
INSTANTIATE_TEST_SUITE_P(
    Cases, SharedWatchSettingsRule,
    ::testing::Values(
        SettingsCase{"a screen reading the current watch at a tap", "settings/WatchSetViewController.cpp",
                     R"(void tap() { store.isSelect(defaults().string("binnumber")); })", 1},
        SettingsCase{"a read through a key kept apart", "location/NewPlaceViewController.cpp",
                     R"(constexpr const char* kKey = "NODeviceID"; void f() { defaults().string(kKey); })",
                     1},
        SettingsCase{"every guarded key", "messages/NewChatViewController.cpp",
                     R"(f("binnumber"); f("NODeviceID"); f("NOUseID"); f("editWatch"); f("selectIndex");)",
                     5},
        SettingsCase{
            "a write where another screen reads it afterwards", "settings/BookViewController.cpp",
            R"(defaults().set("selectIndex", 2); defaults().set( "editWatch", 3); s.remove("NOUseID");)", 0},
        SettingsCase{"a comment naming a setting", "settings/BookViewController.cpp",
                     "// reads \"binnumber\" at load\n/* and \"editWatch\" */ int x;", 0},
        SettingsCase{"a text that only contains a key's name", "messages/NewChatViewController.cpp",
                     R"(f("binnumber is"); f("NODeviceIDs");)", 0},
        SettingsCase{"an owner reading what it owns", "shell/HomePoll.cpp",
                     R"(settings().string("NODeviceID"); settings().string("binnumber");)", 0},
        SettingsCase{"an owner reading what another owns", "shell/LeftViewController.cpp",
                     R"(defaults().string("NOUseID");)", 1},
        SettingsCase{"a screen issuing the watch a request names", "settings/HealthViewController.h",
                     "class HealthViewController : private NamedWatch::Issuer {};", 1},
        SettingsCase{"the screen's own watch issuing it", "screenkit/ScreenWatch.h",
                     "class ScreenWatch : private NamedWatch::Issuer {};", 0},
        SettingsCase{"the picker sheet below the screens", "widgets/NewSheetView.cpp",
                     R"(manager_.isSelect(defaults_.string("binnumber"));)", 1}));

// Screen folders and screenkit are covered. tests, bench and testing folders beneath them are not,
// and neither are platform code and app/tour.
TEST(SharedWatchSettings, CoversTheScreensCodeButNotTheirTestsNorThePlatform) {
    EXPECT_TRUE(layers::coveredBySharedSettingsRule("account/AboutWatchViewController.cpp"));
    EXPECT_TRUE(layers::coveredBySharedSettingsRule("screenkit/PendingAssociationRow.cpp"));
    EXPECT_FALSE(layers::coveredBySharedSettingsRule("account/tests/BindingTests.cpp"));
    EXPECT_FALSE(layers::coveredBySharedSettingsRule("shell/bench/HomePollBenchmark.cpp"));
    EXPECT_FALSE(layers::coveredBySharedSettingsRule("widgets/testing/DesignExemptions.cpp"));
    EXPECT_FALSE(layers::coveredBySharedSettingsRule("platform/core/UserSettings.cpp"));
    EXPECT_FALSE(layers::coveredBySharedSettingsRule("app/tour/SettingsStops.cpp"));
}

} // namespace

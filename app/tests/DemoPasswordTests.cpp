/*
 * Checks demoPassword against a table of cases: a set, non-empty QUORVANE_DEMO_PASSWORD wins over
 * the stream, else the stream's first line is used with its carriage return dropped. An empty
 * variable, an empty line or no input gives no password.
 */
#include "app/DemoPassword.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>

namespace {

TEST(DemoPassword, ComesFromTheEnvironmentElseTheFirstLineOfTheInput) {
    const struct {
        const char* name;
        const char* environment; // null: unset
        std::string input;
        std::optional<std::string> password;
    } cases[] = {
        {"environment first", "from-environment", "from-input\n", "from-environment"},
        {"input without environment", nullptr, "from-input\nmore\n", "from-input"},
        {"an empty variable counts as none", "", "from-input\r\n", "from-input"},
        {"neither", nullptr, "", std::nullopt},
        {"an empty line", nullptr, "\n", std::nullopt},
    };
    for (const auto& item : cases) {
        // Each case sets or clears the variable itself, so no case depends on the one before, and
        // the loop's end clears it for later tests.
        if (item.environment)
            ::setenv("QUORVANE_DEMO_PASSWORD", item.environment, 1);
        else
            ::unsetenv("QUORVANE_DEMO_PASSWORD");
        std::istringstream input(item.input);
        EXPECT_EQ(demoPassword(input), item.password) << item.name;
    }
    ::unsetenv("QUORVANE_DEMO_PASSWORD");
}

} // namespace

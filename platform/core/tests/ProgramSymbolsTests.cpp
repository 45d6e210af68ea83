#include "platform/core/ProgramSymbols.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

// Outside any unnamed namespace, so that its name is known before the test looks it up.
[[gnu::noinline]] int programSymbolsTestFunction(int value) {
    return value * 3 + 1;
}

namespace {

[[gnu::noinline]] int aFunctionOfThisFileAlone(int value) {
    return value * 5 + 2;
}

// The test program exports none of its functions, as the application does: their names come from
// its symbol table, its own file's functions and those of this file alone alike.
TEST(ProgramSymbols, NamesTheProgramsOwnFunctionsAndNothingElse) {
    const core::ProgramSymbols symbols = core::ProgramSymbols::load();
    ASSERT_FALSE(symbols.empty());
    const auto* start = reinterpret_cast<const char*>(&programSymbolsTestFunction);
    const struct {
        const void* address;
        std::optional<std::string> name; // within the symbol's name
        std::size_t offset;
    } cases[] = {
        {start, "_Z26programSymbolsTestFunctioni", 0},
        {start + 1, "_Z26programSymbolsTestFunctioni", 1},
        {reinterpret_cast<const void*>(&aFunctionOfThisFileAlone), "aFunctionOfThisFileAlone", 0},
        {&symbols, std::nullopt, 0}, // the stack
        {nullptr, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const auto function = symbols.functionAt(c.address);
        ASSERT_EQ(function.has_value(), c.name.has_value()) << c.address;
        if (!c.name)
            continue;
        EXPECT_NE(function->name.find(*c.name), std::string::npos) << function->name;
        EXPECT_EQ(function->offset, c.offset) << function->name;
    }
    EXPECT_EQ(programSymbolsTestFunction(1) + aFunctionOfThisFileAlone(1), 11);
}

} // namespace

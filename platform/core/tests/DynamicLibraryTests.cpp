/*
 * Checks that DynamicLibrary opens a shared library by its run-time name and resolves functions
 * into typed pointers. It also checks that loadFunctions fills a table of pointers once for each
 * table type and gives null when the library or any entry is missing.
 */
#include "platform/core/DynamicLibrary.h"

#include <cstring>
#include <gtest/gtest.h>

namespace core {
namespace {

struct StringFunctions {
    decltype(&std::strlen) length = nullptr;
    // A table type offers resolveFrom, which reports whether every pointer was found. The second
    // test expects loadFunctions to give null whenever this returns false.
    bool resolveFrom(const DynamicLibrary& library) { return library.resolve(length, "strlen"); }
};

// With a function the library lacks.
struct StringFunctionsAndAMissingOne {
    decltype(&std::strlen) length = nullptr;
    decltype(&std::strlen) missing = nullptr;
    bool resolveFrom(const DynamicLibrary& library) {
        // && stops at the first failure, so missing is looked up only once strlen is found, and
        // either failure makes the whole table count as missing.
        return library.resolve(length, "strlen") && library.resolve(missing, "quorvane_no_such_function");
    }
};

TEST(DynamicLibrary, OpensByRunTimeNameAndFindsFunctionsOrSaysWhatIsMissing) {
    EXPECT_FALSE(DynamicLibrary::open("libquorvane-no-such-library.so.0").has_value());

    const auto c = DynamicLibrary::open("libc.so.6");
    ASSERT_TRUE(c.has_value());
    decltype(&std::strlen) length = nullptr;
    ASSERT_TRUE(c->resolve(length, "strlen"));
    EXPECT_EQ(length("watch"), 5u);
    EXPECT_FALSE(c->resolve(length, "quorvane_no_such_function"));
    EXPECT_EQ(length, nullptr) << "a missing function leaves no stale address";
}

TEST(DynamicLibrary, ATableIsResolvedOnceAndWholeOrIsMissing) {
    const StringFunctions* functions = loadFunctions<StringFunctions>("libc.so.6");
    ASSERT_NE(functions, nullptr);
    EXPECT_EQ(functions->length("child"), 5u);
    // A second request for the same type gives back the same pointer, so the table is built once
    // and then kept.
    EXPECT_EQ(loadFunctions<StringFunctions>("libc.so.6"), functions);

    EXPECT_EQ(loadFunctions<StringFunctionsAndAMissingOne>("libc.so.6"), nullptr);
    // Elsewhere is a distinct type, so it cannot pick up the StringFunctions table that is already
    // held for libc.
    struct Elsewhere : StringFunctions {};
    EXPECT_EQ(loadFunctions<Elsewhere>("libquorvane-no-such-library.so.0"), nullptr);
}

} // namespace
} // namespace core

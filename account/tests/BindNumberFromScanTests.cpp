/*
 * Checks bindNumberFromScan against a table of scanned strings and the bind number each should
 * yield, printing the scanned input with any mismatch.
 */
#include "account/BindNumberFromScan.h"

#include <gtest/gtest.h>

namespace {

struct ScanCase {
    const char* scanned;
    const char* bindNumber;
};

TEST(BindNumberFromScan, TakesThePartTheRulesName) {
    // A '?' wins over '/': "x/y?789" gives "789", and "x?1/2" keeps "1/2", slash included.
    const ScanCase cases[] = {
        {"x?789", "789"},
        {"x?1?2", "1"},
        {"http://host/bind?123456?extra", "123456"},
        {"?42", "42"},
        {"x?", ""},
        {"x??2", ""},
        {"a/b/789", "789"},
        {"a/b/", ""},
        {"x/y?789", "789"},
        {"x?1/2", "1/2"},
        {"30051234567", "30051234567"},
        {"", ""},
    };
    for (const auto& [scanned, bindNumber] : cases)
        EXPECT_EQ(bindNumberFromScan(scanned), bindNumber) << "scanned: " << scanned;
}

} // namespace

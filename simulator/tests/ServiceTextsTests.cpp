#include "platform/core/Localization.h"
#include "simulator/actions/ServiceTexts.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace simulator {
namespace {

// Every text the service can send reads in the person's language: each listed key has its entry in
// each of the application's tables (a missing key would show as the key itself). What the service
// sends cannot leave the list (ServiceText), so a new text without its translations fails here.
TEST(ServiceTexts, EachTextTheServiceCanSendHasItsEntryInEveryTable) {
    std::set<std::string_view> seen;
    for (const std::string_view key : kServiceTexts)
        EXPECT_TRUE(seen.insert(key).second) << key << " is listed twice";
    for (const char* language : {"en", "zh-Hans", "zh-Hant"}) {
        core::Localization::setLanguage(language);
        for (const std::string_view key : kServiceTexts) {
            const std::string text = core::localized(std::string(key));
            EXPECT_NE(text, key) << language << " lacks " << key;
            EXPECT_FALSE(text.empty()) << language << ": " << key;
        }
    }
    core::Localization::setLanguage("en");
}

} // namespace
} // namespace simulator

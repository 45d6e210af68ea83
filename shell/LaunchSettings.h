#pragma once

#include <optional>
#include <string>
#include <vector>

// The settings that every start writes before the first screen: the language code and the version
// number sent with sign-in and binding, the default time zone, and the switches that sign-in, the
// poll and the container read.
class LaunchSettings {
public:
    // "1" English, "2" simplified, "3" traditional Chinese for the phone's first preferred language:
    // the exact codes first ("zh-Hans", "zh-HK", "en-CN", ...), then any other code by its language
    // and script ("en-US" 1, "zh-Hans-US" 2, "zh-Hant-TW" 3). Nothing for another language.
    static std::optional<std::string> languageCode(const std::string& preferredLanguage);
    // a·10000 + b·100 + c for the version "a.b.c"; a missing or unreadable part counts as 0.
    static long long versionNumber(const std::string& version);
    // Writes the launch settings. A language outside the three leaves currentLanguage_phone as it
    // was, or English when it was never written, so that no request sends it missing.
    static void write(const std::vector<std::string>& preferredLanguages, const std::string& version);
};

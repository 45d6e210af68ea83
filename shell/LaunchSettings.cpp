/*
 * Maps the phone's first preferred language to the service's language code, turns the version text
 * into one number, and writes these with the fixed launch switches to the shared user settings.
 */
#include "shell/LaunchSettings.h"

#include "platform/core/Text.h"
#include "platform/core/UserSettings.h"

namespace {

// The prefix must end the text or be followed by '-' or '_': "zh-Hant-TW" and "en_US" match, but
// "zhx" does not match "zh".
bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0 &&
           (text.size() == prefix.size() || text[prefix.size()] == '-' || text[prefix.size()] == '_');
}

} // namespace

std::optional<std::string> LaunchSettings::languageCode(const std::string& language) {
    if (language == "zh-Hans-CN" || language == "zh-Hans")
        return "2";
    if (language == "zh-Hant" || language == "zh-Hant-CN" || language == "zh-HK")
        return "3";
    if (language == "en" || language == "en-CN")
        return "1";
    // The traditional forms are tested before the bare "zh", which would otherwise take them as
    // simplified (2).
    if (startsWith(language, "zh-Hant") || startsWith(language, "zh-TW") || startsWith(language, "zh-MO"))
        return "3";
    if (startsWith(language, "zh"))
        return "2";
    if (startsWith(language, "en"))
        return "1";
    return std::nullopt;
}

long long LaunchSettings::versionNumber(const std::string& version) {
    const std::vector<std::string> parts = core::split(version, ".");
    const auto part = [&](std::size_t index) {
        return index < parts.size() ? core::leadingInteger(parts[index]) : 0;
    };
    // Two decimal digits are left for each of the second and third parts: "2.3.10" gives 20310 and
    // "1.2" gives 10200.
    return part(0) * 10000 + part(1) * 100 + part(2);
}

void LaunchSettings::write(const std::vector<std::string>& preferredLanguages, const std::string& version) {
    core::UserSettings& defaults = core::UserSettings::shared();
    defaults.set("passType", "1");
    defaults.set("Type2", "1");
    defaults.set("Type3", "1");
    defaults.set("Type9", "1");
    defaults.set("goSowMain", "1");
    defaults.set("loginType", 1);
    const auto code = preferredLanguages.empty() ? std::nullopt : languageCode(preferredLanguages.front());
    if (code)
        defaults.set("currentLanguage_phone", *code);
    else if (defaults.string("currentLanguage_phone").value_or("").empty())
        defaults.set("currentLanguage_phone", "1");
    defaults.set("currentVersion", core::numberText(versionNumber(version)));
    // The time zone, like a language outside the three, is written only when nothing is stored, so
    // a value stored before survives every start.
    if (defaults.string("currentTimezone").value_or("").empty())
        defaults.set("currentTimezone", "1");
}

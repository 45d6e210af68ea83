#pragma once

#include <string>
#include <vector>

namespace core {

// The text of a key in resources/localization/<language>.strings, for the language chosen from the
// phone's preferred languages (en, zh-Hans or zh-Hant; English otherwise). A missing key answers the
// key itself.
std::string localized(const std::string& key);
// The same from the table of the language given ("en", "zh-Hans", "zh-Hant", or a code that
// tableForLanguage maps), whichever table is in use. Any thread.
std::string localizedIn(const std::string& table, const std::string& key);

class Localization {
public:
    // "en", "zh-Hans" or "zh-Hant" for a preferred-language code such as "zh-Hant-TW" or "en-US".
    static std::string tableForLanguage(const std::string& languageCode);
    // The language whose table is in use; changing it reloads the table (tests, settings). Any code
    // given is mapped by tableForLanguage, so only the three tables can ever be read.
    static std::string language();
    static void setLanguage(const std::string& table);
    // The phone's preferred languages: the configuration's, else LANGUAGE or LANG, else "en".
    static std::vector<std::string> preferredLanguages();
};

} // namespace core

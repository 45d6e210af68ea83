/*
 * Writes the service's own sentences in an account's language. writtenMessage turns a reply key
 * into the platform's localized text. worded fills a Wording template, using fallback words where
 * a name is empty. Both functions read the account's language code from the store on every call.
 */
#include "simulator/ServiceWording.h"

#include "platform/core/Localization.h"
#include "simulator/SimulatorStore.h"

namespace simulator {
namespace {

void putIn(std::string& sentence, const std::string& placeholder, const std::string& value) {
    // The next search starts past the inserted value. A value that itself contains the placeholder
    // is therefore not replaced again, and the loop ends.
    for (std::size_t at = sentence.find(placeholder); at != std::string::npos;
         at = sentence.find(placeholder, at + value.size()))
        sentence.replace(at, placeholder.size(), value);
}

std::string languageOf(SimulatorStore& store, const std::string& loginId) {
    const auto account = store.account(loginId);
    // An unknown account gives an empty language, which both functions treat as English.
    return account ? account->language : "";
}

} // namespace

std::string writtenMessage(SimulatorStore& store, const std::string& loginId, const std::string& key) {
    if (key.empty())
        return key;
    const std::string language = languageOf(store, loginId);
    return core::localizedIn(language == "2" ? "zh-Hans" : language == "3" ? "zh-Hant" : "en", key);
}

std::string worded(SimulatorStore& store, const std::string& loginId, const Wording& wording,
                   const std::string& name, const std::string& watch) {
    const std::string language = languageOf(store, loginId);
    const bool simplified = language == "2";
    const bool traditional = language == "3";
    std::string sentence = simplified    ? wording.simplified
                           : traditional ? wording.traditional
                                         : wording.english;
    if (simplified || traditional) {
        putIn(sentence, "{name}", !name.empty() ? name : "有人");
        putIn(sentence, "{watch}", !watch.empty() ? watch : simplified ? "手表" : "手錶");
        return sentence;
    }
    // An English sentence that begins with a name the service has none for begins with a capital.
    const bool nameFirst = sentence.starts_with("{name}");
    const bool watchFirst = sentence.starts_with("{watch}");
    putIn(sentence, "{name}", !name.empty() ? name : nameFirst ? "Someone" : "someone");
    // Only a placeholder that opens the sentence gets a capital. With no watch name, kJoined reads
    // "The watch has joined your watch list", while kBatteryLow reads "The battery of the watch is
    // low".
    putIn(sentence, "{watch}", !watch.empty() ? watch : watchFirst ? "The watch" : "the watch");
    return sentence;
}

} // namespace simulator

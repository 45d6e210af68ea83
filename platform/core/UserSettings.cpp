/*
 * Keeps typed settings in memory and mirrors them to a JSON file. load fills the map from the
 * file, and every change goes through store, setTexts, remove or clear, which update the map under
 * mutex_ and then call save. save hands the whole document to the FileSaver, which writes it
 * later. The readers copy a value out under the lock and convert it afterwards, so a conversion
 * never holds the lock. Doubles that JSON cannot hold are written and read through a one-key
 * object.
 */
#include "platform/core/UserSettings.h"

#include "platform/core/Paths.h"
#include "platform/core/Text.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>
#include <system_error>

namespace core {

namespace {

using nlohmann::json;

// The path is computed on each call, so reload picks up a changed library folder.
std::filesystem::path standardFile() {
    return Paths::library() / "Preferences" / "settings.json";
}

// JSON has no infinities or NaN; such a double is kept as {"double": "inf" | "-inf" | "nan"}.
constexpr const char* nonFiniteKey = "double";

json toJson(const UserSettings::Value& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    if (const auto* integer = std::get_if<long long>(&value))
        return *integer;
    if (const auto* flag = std::get_if<bool>(&value))
        return *flag;
    const double number = std::get<double>(value);
    if (std::isfinite(number))
        return number;
    // Example: positive infinity is written as {"double": "inf"} and NaN as {"double": "nan"}, and
    // fromJson reads these objects back.
    return json{{nonFiniteKey, std::isnan(number) ? "nan" : (number > 0 ? "inf" : "-inf")}};
}

// Answers nullopt for arrays, null and any object other than the one-key non-finite form, so load
// skips those keys.
std::optional<UserSettings::Value> fromJson(const json& item) {
    switch (item.type()) {
    case json::value_t::string:
        return item.get<std::string>();
    case json::value_t::boolean:
        return item.get<bool>();
    case json::value_t::number_integer:
        return item.get<long long>();
    case json::value_t::number_unsigned: {
        const auto number = item.get<unsigned long long>();
        // An unsigned number above LLONG_MAX has no long long form, so it is kept as a double. For
        // example, 2^63 becomes 9.223372036854775808e18.
        if (number <= static_cast<unsigned long long>(LLONG_MAX))
            return static_cast<long long>(number);
        return static_cast<double>(number);
    }
    case json::value_t::number_float:
        return item.get<double>();
    case json::value_t::object:
        // The value must be a string, and an unknown word such as "huge" falls through to nullopt.
        if (item.size() == 1 && item.contains(nonFiniteKey) && item[nonFiniteKey].is_string()) {
            const std::string kind = item[nonFiniteKey].get<std::string>();
            if (kind == "nan")
                return std::nan("");
            if (kind == "inf")
                return HUGE_VAL;
            if (kind == "-inf")
                return -HUGE_VAL;
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// Converting a double outside the range of long long is undefined, so such values are clamped
// first. The limit 9.2233720368547758e18 is 2^63. For example, 3.9 gives 3, -3.9 gives -3, NaN
// gives 0, and 1e19 gives LLONG_MAX.
long long truncatedInteger(double number) {
    if (std::isnan(number))
        return 0;
    if (number >= 9.2233720368547758e18)
        return LLONG_MAX;
    if (number <= -9.2233720368547758e18)
        return LLONG_MIN;
    return static_cast<long long>(number);
}

// A file that cannot be read is kept aside, so that the next save does not destroy what is in it.
void keepAside(const std::filesystem::path& file) {
    if (const auto aside = setAside(file))
        std::cerr << "quorvane: settings in " << file << " cannot be read; kept as " << *aside << '\n';
}

} // namespace

UserSettings& UserSettings::shared() {
    // The function-local static is built once, even with several threads racing. The exit handler
    // calls shared() again and gets the same object.
    static auto* settings = [] {
        auto* made = new UserSettings(standardFile()); // never destroyed: read until exit
        // A change made as the process ends (a return from main, exit()) is not lost.
        std::atexit([] { shared().synchronize(); });
        return made;
    }();
    return *settings;
}

void UserSettings::reload() {
    UserSettings& settings = shared();
    // Changes still due are written to the old file before file_ is switched, so they do not end
    // up in the new one.
    settings.synchronize();
    const std::filesystem::path file = standardFile();
    const std::lock_guard lock(settings.mutex_);
    settings.file_ = file;
    settings.load();
}

UserSettings::UserSettings(std::filesystem::path file) : file_(std::move(file)), saver_("settings") {
    const std::lock_guard lock(mutex_);
    load();
}

std::filesystem::path UserSettings::file() const {
    const std::lock_guard lock(mutex_);
    return file_;
}

// Callers hold mutex_. When readFile answers nothing, the settings start empty and nothing is set
// aside. Only text that is present but not a JSON object is kept aside.
void UserSettings::load() {
    values_.clear();
    const std::optional<std::string> text = readFile(file_);
    if (!text)
        return;
    // With exceptions disabled, nlohmann returns a discarded value on a parse error, and that
    // value fails the object check below.
    const json document = json::parse(*text, nullptr, false);
    if (!document.is_object()) {
        keepAside(file_);
        return;
    }
    // Keys of an unknown kind are dropped from memory, so the next save leaves them out of the
    // file.
    for (const auto& [key, item] : document.items()) {
        if (auto value = fromJson(item))
            values_.emplace(key, std::move(*value));
        else
            std::cerr << "quorvane: ignoring setting \"" << key << "\" of unknown kind in " << file_ << '\n';
    }
}

void UserSettings::save() const {
    json document = json::object();
    for (const auto& [key, value] : values_)
        document[key] = toJson(value);
    // Invalid UTF-8 in a text is replaced rather than refused, so a save never fails on it.
    // Under the lock, so that the texts reach the saver in the order of the changes.
    saver_.save(file_, document.dump(2, ' ', false, json::error_handler_t::replace) + "\n");
}

std::optional<UserSettings::Value> UserSettings::value(const std::string& key) const {
    const std::lock_guard lock(mutex_);
    const auto found = values_.find(key);
    if (found == values_.end())
        return std::nullopt;
    return found->second;
}

bool UserSettings::contains(const std::string& key) const {
    const std::lock_guard lock(mutex_);
    return values_.count(key) != 0;
}

std::optional<std::string> UserSettings::string(const std::string& key) const {
    const std::optional<Value> stored = value(key);
    if (!stored)
        return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&*stored))
        return *text;
    if (const auto* integer = std::get_if<long long>(&*stored))
        return numberText(*integer);
    if (const auto* flag = std::get_if<bool>(&*stored))
        return std::string(*flag ? "1" : "0");
    // This is reached only for a double, the last alternative of the variant.
    return numberText(std::get<double>(*stored));
}

long long UserSettings::integer(const std::string& key) const {
    const std::optional<Value> stored = value(key);
    if (!stored)
        return 0;
    if (const auto* text = std::get_if<std::string>(&*stored))
        return leadingInteger(*text);
    if (const auto* integer = std::get_if<long long>(&*stored))
        return *integer;
    if (const auto* flag = std::get_if<bool>(&*stored))
        return *flag ? 1 : 0;
    return truncatedInteger(std::get<double>(*stored));
}

double UserSettings::doubleValue(const std::string& key) const {
    const std::optional<Value> stored = value(key);
    if (!stored)
        return 0.0;
    if (const auto* text = std::get_if<std::string>(&*stored))
        return leadingDouble(*text);
    if (const auto* integer = std::get_if<long long>(&*stored))
        return static_cast<double>(*integer);
    if (const auto* flag = std::get_if<bool>(&*stored))
        return *flag ? 1.0 : 0.0;
    return std::get<double>(*stored);
}

bool UserSettings::boolean(const std::string& key) const {
    const std::optional<Value> stored = value(key);
    if (!stored)
        return false;
    // Example: "Yes" and " true" are true from their first letter, "12abc" is true through its
    // leading integer 12, and "no", "0" and "" are false.
    if (const auto* text = std::get_if<std::string>(&*stored)) {
        const std::string trimmed = trim(*text);
        if (!trimmed.empty()) {
            const char first = static_cast<char>(std::tolower(static_cast<unsigned char>(trimmed[0])));
            if (first == 'y' || first == 't')
                return true;
        }
        return leadingInteger(*text) != 0;
    }
    if (const auto* integer = std::get_if<long long>(&*stored))
        return *integer != 0;
    if (const auto* flag = std::get_if<bool>(&*stored))
        return *flag;
    return std::get<double>(*stored) != 0.0;
}

void UserSettings::store(const std::string& key, Value value) {
    const std::lock_guard lock(mutex_);
    // A value set again as it is kept and saved changes nothing, so nothing is written: each start
    // sets its launch values again, and each save waits for the disk twice.
    const auto found = values_.find(key);
    // The comparison checks the alternative as well as the value, so text "1" and integer 1 differ
    // and storing one over the other saves. After a failed write, even an unchanged value saves
    // again.
    if (!saver_.lastWriteFailed() && found != values_.end() && found->second == value)
        return;
    values_.insert_or_assign(key, std::move(value));
    save();
}

void UserSettings::set(const std::string& key, std::string value) {
    store(key, std::move(value));
}

void UserSettings::setTexts(const std::vector<std::pair<std::string, std::string>>& values) {
    const std::lock_guard lock(mutex_);
    // Starting from a failed last write makes the batch save even when every text is unchanged, so
    // that write is retried.
    bool changed = saver_.lastWriteFailed();
    for (const auto& [key, value] : values) {
        const auto found = values_.find(key);
        if (found != values_.end() && found->second == Value(value))
            continue;
        values_.insert_or_assign(key, Value(value));
        changed = true;
    }
    if (changed)
        save();
}
void UserSettings::set(const std::string& key, long long value) {
    store(key, value);
}
void UserSettings::set(const std::string& key, double value) {
    store(key, value);
}
void UserSettings::set(const std::string& key, bool value) {
    store(key, value);
}

void UserSettings::set(const std::string& key, const std::optional<std::string>& value) {
    if (value)
        store(key, *value);
    else
        remove(key);
}

void UserSettings::remove(const std::string& key) {
    const std::lock_guard lock(mutex_);
    // A key that was not there causes no save.
    if (values_.erase(key) != 0)
        save();
}

void UserSettings::clear() {
    const std::lock_guard lock(mutex_);
    // Unlike remove, clear saves even when the map was already empty.
    values_.clear();
    save();
}

} // namespace core

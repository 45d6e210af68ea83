/*
 * Keeps one process-wide Configuration, loaded on first use from the settings file under the home
 * folder and then from the environment, both through one table of settings. Readers get copies
 * taken under a mutex, so reload and set can replace the loaded value while other threads read it.
 * The environment is applied last and wins; within the file, a later line for the same key wins.
 */
#include "platform/core/Configuration.h"

#include "platform/core/Paths.h"
#include "platform/core/Text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <mutex>

namespace core {

namespace {

std::mutex& configurationMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<Configuration>& loaded() {
    static std::optional<Configuration> configuration;
    return configuration;
}

// Accepts only text that is a finite number up to its last character: "22.5" gives 22.5, while
// "22.5 N", "inf" and "+22.5" give nothing.
std::optional<double> numberFrom(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Pieces that trim to empty are dropped: "en, ,zh" gives en and zh.
std::vector<std::string> languagesFrom(const std::string& text) {
    std::vector<std::string> languages;
    for (const std::string& part : split(text, ",")) {
        if (std::string language = trim(part); !language.empty())
            languages.push_back(std::move(language));
    }
    return languages;
}

// One entry per key: its name in the file, its environment variable, and how it is applied.
// apply answers false when the value cannot be read.
struct Setting {
    const char* key;
    const char* variable;
    std::function<bool(Configuration&, const std::string&)> apply;
};

// Text settings take the value as given and never refuse it.
std::function<bool(Configuration&, const std::string&)> textInto(std::string Configuration::*field) {
    return [field](Configuration& configuration, const std::string& value) {
        configuration.*field = value;
        return true;
    };
}

// A refused text leaves the field as it was, so the default or the file's value stands.
std::function<bool(Configuration&, const std::string&)> numberInto(double Configuration::*field) {
    return [field](Configuration& configuration, const std::string& value) {
        const std::optional<double> number = numberFrom(value);
        if (number)
            configuration.*field = *number;
        return number.has_value();
    };
}

// Built once on first use; a key added here is read from both the file and the environment.
const std::vector<Setting>& settings() {
    static const std::vector<Setting> all = {
        {"serviceEndpoint", "QUORVANE_SERVICE_ENDPOINT", textInto(&Configuration::serviceEndpoint)},
        {"serviceNamespace", "QUORVANE_SERVICE_NAMESPACE", textInto(&Configuration::serviceNamespace)},
        {"fileServerHost", "QUORVANE_FILE_SERVER_HOST", textInto(&Configuration::fileServerHost)},
        {"pushChannel", "QUORVANE_PUSH_CHANNEL", textInto(&Configuration::pushChannel)},
        {"helpPageServer", "QUORVANE_HELP_PAGE_SERVER", textInto(&Configuration::helpPageServer)},
        {"preferredLanguages", "QUORVANE_PREFERRED_LANGUAGES",
         [](Configuration& configuration, const std::string& value) {
             configuration.preferredLanguages = languagesFrom(value);
             return true;
         }},
        {"latitude", "QUORVANE_LATITUDE", numberInto(&Configuration::latitude)},
        {"longitude", "QUORVANE_LONGITUDE", numberInto(&Configuration::longitude)},
        {"appVersion", "QUORVANE_APP_VERSION", textInto(&Configuration::appVersion)},
        {"camera", "QUORVANE_CAMERA", textInto(&Configuration::camera)},
        {"photoLibrary", "QUORVANE_PHOTO_LIBRARY", textInto(&Configuration::photoLibrary)},
    };
    return all;
}

} // namespace

std::string Configuration::helpPageHost() const {
    if (!helpPageServer.empty())
        return helpPageServer;
    // "[::1]:80" keeps its brackets; "host:port" loses the port.
    const std::size_t colon = fileServerHost.rfind(':');
    const std::size_t bracket = fileServerHost.rfind(']');
    if (colon == std::string::npos || (bracket != std::string::npos && bracket > colon))
        return fileServerHost;
    return fileServerHost.substr(0, colon);
}

namespace {

// Keys match exactly, case included.
const Setting* settingNamed(const std::string& key) {
    for (const Setting& setting : settings()) {
        if (key == setting.key)
            return &setting;
    }
    return nullptr;
}

void readFileInto(Configuration& configuration, const std::filesystem::path& file) {
    const std::optional<std::string> text = readFile(file);
    // Without a file the defaults stand, and the environment still applies.
    if (!text)
        return;
    int lineNumber = 0;
    for (const std::string& rawLine : split(*text, "\n")) {
        ++lineNumber;
        const std::string line = trim(rawLine);
        // A '#' after a value is part of the value; only whole lines are comments.
        if (line.empty() || line[0] == '#')
            continue;
        const auto complain = [&](const char* problem) {
            std::cerr << "quorvane: " << file.string() << ":" << lineNumber << ": " << problem
                      << "; line ignored\n";
        };
        // Only the first '=' splits the line, so a value may itself hold '='.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            complain("expected \"key = value\"");
            continue;
        }
        const Setting* setting = settingNamed(trim(line.substr(0, equals)));
        if (!setting) {
            complain("unknown key");
            continue;
        }
        // Only the number settings can refuse a value, hence this message.
        if (!setting->apply(configuration, trim(line.substr(equals + 1))))
            complain("value is not a number");
    }
}

void readEnvironmentInto(Configuration& configuration) {
    for (const Setting& setting : settings()) {
        const char* value = std::getenv(setting.variable);
        // An empty variable is skipped, so it cannot clear a value set in the file.
        if (!value || *value == '\0')
            continue;
        if (!setting.apply(configuration, trim(value)))
            std::cerr << "quorvane: " << setting.variable << " is not a number; ignored\n";
    }
}

} // namespace

Configuration Configuration::load() {
    Configuration configuration;
    readFileInto(configuration, Paths::home() / "quorvane.conf");
    readEnvironmentInto(configuration);
    return configuration;
}

Configuration Configuration::current() {
    // The first caller loads under the lock, so concurrent first calls load only once.
    const std::lock_guard lock(configurationMutex());
    if (!loaded())
        loaded() = load();
    return *loaded();
}

Configuration::Service Configuration::currentService() {
    const std::lock_guard lock(configurationMutex());
    if (!loaded())
        loaded() = load();
    // Copies only the two strings, not the whole struct.
    return {loaded()->serviceEndpoint, loaded()->serviceNamespace};
}

void Configuration::reload() {
    // The file is read before the lock is taken, so readers wait only for the swap.
    Configuration configuration = load();
    const std::lock_guard lock(configurationMutex());
    loaded() = std::move(configuration);
}

void Configuration::set(Configuration configuration) {
    const std::lock_guard lock(configurationMutex());
    loaded() = std::move(configuration);
}

} // namespace core

/*
 * Records the names it sets so that forChildren can copy the process environment without them; the
 * record only grows, and one mutex keeps a set from racing a copy.
 */
#include "platform/core/OwnEnvironment.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

extern char** environ;

namespace core {
namespace {

std::mutex& namesMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<std::string>& ownNames() {
    static std::vector<std::string> names;
    return names;
}

} // namespace

void OwnEnvironment::set(const std::string& name, const std::string& value) {
    // A name present with any value, even an empty one, is left alone; only a successful setenv is
    // recorded.
    if (std::getenv(name.c_str()) != nullptr || ::setenv(name.c_str(), value.c_str(), 0) != 0)
        return;
    std::lock_guard lock(namesMutex());
    ownNames().push_back(name);
}

std::vector<std::string> OwnEnvironment::forChildren() {
    std::lock_guard lock(namesMutex());
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (std::find(ownNames().begin(), ownNames().end(), name) == ownNames().end())
            entries.push_back(text);
    }
    return entries;
}

} // namespace core

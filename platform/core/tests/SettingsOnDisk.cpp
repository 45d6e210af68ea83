/*
 * Reads a settings file straight from disk and parses it with parse exceptions turned off.
 */
#include "platform/core/tests/SettingsOnDisk.h"

#include "platform/core/Paths.h"

namespace core::testing {

nlohmann::json settingsOnDisk(const std::filesystem::path& file) {
    return nlohmann::json::parse(readFile(file).value_or(""), nullptr, false);
}

} // namespace core::testing

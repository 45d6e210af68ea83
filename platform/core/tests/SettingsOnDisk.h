#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>

namespace core::testing {

// What a settings file holds on disk as it is now, without first writing the changes still due:
// null when it is missing or unreadable.
nlohmann::json settingsOnDisk(const std::filesystem::path& file);

} // namespace core::testing

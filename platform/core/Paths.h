#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// The application's home and its standard folders. The home comes from setHome(), else from
// QUORVANE_HOME, else ~/.local/share/quorvane. Each folder is created on first use.
class Paths {
public:
    static void setHome(const std::filesystem::path& home);
    static std::filesystem::path home();
    static std::filesystem::path documents();
    static std::filesystem::path library();
    static std::filesystem::path caches();
    static std::filesystem::path tmp();
    // The read-only resources (localisation tables, images): QUORVANE_RESOURCES, else the source tree's.
    static std::filesystem::path resources();
};

// Writes a file by a temporary sibling, fsync and a rename, so that a crash leaves the old or the new
// text. The parent folder is created; a replaced file keeps its permissions, a new one is 0600.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);
// The whole file, or nothing when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& path);

} // namespace core

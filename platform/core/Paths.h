#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// The application's home and its standard folders. The home comes from setHome(), else from
// QUORVANE_HOME, else ~/.local/share/quorvane. Each folder is created on first use, readable by the
// user alone (0700), since they hold children's names, positions and phone books; a standard folder
// found open to others (left by an earlier version) is made so.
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

// Creates the folder and its missing parents, each 0700; true when the folder exists afterwards.
bool createPrivateFolders(const std::filesystem::path& folder);
// Takes group and other access away from a file or folder; true when it is its owner's alone
// afterwards, or does not exist. On false, errno says why.
bool keepToOwner(const std::filesystem::path& path);

// Writes a file by a temporary sibling, fsync and a rename, so that a crash leaves the old or the new
// text. The parent folder is created (0700); a replaced file keeps its permissions, a new one is 0600.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);
// Writes a file in place, without the rename and the fsyncs: for files that can be made again
// (screenshots). The parent folder is created (0700); a new file is 0600.
bool writeFileInPlace(const std::filesystem::path& path, std::string_view bytes);
// The whole file, or nothing when it cannot be read or holds more than maxBytes (checked before
// reading, and again as it is read, should the file grow meanwhile).
std::optional<std::string> readFile(const std::filesystem::path& path,
                                    std::uintmax_t maxBytes = std::numeric_limits<std::uintmax_t>::max());
// Moves a file (or folder) that cannot be read out of the way, with its companions (its name
// followed by each suffix, those that exist), so that what starts afresh in its place destroys
// nothing and a person can still look at it: to "<name>.unreadable", else ".unreadable.2", ".3",
// ..., the first free for all of them; an earlier one set aside is never replaced. The companions
// go first: none is left beside a new file. Companions found without their file go aside alone,
// under the names they would have beside it. Answers where the file went (or would have gone);
// none, with the reason on standard error, when it or a companion could not be moved (the file
// then stays), or when there is nothing to move.
std::optional<std::filesystem::path> setAside(const std::filesystem::path& file,
                                              std::initializer_list<std::string_view> companionSuffixes = {});

} // namespace core

/*
 * Maps a server path onto a file under the folder, admitting only paths made of plain name
 * characters before touching the file system, and reading only regular files within the size
 * bound.
 */
#include "simulator/PictureFolder.h"

#include "platform/core/Paths.h"
#include "platform/core/Text.h"

#include <system_error>

namespace simulator {
namespace {

bool isNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
}

std::string_view withoutLeadingSlash(std::string_view serverPath) {
    // Only one slash is removed: "//Head" keeps a leading slash and fails later on its empty first
    // part.
    if (serverPath.starts_with('/'))
        serverPath.remove_prefix(1);
    return serverPath;
}

} // namespace

PictureFolder::PictureFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

bool PictureFolder::isServablePath(std::string_view serverPath) {
    if (serverPath.size() > kMaxPathLength)
        return false;
    const std::string_view relative = withoutLeadingSlash(serverPath);
    if (relative.empty())
        return false;
    for (const std::string& part : core::split(relative, "/")) {
        // A leading dot turns away "..", "." and hidden names alike, so "Head/../x" fails here.
        if (part.empty() || part.front() == '.')
            return false;
        for (char c : part) {
            if (!isNameCharacter(c))
                return false;
        }
    }
    return true;
}

std::optional<std::string> PictureFolder::read(std::string_view serverPath) const {
    if (folder_.empty() || !isServablePath(serverPath))
        return std::nullopt;
    const std::filesystem::path file = folder_ / std::filesystem::path(withoutLeadingSlash(serverPath));
    std::error_code error;
    // symlink_status does not follow a link, so a symbolic link does not count as a regular file
    // and is refused.
    const auto status = std::filesystem::symlink_status(file, error);
    if (error || !std::filesystem::is_regular_file(status))
        return std::nullopt;
    const auto size = std::filesystem::file_size(file, error);
    if (error || size > kMaxPictureBytes)
        return std::nullopt;
    return core::readFile(file);
}

} // namespace simulator

#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace simulator {

// The file server's pictures as files under one folder: the server path "/Head/2001.png" is the file
// <folder>/Head/2001.png. A server path comes from the network, so it is checked before it touches
// the file system: parts of letters, digits, "-", "_" and "." only, none empty or starting with
// ".", so that no path leads outside the folder; symbolic links and files over the size bound are
// not served.
class PictureFolder {
public:
    static constexpr std::size_t kMaxPathLength = 255;
    static constexpr std::size_t kMaxPictureBytes = std::size_t{4} << 20;

    explicit PictureFolder(std::filesystem::path folder);

    static bool isServablePath(std::string_view serverPath);
    // The picture's bytes; nothing for a path that is not servable or names no regular file.
    std::optional<std::string> read(std::string_view serverPath) const;

private:
    std::filesystem::path folder_;
};

} // namespace simulator

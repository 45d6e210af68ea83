#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace shell::testing {

// Counts how often a file is saved atomically (a temporary file beside it renamed into place, as
// writeFileAtomically does) from the moment this is made, as the file system tells it (inotify).
class FileReplacements {
public:
    explicit FileReplacements(const std::filesystem::path& file);
    ~FileReplacements();
    FileReplacements(const FileReplacements&) = delete;
    FileReplacements& operator=(const FileReplacements&) = delete;

    // The replacements so far; what the kernel has queued is read first.
    std::size_t count();

private:
    int fd_ = -1;
    std::string prefix_; // of the temporary files' names
    std::size_t count_ = 0;
};

} // namespace shell::testing

#include "shell/tests/FileReplacements.h"

#include <array>
#include <cstring>
#include <string_view>
#include <sys/inotify.h>
#include <unistd.h>

namespace shell::testing {

// An atomic save writes a temporary file of its own name beside the file, then renames it into
// place. The creations are counted: each has a name of its own, where the kernel would fold
// replacements of the one name that were not read yet into one event.
FileReplacements::FileReplacements(const std::filesystem::path& file)
    : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), prefix_("." + file.filename().string() + ".") {
    if (fd_ >= 0)
        ::inotify_add_watch(fd_, file.parent_path().c_str(), IN_CREATE);
}

FileReplacements::~FileReplacements() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::size_t FileReplacements::count() {
    alignas(inotify_event) std::array<char, 64 * 1024> buffer{};
    for (;;) {
        const ssize_t read = fd_ >= 0 ? ::read(fd_, buffer.data(), buffer.size()) : -1;
        if (read <= 0)
            return count_;
        for (ssize_t at = 0; at < read;) {
            inotify_event event{};
            std::memcpy(&event, buffer.data() + at, sizeof event);
            const char* name = buffer.data() + at + sizeof event;
            if (event.len > 0 && std::string_view(name).starts_with(prefix_))
                ++count_;
            at += static_cast<ssize_t>(sizeof event + event.len);
        }
    }
}

} // namespace shell::testing

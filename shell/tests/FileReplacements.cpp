#include "shell/tests/FileReplacements.h"

#include <array>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace shell::testing {

FileReplacements::FileReplacements(const std::filesystem::path& file)
    : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), name_(file.filename().string()) {
    if (fd_ >= 0)
        ::inotify_add_watch(fd_, file.parent_path().c_str(), IN_MOVED_TO);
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
            if (event.len > 0 && name_ == name)
                ++count_;
            at += static_cast<ssize_t>(sizeof event + event.len);
        }
    }
}

} // namespace shell::testing

/*
 * Takes a non-blocking exclusive flock on the home's lock file, keeping the descriptor open while
 * the lock is held and closing it otherwise, and records the outcome and a reason text.
 */
#include "platform/core/HomeLock.h"

#include "platform/core/Paths.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace core {

HomeLock::HomeLock(const std::filesystem::path& home) {
    if (!createPrivateFolders(home)) {
        reason_ = "cannot make the folder: " + std::string(std::strerror(errno));
        return;
    }
    const auto file = fileIn(home);
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd_ < 0) {
        reason_ = "cannot open " + file.string() + ": " + std::strerror(errno);
        return;
    }
    int taken = 0;
    // Retried only when a signal interrupts the call.
    do
        taken = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (taken != 0 && errno == EINTR);
    if (taken == 0) {
        outcome_ = Outcome::Held;
        return;
    }
    // EWOULDBLOCK means another descriptor holds the lock; any other error leaves the lock
    // unavailable.
    outcome_ = errno == EWOULDBLOCK ? Outcome::TakenByOther : Outcome::Unavailable;
    reason_ = std::strerror(errno);
    ::close(fd_);
    fd_ = -1;
}

HomeLock::~HomeLock() {
    if (fd_ >= 0)
        ::close(fd_); // lets the lock go
}

} // namespace core

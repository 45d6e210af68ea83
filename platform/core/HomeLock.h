#pragma once

#include <filesystem>
#include <string>

namespace core {

// The one running application of a home: an exclusive lock (flock) on "running.lock" in the home,
// held for as long as the object lives and let go by the system when the process ends, however it
// ends. A second application on the same home would share its store and settings with the first
// and hold the store's write lock against it: it finds the lock taken and ends instead.
class HomeLock {
public:
    enum class Outcome {
        Held,         // this process runs the home
        TakenByOther, // another process holds it
        Unavailable,  // no lock file can be made there (the reason is in `reason`)
    };

    explicit HomeLock(const std::filesystem::path& home);
    ~HomeLock();
    HomeLock(const HomeLock&) = delete;
    HomeLock& operator=(const HomeLock&) = delete;

    Outcome outcome() const { return outcome_; }
    const std::string& reason() const { return reason_; }
    static std::filesystem::path fileIn(const std::filesystem::path& home) { return home / "running.lock"; }

private:
    int fd_ = -1;
    Outcome outcome_ = Outcome::Unavailable;
    std::string reason_;
};

} // namespace core

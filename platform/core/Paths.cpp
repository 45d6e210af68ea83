/*
 * Works out the home under one mutex, creates each folder asked for with its missing parents as
 * owner-only, and tightens each folder below the home. folderInHome holds the mutex across both
 * the home lookup and the creation, so a setHome cannot land between them. The file helpers write
 * whole files (by a temporary and a rename, or in place), read a bounded file, and move unreadable
 * files aside under a free numbered name, reporting errors on standard error and as false or none.
 */
#include "platform/core/Paths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace core {

namespace fs = std::filesystem;

namespace {

std::mutex& pathsMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<fs::path>& chosenHome() {
    static std::optional<fs::path> home;
    return home;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Absolute, without "." or ".." parts or a trailing separator, so that paths compare as they read.
fs::path normalFolder(const fs::path& folder) {
    fs::path normal = fs::absolute(folder).lexically_normal();
    // A trailing separator leaves an empty filename: "/a/b/" becomes "/a/b", while the root "/"
    // has no relative path and stays as it is.
    if (!normal.has_filename() && normal.has_relative_path())
        normal = normal.parent_path();
    return normal;
}

fs::path homeWithLock() {
    if (chosenHome())
        return *chosenHome();
    if (const std::string home = environment("QUORVANE_HOME"); !home.empty())
        return normalFolder(home);
    std::string userHome = environment("HOME");
    // With no HOME the data goes under the working folder.
    if (userHome.empty())
        userHome = ".";
    return fs::path(userHome) / ".local" / "share" / "quorvane";
}

// Folders are made every time they are asked for, so that one removed while running (a cleared
// cache) comes back; under the mutex, so that two threads never race to make the same one.
fs::path existingFolder(const fs::path& home, const fs::path& relative) {
    const fs::path folder = relative.empty() ? home : home / relative;
    if (!createPrivateFolders(folder))
        std::cerr << "quorvane: cannot create " << folder << ": " << std::strerror(errno) << '\n';
    // Each folder from the home down is tightened, but not the home itself: for "Library/Caches"
    // that is home/Library, then home/Library/Caches.
    fs::path inHome = home;
    for (const fs::path& part : relative) {
        inHome /= part;
        if (!keepToOwner(inHome))
            std::cerr << "quorvane: cannot make " << inHome << " private: " << std::strerror(errno) << '\n';
    }
    return folder;
}

fs::path folderInHome(const fs::path& relative) {
    const std::lock_guard lock(pathsMutex());
    return existingFolder(homeWithLock(), relative);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

fs::path withSuffix(fs::path path, std::string_view suffix) {
    path += suffix;
    return path;
}

bool isTaken(const fs::path& path) {
    std::error_code error;
    // symlink_status, so a dangling link still counts as taken and is never replaced by a rename.
    return fs::exists(fs::symlink_status(path, error));
}

void syncFolder(const fs::path& folder) {
    // Makes a rename or a new entry in the folder durable; a folder that cannot be opened is
    // skipped without a message.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool createPrivateFolders(const fs::path& folder) {
    std::vector<fs::path> missing;
    std::error_code error;
    // Walks up from the folder until it meets an existing directory, collecting the missing parts;
    // the root stops the walk, being its own parent.
    for (fs::path part = folder; !part.empty() && !fs::is_directory(part, error); part = part.parent_path()) {
        missing.push_back(part);
        if (part == part.parent_path())
            break;
    }
    // Made from the top down; EEXIST is accepted, so another process making the same folder
    // meanwhile is no failure, and the final check catches a file standing where the folder should
    // be.
    for (auto part = missing.rbegin(); part != missing.rend(); ++part) {
        if (::mkdir(part->c_str(), S_IRWXU) != 0 && errno != EEXIST)
            return false;
    }
    return fs::is_directory(folder, error);
}

bool keepToOwner(const fs::path& path) {
    struct stat status {};
    // A path that does not exist counts as kept to its owner.
    if (::stat(path.c_str(), &status) != 0)
        return errno == ENOENT;
    // 07700 keeps the owner's and the special bits and clears every group and other bit; nothing
    // is changed when those are clear already.
    return (status.st_mode & 077) == 0 || ::chmod(path.c_str(), status.st_mode & 07700) == 0;
}

void Paths::setHome(const fs::path& home) {
    const std::lock_guard lock(pathsMutex());
    chosenHome() = normalFolder(home);
}

fs::path Paths::home() {
    return folderInHome({});
}
fs::path Paths::documents() {
    return folderInHome("Documents");
}
fs::path Paths::library() {
    return folderInHome("Library");
}
fs::path Paths::caches() {
    return folderInHome(fs::path("Library") / "Caches");
}
fs::path Paths::tmp() {
    return folderInHome("tmp");
}

fs::path Paths::resources() {
    if (const std::string resources = environment("QUORVANE_RESOURCES"); !resources.empty())
        return resources;
    return fs::path(QUORVANE_SOURCE_DIR) / "resources";
}

bool writeFileAtomically(const fs::path& path, std::string_view bytes) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    createPrivateFolders(folder);
    // The temporary sits in the same folder, so the rename stays on one file system and replaces
    // the file in one step.
    std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        std::cerr << "quorvane: cannot write " << path << ": " << std::strerror(errno) << '\n';
        return false;
    }
    // A replaced file keeps its permissions; a new one is private to the user (mkostemp's 0600).
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0)
        ::fchmod(fd, existing.st_mode & 07777);
    // Only the first error is kept, so the message names what failed first; on any failure the
    // temporary is unlinked and the target is untouched.
    int failure = 0;
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0)
        failure = errno;
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure == 0 && ::rename(temporary.c_str(), path.c_str()) != 0)
        failure = errno;
    if (failure != 0) {
        std::cerr << "quorvane: cannot write " << path << ": " << std::strerror(failure) << '\n';
        ::unlink(temporary.c_str());
        return false;
    }
    // Syncs the folder after the rename so that the new name itself survives a crash.
    syncFolder(folder);
    return true;
}

bool writeFileInPlace(const fs::path& path, std::string_view bytes) {
    if (path.has_parent_path())
        createPrivateFolders(path.parent_path());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    bool written = fd >= 0 && writeAll(fd, bytes);
    if (fd >= 0 && ::close(fd) != 0)
        written = false;
    if (!written)
        std::cerr << "quorvane: cannot write " << path << ": " << std::strerror(errno) << '\n';
    return written;
}

std::optional<std::string> readFile(const fs::path& path, std::uintmax_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat status {};
    // Anything but a regular file is refused, as is one already larger than maxBytes.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[65536];
    while (true) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return std::nullopt;
        }
        if (count == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(count));
        // A file grown past maxBytes since fstat is refused rather than read on.
        if (bytes.size() > maxBytes) {
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return bytes;
}

std::optional<fs::path> setAside(const fs::path& file,
                                 std::initializer_list<std::string_view> companionSuffixes) {
    // A name is free only when it and every companion name beside it are free, so the file and its
    // companions share one number.
    const auto isFree = [&](const fs::path& aside) {
        if (isTaken(aside))
            return false;
        for (const std::string_view suffix : companionSuffixes) {
            if (isTaken(withSuffix(aside, suffix)))
                return false;
        }
        return true;
    };
    fs::path aside = withSuffix(file, ".unreadable");
    // For "db", with "db.unreadable" taken, "db.unreadable.2" is tried next, then ".3", and so on.
    for (int number = 2; !isFree(aside); ++number)
        aside = withSuffix(file, ".unreadable." + std::to_string(number));
    const auto move = [](const fs::path& from, const fs::path& to) {
        if (::rename(from.c_str(), to.c_str()) == 0)
            return true;
        std::cerr << "quorvane: cannot set " << from << " aside: " << std::strerror(errno) << '\n';
        return false;
    };
    const bool fileIsThere = isTaken(file);
    bool movedCompanion = false;
    for (const std::string_view suffix : companionSuffixes) {
        const fs::path companion = withSuffix(file, suffix);
        if (!isTaken(companion))
            continue;
        // A companion that cannot be moved stops everything before the file is touched.
        if (!move(companion, withSuffix(aside, suffix)))
            return std::nullopt;
        movedCompanion = true;
    }
    // The file is moved when it is there, or when no companion moved; in that case the rename of
    // an absent file fails and answers none.
    if ((fileIsThere || !movedCompanion) && !move(file, aside))
        return std::nullopt;
    syncFolder(file.has_parent_path() ? file.parent_path() : fs::path("."));
    return aside;
}

} // namespace core

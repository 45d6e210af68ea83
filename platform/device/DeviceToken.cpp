/*
 * Loads this installation's token from its hex file, or makes new random bytes and saves them
 * atomically before handing them out. The text function formats any token as grouped hex.
 */
#include "platform/device/DeviceToken.h"

#include "platform/core/Paths.h"
#include "platform/core/Text.h"

#include <cerrno>
#include <sys/random.h>
#include <sys/stat.h>

namespace device {

namespace {

std::optional<std::string> randomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    std::size_t filled = 0;
    while (filled < count) {
        // getrandom may fill fewer bytes than asked, so the loop asks again for the rest; EINTR
        // retries, any other error gives up.
        const ssize_t got = ::getrandom(bytes.data() + filled, count - filled, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        filled += static_cast<std::size_t>(got);
    }
    return bytes;
}

} // namespace

std::filesystem::path DeviceToken::file() {
    return core::Paths::library() / "deviceToken";
}

std::optional<std::string> DeviceToken::current() {
    const std::filesystem::path path = file();
    if (auto kept = core::readFile(path)) {
        // Hex that does not decode to exactly size bytes counts as no token and is replaced.
        if (auto bytes = core::bytesFromHex(core::trim(*kept)); bytes && bytes->size() == size) {
            return bytes;
        }
    }
    auto made = randomBytes(size);
    if (!made) {
        return std::nullopt;
    }
    ::chmod(path.c_str(), S_IRUSR | S_IWUSR); // a replaced file keeps its mode: make sure it is private
    if (!core::writeFileAtomically(path, core::hexText(*made) + "\n")) {
        return std::nullopt;
    }
    return made;
}

std::string DeviceToken::text(std::string_view token) {
    const std::string hex = core::hexText(token);
    std::string grouped;
    grouped.reserve(hex.size() + hex.size() / 8);
    for (std::size_t i = 0; i < hex.size(); ++i) {
        // A blank goes before every eighth digit but the first: 64 digits give eight groups and
        // seven blanks, 71 characters.
        if (i > 0 && i % 8 == 0) {
            grouped += ' ';
        }
        grouped += hex[i];
    }
    return grouped;
}

} // namespace device

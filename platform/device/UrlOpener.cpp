/*
 * Checks addresses against a small scheme allow-list, records each accepted one, and can hand it
 * to the desktop handler through posix_spawnp with an explicit argument vector and environment.
 * canOpenURL is static and touches no state. openURL takes the lock only to record the address and
 * read the desktop switch, then spawns outside the lock.
 */
#include "platform/device/UrlOpener.h"

#include "platform/core/OwnEnvironment.h"

#include <algorithm>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

namespace device {

namespace {

bool isPrintableAscii(char c) {
    // Excludes space, control characters, DEL and every byte above 0x7f, whether char is signed or
    // not.
    return c > 0x20 && c < 0x7f;
}

std::string lowercase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as no display.
        if (value && *value) {
            return true;
        }
    }
    return false;
}

} // namespace

UrlOpener& UrlOpener::shared() {
    static auto* opener = new UrlOpener();
    return *opener;
}

bool UrlOpener::canOpenURL(std::string_view url) {
    if (url.empty() || url.size() > maxLength || !std::all_of(url.begin(), url.end(), isPrintableAscii)) {
        return false;
    }
    const auto colon = url.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    const std::string scheme = lowercase(url.substr(0, colon));
    const std::string_view rest = url.substr(colon + 1);
    if (scheme == "tel") {
        return !rest.empty();
    }
    if (scheme == "http" || scheme == "https") {
        if (!rest.starts_with("//")) {
            return false;
        }
        const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
        return !authority.empty();
    }
    return false;
}

bool UrlOpener::openURL(std::string_view url) {
    if (!canOpenURL(url)) {
        return false;
    }
    const std::string address(url);
    bool onDesktop = false;
    {
        std::lock_guard lock(mutex_);
        // Recorded before the handler is started, so opened() lists it even when the spawn then
        // fails.
        opened_.push_back(address);
        onDesktop = opensOnDesktop_;
    }
    if (onDesktop && hasDisplay()) {
        return startDesktopHandler(address);
    }
    return true;
}

bool UrlOpener::startDesktopHandler(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    // argv needs mutable char*, hence the local copies whose buffers outlive the spawn call.
    char* argv[] = {program.data(), argument.data(), nullptr};
    std::vector<std::string> environment = core::OwnEnvironment::forChildren();
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
        return false;
    }
    // The handler may keep running; collect its exit off the caller's thread so no zombie is left.
    std::thread([child] {
        int status = 0;
        ::waitpid(child, &status, 0);
    }).detach();
    return true;
}

std::vector<std::string> UrlOpener::opened() const {
    std::lock_guard lock(mutex_);
    return opened_;
}

void UrlOpener::setOpensOnDesktop(bool opens) {
    std::lock_guard lock(mutex_);
    opensOnDesktop_ = opens;
}

void UrlOpener::reset() {
    std::lock_guard lock(mutex_);
    opened_.clear();
    opensOnDesktop_ = false;
}

} // namespace device

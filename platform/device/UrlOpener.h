#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace device {

// Opens addresses outside the application: "tel:" (a phone call) and http(s) web pages, nothing
// else. Each address opened is recorded for tests. When the host has switched desktop opening on
// and a display is present, the desktop's handler (xdg-open) is started with the address as its
// one argument, without a shell. Any thread.
class UrlOpener {
public:
    static constexpr std::size_t maxLength = 4096;

    static UrlOpener& shared();

    // Whether the address is one this opener accepts: a "tel", "http" or "https" scheme (any case),
    // a non-empty rest (a host for http and https), printable ASCII only and no blanks.
    static bool canOpenURL(std::string_view url);
    // False for an address that is not accepted, or when the desktop's handler cannot be started.
    bool openURL(std::string_view url);

    std::vector<std::string> opened() const;

    // Off by default, so that no test ever starts a program on the developer's desktop; the
    // application's host switches it on.
    void setOpensOnDesktop(bool opens);

    void reset();

private:
    UrlOpener() = default;

    static bool startDesktopHandler(const std::string& url);

    mutable std::mutex mutex_;
    std::vector<std::string> opened_;
    bool opensOnDesktop_ = false;
};

} // namespace device

#pragma once

#include <string>

namespace ui {

// The phone: its platform version ("9.0" unless a test sets another) and its name.
class Device {
public:
    static Device& shared();

    const std::string& systemVersion() const { return systemVersion_; }
    // The version read as a number, as the screens compare it ("8.1" gives 8.1).
    double systemVersionNumber() const;
    void setSystemVersion(std::string version) { systemVersion_ = std::move(version); }
    void reset() { systemVersion_ = "9.0"; }

private:
    std::string systemVersion_ = "9.0";
};

} // namespace ui

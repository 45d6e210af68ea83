#pragma once

#include "service/NamedWatch.h"

// A request's watch named by code that does not hold it yet: each use gives way to the watch its
// screen holds (ScreenWatch) or to an owner of the current watch, and then this goes.
struct UnheldWatch : private NamedWatch::Issuer {
    static NamedWatch named(std::optional<std::string> deviceId) { return issue(std::move(deviceId)); }
};

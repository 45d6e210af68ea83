#pragma once

#include "service/NamedWatch.h"

// The watch a test's request names.
struct TestWatch : private NamedWatch::Issuer {
    static NamedWatch named(std::optional<std::string> deviceId) { return issue(std::move(deviceId)); }
};

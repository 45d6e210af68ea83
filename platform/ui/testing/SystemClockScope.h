#pragma once

#include "platform/core/Clock.h"
#include "platform/core/ManualClock.h"

#include <memory>

namespace ui::testing {

// The system's clock in place of a harness's virtual one while it lives; the virtual one, which the
// harness keeps, comes back after it. For what only real time shows (a race as a person meets it, a
// benchmark of the running application).
class SystemClockScope {
public:
    explicit SystemClockScope(core::ManualClock& virtualClock) : virtual_(virtualClock) {
        core::Clock::install(std::make_shared<core::SystemClock>());
    }
    ~SystemClockScope() {
        core::Clock::install(std::shared_ptr<core::Clock>(&virtual_, [](core::Clock*) {}));
    }
    SystemClockScope(const SystemClockScope&) = delete;
    SystemClockScope& operator=(const SystemClockScope&) = delete;

private:
    core::ManualClock& virtual_;
};

} // namespace ui::testing

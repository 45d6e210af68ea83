/*
 * Converts the monotonic clock's time since its epoch to seconds as a double.
 */
#include "platform/ui/MediaTime.h"

#include "platform/core/Clock.h"

namespace ui {

double currentMediaTime() {
    return std::chrono::duration<double>(core::monotonicNow().time_since_epoch()).count();
}

} // namespace ui

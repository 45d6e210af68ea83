#pragma once

namespace ui {

// Seconds on the clock that layer animations are timed by (the monotonic clock, virtual in tests).
double currentMediaTime();

} // namespace ui

/*
 * Holds at most one pending transition end in a process-wide slot. start first finishes whatever
 * is pending, then either runs the new finish at once or stores it with a timer that calls
 * finishPending after the duration. isInFlight reports whether a stored finish remains.
 */
#include "platform/ui/Transition.h"

#include "platform/core/Timer.h"

#include <memory>

namespace ui {

namespace {
struct Pending {
    std::function<void()> finish;
    std::shared_ptr<core::Timer> timer;
};
Pending& pending() {
    static Pending state;
    return state;
}
} // namespace

void Transition::start(bool animated, double duration, std::function<void()> finish) {
    finishPending();
    if (!animated) {
        finish();
        return;
    }
    pending().finish = std::move(finish);
    pending().timer = core::Timer::scheduledTimer(duration, false, [](core::Timer&) { finishPending(); });
}

void Transition::finishPending() {
    Pending& state = pending();
    if (!state.finish) {
        return;
    }
    // Moved out and the slot cleared before it runs, so a finish that starts another transition
    // finds an empty slot and is not run twice.
    auto finish = std::move(state.finish);
    state.finish = nullptr;
    // Without invalidation the old timer could fire later and end a transition started after this
    // one.
    if (state.timer) {
        state.timer->invalidate();
        state.timer.reset();
    }
    finish();
}

bool Transition::isInFlight() {
    return static_cast<bool>(pending().finish);
}

} // namespace ui

/*
 * Gives the one shared health state, checked to be called on the main thread.
 */
#include "settings/HealthState.h"

#include "platform/ui/MainThread.h"

HealthState& HealthState::shared() {
    ui::assertMainThread();
    static HealthState state;
    return state;
}

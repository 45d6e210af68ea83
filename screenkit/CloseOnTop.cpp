/*
 * Runs a close at once when the screen is the top of its navigation stack, and otherwise keeps it
 * in pending_ until screenDidAppear finds the screen on top again. A later close replaces a kept
 * one, and a close that runs at once drops it.
 */
#include "screenkit/CloseOnTop.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/NavigationController.h"

namespace {

// The navigation stack the screen is the top of; none while another screen is above it.
std::shared_ptr<ui::NavigationController> stackTopped(ui::ViewController& screen) {
    const auto navigation = screen.navigationController();
    return navigation && navigation->topViewController().get() == &screen ? navigation : nullptr;
}

} // namespace

void CloseOnTop::close(ui::ViewController& screen, Close action) {
    if (const auto navigation = stackTopped(screen)) {
        pending_ = nullptr;
        action(*navigation);
        return;
    }
    pending_ = std::move(action);
}

void CloseOnTop::pop(ui::ViewController& screen) {
    close(screen, [](ui::NavigationController& navigation) { navigation.popViewController(true); });
}

void CloseOnTop::screenDidAppear(ui::ViewController& screen) {
    if (!pending_)
        return;
    // The post makes the close run on the main loop's next turn. The weak reference makes the post
    // do nothing once the screen is gone, and pending_ is checked again because a direct close may
    // have cleared it in the meantime.
    core::RunLoop::main().post([this, weak = screen.weak_from_this()] {
        const auto alive = weak.lock();
        if (!alive || !pending_)
            return;
        if (const auto navigation = stackTopped(*alive)) {
            // A moved-from std::function is in an unspecified state, hence the explicit reset. The
            // action then runs from a local, so pending_ is empty whatever the action does.
            const Close action = std::move(pending_);
            pending_ = nullptr;
            action(*navigation);
        }
    });
}

/*
 * Registers each callback under the token with the shared notification centre, wrapped to run on
 * the main queue; the destructor removes every registration of that token.
 */
#include "platform/ui/MainThreadObservers.h"

#include "platform/core/DispatchQueue.h"

namespace ui {

MainThreadObservers::MainThreadObservers() : token_(std::make_shared<int>(0)) {}

MainThreadObservers::~MainThreadObservers() {
    core::NotificationCenter::shared().removeObserver(static_cast<const void*>(token_.get()));
}

void MainThreadObservers::add(std::string name, std::function<void(const core::Notification&)> onMain) {
    // Kept in a shared pointer, so each post's queued task copies a pointer, not the callback.
    auto shared = std::make_shared<std::function<void(const core::Notification&)>>(std::move(onMain));
    core::NotificationCenter::shared().addObserver(
        token_, std::move(name), [shared](const core::Notification& notification) {
            core::DispatchQueue::main().runOrAsync([shared, notification] { (*shared)(notification); });
        });
}

} // namespace ui

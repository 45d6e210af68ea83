#pragma once

#include "platform/core/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "shell/tests/ScreenTest.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Screen tests of the school guardian and the geofences: the demo account signed in (its watches in
// the local store, watch 2001 current), the screens opened as the root container opens them, and what
// the simulated service received.
class GuardScreenTest : public ScreenTest {
protected:
    void SetUp() override;

    // Posts the notification and answers the screen it pushed, once the service has received the
    // screen's first request (of that action).
    template <typename Screen>
    std::shared_ptr<Screen> open(const std::string& notification, const std::string& action) {
        const std::size_t before = requestsOf(action).size();
        core::NotificationCenter::shared().post(notification);
        waitForAction(action, before + 1);
        harness.settle();
        return std::dynamic_pointer_cast<Screen>(navigation->topViewController());
    }
    // Pops back to the root container.
    void closeScreens();

    // The requests of the action received since the test began, oldest first.
    std::vector<simulator::RecordedRequest> requestsOf(const std::string& action) const;
    // The parameters of the latest request of the action; empty when there was none.
    std::vector<std::pair<std::string, std::string>> lastParameters(const std::string& action) const;
    // Waits until the service has received this many requests of the action in all.
    bool waitForAction(const std::string& action, std::size_t count = 1);

    template <typename Cell> std::shared_ptr<Cell> cellAt(ui::TableView& table, int row) {
        return std::dynamic_pointer_cast<Cell>(table.cellForRowAtIndexPath({0, row}));
    }

};

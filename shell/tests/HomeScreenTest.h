#pragma once

#include "platform/ui/testing/Harness.h"
#include "shell/CenterViewController.h"
#include "simulator/SimulatedService.h"
#include "store/DeviceModel.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class DataManager;
namespace core {
class UserSettings;
}

// A home screen test against the simulated service: the demo account's settings as sign-in leaves
// them, its first watch stored as the watch-list import does, virtual time.
class HomeScreenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static core::UserSettings& defaults();

    // Stores the watch, its last position and one cached address, lets the test change the store,
    // then shows the screen and waits until the service has the requests that building sends.
    void build(const std::function<void(DataManager&)>& adjust = {});
    // Stops the poll and waits until its thread has let its timer go.
    void stopPolling();
    // One tick of the poll and everything it causes: the requests of the poll and of the screen have
    // ended and their replies have been handled, and what they handed to the main thread has run.
    void tick();
    // Waits until no request of the poll or of the screen is still running.
    bool waitForReplies();

    // Lets replies arrive over loopback and their main-thread work run.
    bool waitFor(const std::function<bool()>& condition);
    // Runs what the poll and the replies have handed to the main thread so far.
    void settle();
    std::size_t countOf(const std::string& action) const;
    std::vector<simulator::RecordedRequest> sent(const std::string& action) const;

    ui::testing::Harness harness;
    simulator::SimulatedService service;
    DeviceModel watch;
    std::shared_ptr<CenterViewController> screen;

private:
    long restingHolders_ = 0;
};

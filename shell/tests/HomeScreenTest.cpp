#include "shell/tests/HomeScreenTest.h"

#include "platform/core/RunLoop.h"
#include "platform/core/UserSettings.h"
#include "platform/device/LocationServices.h"
#include "screenkit/AssociationRequests.h"
#include "shell/HomePoll.h"
#include "shell/tests/HomeScreenStore.h"
#include "store/DataManager.h"

void HomeScreenTest::SetUp() {
    // Each test is a run of its own: no association request asked or answered before it.
    AssociationRequests::forgetAll();
    ASSERT_TRUE(service.start()) << service.problem();
    service.useAsServiceEndpoint();
    device::LocationServices::shared().reset();
    defaults().set("LoginId", "1001");
    defaults().set("binnumber", "860000000000001");
    defaults().set("Type2", "1");
    defaults().set("Type3", "1");
    defaults().set("Type9", "1");
    watch = shell::testing::demoWatch();
}

void HomeScreenTest::TearDown() {
    if (screen) {
        stopPolling();
        settle();
    }
    service.stop();
}

core::UserSettings& HomeScreenTest::defaults() {
    return core::UserSettings::shared();
}

void HomeScreenTest::build(const std::function<void(DataManager&)>& adjust) {
    shell::testing::storeForHomeScreen(watch);
    if (adjust)
        adjust(DataManager::shareInstance());
    screen = std::make_shared<CenterViewController>();
    harness.show(screen);
    restingHolders_ = 2; // the test and the window
    EXPECT_TRUE(
        waitFor([&] { return countOf("CheckAppVersion") >= 1 && countOf("RefreshDeviceState") >= 1; }));
    EXPECT_TRUE(waitForReplies());
}

void HomeScreenTest::stopPolling() {
    screen->threadExit();
    EXPECT_TRUE(waitFor([&] { return !screen->isPolling(); }));
}

void HomeScreenTest::tick() {
    const std::size_t polls = countOf("GetNotification");
    harness.advance(HomePoll::kPollSeconds);
    EXPECT_TRUE(waitFor([&] { return countOf("GetNotification") > polls; }));
    EXPECT_TRUE(waitForReplies());
}

bool HomeScreenTest::waitForReplies() {
    // A request keeps its delegate until it has ended, or counts as on its way when the poll's thread
    // sent it: once none is, only the screen holds its poll and only the test and the window hold the
    // screen, every reply has been handled.
    return waitFor([&] {
        return screen->poll()->requestsOnTheirWay() == 0 && screen->poll().use_count() <= 1 &&
               screen.use_count() <= restingHolders_;
    });
}

bool HomeScreenTest::waitFor(const std::function<bool()>& condition) {
    const bool held = core::RunLoop::main().runUntil(condition);
    harness.runPending();
    return held;
}

void HomeScreenTest::settle() {
    harness.runPending();
}

std::size_t HomeScreenTest::countOf(const std::string& action) const {
    std::size_t count = 0;
    for (const auto& request : service.requests())
        count += request.action == action;
    return count;
}

std::vector<simulator::RecordedRequest> HomeScreenTest::sent(const std::string& action) const {
    std::vector<simulator::RecordedRequest> matching;
    for (const auto& request : service.requests()) {
        if (request.action == action)
            matching.push_back(request);
    }
    return matching;
}

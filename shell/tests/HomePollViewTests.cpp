// The home screen's poll on its own, against the simulated service on virtual time: what it hands
// to its view of the screen, recorded in place of the home screen.
#include "platform/core/RunLoop.h"
#include "platform/core/UserSettings.h"
#include "platform/ui/testing/Harness.h"
#include "screenkit/AssociationRequests.h"
#include "shell/HomePoll.h"
#include "shell/HomeScreenView.h"
#include "shell/tests/HomeScreenStore.h"
#include "simulator/SimulatedService.h"
#include "store/DataManager.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// The view changes as the poll hands them over, on the main thread only.
class RecordingHomeScreen final : public HomeScreenView {
public:
    // Records the device id (empty when absent) and the first position's latitude, or "none" when
    // no position is handed over, so a shown position reads as "storedLocation 2001 22.5".
    void showStoredLocation(const std::optional<std::string>& deviceId,
                            const std::vector<LocationModel>& positions) override {
        record("storedLocation " + deviceId.value_or("") + " " +
               (positions.empty() ? std::string("none") : positions.front().Latitude.value_or("")));
    }
    void showAddressLine(const std::string& line) override { record("addressLine " + line); }
    void showFixIcon(const std::string& imageName) override { record("fixIcon " + imageName); }
    // The flag is recorded as "numbered" or "blank", so a count of 2 with a number reads
    // "voiceBadge 2 numbered".
    void showVoiceBadge(long long voice, bool numbered) override {
        record("voiceBadge " + std::to_string(voice) + (numbered ? " numbered" : " blank"));
    }
    void showMessageDot(bool shown) override { record(shown ? "messageDot shown" : "messageDot hidden"); }
    void showAssociationAlert(const std::string& message, const std::string& deviceId,
                              const std::string& requesterId) override {
        record("associationAlert " + message + " " + deviceId + " " + requesterId);
    }
    void offerUpdate(long long latestVersion) override { record("offerUpdate " + std::to_string(latestVersion)); }
    void showLocateSpinner() override { record("locateSpinner"); }

    // Hands back a copy taken under the lock, so the test can read while the poll may still be
    // recording.
    std::vector<std::string> changes() const {
        std::lock_guard lock(mutex_);
        return changes_;
    }

private:
    // A call arriving off the main thread fails the test, with the change's own text as the
    // message, and is still recorded.
    void record(std::string change) {
        EXPECT_TRUE(core::RunLoop::isMainThread()) << change;
        std::lock_guard lock(mutex_);
        changes_.push_back(std::move(change));
    }

    mutable std::mutex mutex_;
    std::vector<std::string> changes_;
};

// Each test gets a fresh harness, a started simulated service, settings for a logged-in user, and
// a store holding the demo watch.
class HomePollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        AssociationRequests::forgetAll(); // each test a run of its own
        // If the service cannot start, its problem is reported and SetUp stops before anything
        // uses it.
        ASSERT_TRUE(service.start()) << service.problem();
        service.useAsServiceEndpoint();
        core::UserSettings& defaults = core::UserSettings::shared();
        defaults.set("LoginId", "1001");
        defaults.set("Type2", "1");
        // Leaves the store with the demo watch, one position for its id and one address cache
        // entry.
        shell::testing::storeForHomeScreen(shell::testing::demoWatch());
    }

    void TearDown() override {
        // The poll's thread is joined before the service stops, and only when a test started a
        // poll.
        if (poll)
            poll->stopAndJoin();
        service.stop();
    }

    // A poll of the demo watch with nothing shown yet, the address cache as it was loaded.
    void startPoll(const std::vector<LocationCache>& cache) {
        poll = std::make_shared<HomePoll>(view);
        // A non-empty cache makes its first entry the current cache and its last the latest one;
        // an empty cache leaves both as the state had them.
        poll->withState([&cache](HomeScreenState& state) {
            state.deviceModel = shell::testing::demoWatch();
            state.locationcacheArray = cache;
            if (!cache.empty()) {
                state.locationcache = cache.front();
                state.locationcache_lately = cache.back();
            }
        });
        // The thread starts only after the state is seeded, so the first tick already sees the
        // watch and the cache.
        poll->newThread();
    }

    // One tick, and its reply handled: a request counts as on its way until it has ended, and the
    // store's write holds the poll until it is shown.
    void tick() {
        // The count before the tick lets the wait below notice the request this tick makes.
        const std::size_t polls = service.requestCount();
        harness.advance(HomePoll::kPollSeconds);
        // When runUntil gives up, the assertion ends this helper, and the test goes on with what
        // was recorded.
        ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return service.requestCount() > polls; }));
        ASSERT_TRUE(core::RunLoop::main().runUntil(
            [&] { return poll->requestsOnTheirWay() == 0 && poll.use_count() <= 1; }));
        // Runs main-thread work queued by the handled reply, so the view changes are recorded
        // before the test reads them.
        harness.runPending();
    }

    ui::testing::Harness harness;
    simulator::SimulatedService service;
    std::shared_ptr<RecordingHomeScreen> view = std::make_shared<RecordingHomeScreen>();
    std::shared_ptr<HomePoll> poll;
};

// The reply's device state matches the second cache entry, so the address line is that entry's
// time, two spaces and its address, and its kind "2" gives lbs_icon; Voice 2 gives the numbered
// badge, Message 1 the shown dot, and the alert takes the requester id from Content up to its
// comma.
TEST_F(HomePollViewTest, TheChangesOfATickReachTheScreenInTheOrderThePollMadeThem) {
    service.setResultText(
        "GetNotification",
        json{{"Code", 1},
             {"NewList", {{{"DeviceID", "2001"}, {"Voice", 2}, {"Message", 1}, {"SMS", 0}, {"Photo", 0}}}},
             {"DeviceState", {{{"DeviceID", "2001"}, {"Latitude", "22.5"}, {"Longitude", "114.1"}}}},
             {"Notification", {{{"Type", 2}, {"DeviceID", "2001"}, {"Content", "3001,Grandma"}, {"Message", "asks"}}}}}
            .dump());
    startPoll({{"1.0", "2.0", "Somewhere", "1", "2026/11/29 10:00:00"},
               {"22.5", "114.1", "Futian", "2", "2026/11/29 11:00:00"}});
    tick();
    // The stored position must have been shown exactly once before the order of the other changes
    // is judged.
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] {
        const auto changes = view->changes();
        return std::count(changes.begin(), changes.end(), "storedLocation 2001 22.5") == 1;
    }));

    // The stored position is shown, as read back, once the store has it, whenever that is.
    std::vector<std::string> made = view->changes();
    // Removed because it may arrive anywhere among the other changes.
    std::erase(made, "storedLocation 2001 22.5");
    EXPECT_EQ(made, (std::vector<std::string>{"addressLine 2026/11/29 11:00:00  Futian", "fixIcon lbs_icon",
                                              "voiceBadge 2 numbered", "messageDot shown",
                                              "associationAlert asks 2001 3001"}));
    EXPECT_EQ(poll->withState([](const HomeScreenState& state) { return state.locationCar; }),
              (device::Coordinate{22.5, 114.1}))
        << "the cached position fell back to";
}

// After one tick the test drops its only reference to the view, and a second tick must still
// complete with the poll still polling.
TEST_F(HomePollViewTest, ThePollNeverKeepsItsScreenAndGoesOnWithoutIt) {
    service.setResultText(
        "GetNotification",
        json{{"Code", 1}, {"NewList", {{{"DeviceID", "2001"}, {"Voice", 1}, {"Message", 0}, {"SMS", 0}}}}}.dump());
    startPoll({});
    tick();
    // Message 0 hides the dot, and a reply without device state or notifications shows nothing
    // else.
    EXPECT_EQ(view->changes(), (std::vector<std::string>{"voiceBadge 1 numbered", "messageDot hidden"}));
    const std::weak_ptr<RecordingHomeScreen> gone = view;
    view.reset();
    EXPECT_TRUE(gone.expired()) << "the poll holds its screen weakly";
    tick();
    EXPECT_TRUE(poll->isPolling());
}

} // namespace

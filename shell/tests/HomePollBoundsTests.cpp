// The bounds of the home screen's poll against the simulated service, on virtual time: however many
// watches a reply's entries name, follow-ups go only to the watches the store holds, and the watch
// settings the entries write are saved once per reply.
#include "platform/core/Localization.h"
#include "platform/core/UserSettings.h"
#include "platform/ui/AlertView.h"
#include "shell/AppDelegate.h"
#include "shell/HomePoll.h"
#include "shell/tests/FileReplacements.h"
#include "shell/tests/HomeScreenTest.h"
#include "shell/tests/TestCaseName.h"
#include "store/DataManager.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

constexpr const char* kOwnWatch = "860000000000001"; // 2001, the demo parent's

std::size_t openDescriptors() {
    std::size_t open = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++open;
    return open;
}

class HomePollBoundsTest : public HomeScreenTest {
protected:
    // The profile, settings and phone-book entries of each of `watches` watches from 3001 on, none
    // of which the store holds.
    static json entriesForWatchesNotHeld(int watches) {
        json entries = json::array();
        constexpr int kTypes[] = {230, 231, 232};
        for (int i = 0; i < watches; ++i)
            entries.push_back({{"Type", kTypes[i % 3]}, {"DeviceID", std::to_string(3001 + i)}});
        return entries;
    }

    std::size_t refreshes() const {
        return countOf("GetDeviceDetail") + countOf("GetDeviceSet") + countOf("GetDeviceContact");
    }
};

// However many entries name watches or ask to follow one, the settings are saved at most once per
// reply, only the account's watches are asked about, and one reply raises a bounded number of
// association requests, each once.
struct SavedOnceCase {
    const char* name;
    std::vector<const char*> watches; // named in turn by profile, settings and phone-book entries
    std::size_t refreshes;
    const char* noDeviceId; // NODeviceID after the reply
    // Association requests for the account's watch from as many parents (5000 on) or from one, each
    // followed by a phone-book entry of that watch, as the service sends them; then what they leave.
    int associationRequests = 0;
    bool oneParent = false;
    std::size_t raised = 0; // alerts shown and pending rows stored
    const char* noUseId = "none";
    const char* addSuccess = "0";
};

class HomePollSavedOnceTest : public HomePollBoundsTest,
                              public ::testing::WithParamInterface<SavedOnceCase> {};

TEST_P(HomePollSavedOnceTest, TheEntriesOfAReplySaveTheSettingsAtMostOnce) {
    const SavedOnceCase& saved = GetParam();
    json entries = json::array();
    for (const int type : {230, 231, 232}) {
        for (const char* deviceId : saved.watches)
            entries.push_back({{"Type", type}, {"DeviceID", deviceId}});
    }
    for (int i = 0; i < saved.associationRequests; ++i) {
        const std::string requester = std::to_string(5000 + (saved.oneParent ? 0 : i));
        entries.push_back({{"Type", 2},
                           {"DeviceID", "2001"},
                           {"Content", requester + ",Parent " + requester},
                           {"Message", "Parent " + requester + " asks"}});
        entries.push_back({{"Type", 232}, {"DeviceID", "2001"}});
    }
    service.setResultText("GetNotification", json{{"Code", 1}, {"Notification", entries}}.dump());
    build([](DataManager& store) {
        DeviceModel other;
        other.DeviceID = "2002";
        other.BindNumber = "860000000000002";
        store.addFavourite(other);
    });
    defaults().set("NODeviceID", "none");
    defaults().set("NOUseID", "none");
    const auto pendingRows = [] {
        const auto rows = DataManager::shareInstance().isSelectContactTable(kOwnWatch);
        return static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), [](const ContactModel& row) {
            return row.DeviceContactId == std::optional<std::string>("100000000");
        }));
    };
    defaults().synchronize(); // what the set-up saved is written before the counting starts
    shell::testing::FileReplacements saves(defaults().file());
    tick();
    EXPECT_EQ(refreshes(), saved.refreshes);
    defaults().synchronize();
    EXPECT_LE(saves.count(), 1u) << "the settings file";
    EXPECT_EQ(defaults().string("NODeviceID"), saved.noDeviceId);
    EXPECT_EQ(defaults().string("NOUseID"), saved.noUseId);
    EXPECT_EQ(defaults().string("addSuccess"), saved.addSuccess);
    EXPECT_EQ(pendingRows(), saved.raised);
    std::size_t alerts = 0;
    for (; harness.alert() && alerts <= saved.raised; ++alerts)
        harness.answerAlert(core::localized("cancel"));
    EXPECT_EQ(alerts, saved.raised);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, HomePollSavedOnceTest,
    ::testing::Values(SavedOnceCase{"ThreeWatchesNotStoredAskNothing", {"3001", "3002", "3003"}, 0, "none"},
                      SavedOnceCase{"TheAccountsTwoWatchesInTurn", {"2001", "2002", "3001"}, 6, "2002"},
                      // Each phone-book entry right after a request is the request's own: not fetched.
                      SavedOnceCase{"AssociationRequestsBetweenPhoneBookEntries", {"2001"}, 3, "2001", 3, false,
                                    3, "5002", "0"},
                      SavedOnceCase{"TheSameRequestThreeTimes", {}, 0, "2001", 3, true, 1, "5000", "0"},
                      // Past the bound the requests are left to the message record.
                      SavedOnceCase{"TwentyThousandAssociationRequests", {}, 0, "2001", 20000, false,
                                    HomePoll::kAssociationRequestsPerReply, "24999", "0"}),
    shell::testing::caseName<SavedOnceCase>);

TEST_F(HomePollBoundsTest, TwentyThousandWatchesNotStoredKeepTheDescriptorsBoundedAndTheQuitQuick) {
    build();
    defaults().synchronize(); // what the set-up saved is written before the counting starts
    shell::testing::FileReplacements saves(defaults().file());
    tick(); // the poll's own connection is open from now on
    const std::size_t descriptorsBefore = openDescriptors();
    service.setResultText("GetNotification",
                          json{{"Code", 1}, {"Notification", entriesForWatchesNotHeld(20000)}}.dump());
    tick();
    EXPECT_EQ(refreshes(), 0u);
    EXPECT_LE(openDescriptors(), descriptorsBefore + 2) << "no connection per watch";
    defaults().synchronize();
    EXPECT_LE(saves.count(), 1u);

    const auto quitting = std::chrono::steady_clock::now();
    std::make_shared<AppDelegate>()->applicationWillTerminate();
    EXPECT_LT(std::chrono::steady_clock::now() - quitting, std::chrono::seconds(10));
    EXPECT_FALSE(screen->isPolling());
}

} // namespace

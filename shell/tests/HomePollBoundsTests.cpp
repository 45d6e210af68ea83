// The bounds of the home screen's poll against the simulated service, on virtual time: however many
// watches a reply's entries name, follow-ups go only to the watches the store holds, and the watch
// settings the entries write are saved once per reply.
#include "platform/core/UserSettings.h"
#include "shell/AppDelegate.h"
#include "shell/HomePoll.h"
#include "shell/tests/FileReplacements.h"
#include "shell/tests/HomeScreenTest.h"

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using nlohmann::json;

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
        for (int watch = 0; watch < watches; ++watch)
            entries.push_back({{"Type", kTypes[watch % 3]}, {"DeviceID", std::to_string(3001 + watch)}});
        return entries;
    }

    std::size_t refreshes() const {
        return countOf("GetDeviceDetail") + countOf("GetDeviceSet") + countOf("GetDeviceContact");
    }
};

TEST_F(HomePollBoundsTest, EntriesNamingWatchesNotStoredSendNothingAndSaveTheSettingsAtMostOnce) {
    json entries = json::array();
    for (const char* watch : {"3001", "3002", "3003"}) {
        for (const int type : {230, 231, 232})
            entries.push_back({{"Type", type}, {"DeviceID", watch}});
    }
    service.setResultText("GetNotification", json{{"Code", 1}, {"Notification", entries}}.dump());
    build();
    defaults().set("NODeviceID", "2001");
    shell::testing::FileReplacements saves(defaults().file());
    tick();
    EXPECT_EQ(refreshes(), 0u);
    EXPECT_LE(saves.count(), 1u) << "the settings file";
    EXPECT_EQ(defaults().string("NODeviceID"), "2001") << "no entry named a watch of the account";
}

TEST_F(HomePollBoundsTest, TwentyThousandWatchesNotStoredKeepTheDescriptorsBoundedAndTheQuitQuick) {
    service.setResultText("GetNotification",
                          json{{"Code", 1}, {"Notification", entriesForWatchesNotHeld(20000)}}.dump());
    build();
    const std::size_t descriptorsBefore = openDescriptors();
    shell::testing::FileReplacements saves(defaults().file());
    tick();
    EXPECT_EQ(refreshes(), 0u);
    EXPECT_LE(openDescriptors(), descriptorsBefore + 4) << "no connection per watch";
    EXPECT_LE(saves.count(), 1u);

    const auto quitting = std::chrono::steady_clock::now();
    std::make_shared<AppDelegate>()->applicationWillTerminate();
    EXPECT_LT(std::chrono::steady_clock::now() - quitting, std::chrono::seconds(10));
    EXPECT_FALSE(screen->isPolling());
}

} // namespace

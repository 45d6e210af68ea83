/*
 * Gives the settings tests a shared fixture. It signs in with a phone-language default, reaches
 * the settings screen through the side menu, and scrolls table cells into view before reading
 * them. It also reads back state from two places: the simulated service's store, and the local
 * settings table keyed by the current bind number. sendAndSettle ties a user step to its network
 * round trip by counting requests and toasts before and after the step. The current watch is the
 * "binnumber" default, so selectWatch or a sign-in must set it before storedSettings or
 * storeSetting read it.
 */
#include "settings/tests/SettingsScreenTest.h"

#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/kit/Toast.h"
#include "screenkit/WatchCapabilities.h"
#include "settings/WatchSetViewController.h"
#include "shell/LeftViewController.h"
#include "shell/SideslipViewController.h"
#include "store/DataManager.h"

void SettingsScreenTest::SetUp() {
    ScreenTest::SetUp();
    // Set before the sign-in screen appears, so that screen starts in this language.
    defaults().set("currentLanguage_phone", "1");
    showSignIn();
}

void SettingsScreenTest::TearDown() {
    // Tests switch the UI language, so it is put back before the next test.
    core::Localization::setLanguage("en");
    ScreenTest::TearDown();
}

// Mirrors the watch selection. The bind number becomes current, and the K4 flag is recomputed from
// the first matching watch because the row layout depends on it. An unknown bind number fails the
// test.
void SettingsScreenTest::selectWatch(const std::string& bindNumber) {
    defaults().set("binnumber", bindNumber);
    const auto watches = DataManager::shareInstance().isSelect(bindNumber);
    ASSERT_FALSE(watches.empty()) << bindNumber;
    WatchCapabilities::setIsK4Watch(WatchCapabilities::computeIsK4Watch(watches.front()));
}

std::shared_ptr<WatchSetViewController> SettingsScreenTest::openSettings() {
    // Position 1 of the stack is the side-slip container pushed over the sign-in screen. If
    // something else is there, null is returned.
    auto container = std::dynamic_pointer_cast<SideslipViewController>(navigation->viewControllers().at(1));
    if (!container)
        return nullptr;
    // Posting "showLeft" opens the side menu, where section 0, row 1 is the settings entry.
    core::NotificationCenter::shared().post("showLeft");
    harness.settle();
    harness.selectRow(*container->leftControl()->tableView(), {0, 1});
    harness.settle();
    return top<WatchSetViewController>();
}

std::shared_ptr<ui::TableViewCell> SettingsScreenTest::cellAt(ui::TableView& table, int section, int row) {
    // The cell is scrolled to and pending work is run first, so that the table has made a cell for
    // a row that was off screen.
    table.scrollToRowAtIndexPath({section, row});
    harness.runPending();
    return table.cellForRowAtIndexPath({section, row});
}

// Throws rather than asserting because a reference must be returned.
ui::Switch& SettingsScreenTest::switchOf(ui::TableView& table, int section, int row) {
    const auto cell = cellAt(table, section, row);
    if (!cell)
        throw std::runtime_error("no cell in view");
    auto* toggle = harness.find<ui::Switch>(cell.get());
    if (!toggle)
        throw std::runtime_error("no switch in the row");
    return *toggle;
}

void SettingsScreenTest::tapSwitchOf(ui::TableView& table, int section, int row) {
    harness.tap(switchOf(table, section, row));
}

nlohmann::json SettingsScreenTest::serviceSettings(const std::string& deviceId) {
    // Stays null when the store has no such device. It becomes an empty object when the device has
    // no DeviceSet.
    nlohmann::json settings;
    service.withStore([&](simulator::SimulatorStore& store) {
        if (const auto device = store.device(deviceId))
            settings = device->value("DeviceSet", nlohmann::json::object());
    });
    return settings;
}

DeviceSetModel SettingsScreenTest::storedSettings() {
    const auto settings = DataManager::shareInstance().isSelectDeviceSetTable(defaults().string("binnumber"));
    // A default model when the current watch has no settings row.
    return settings.empty() ? DeviceSetModel{} : settings.front();
}

void SettingsScreenTest::storeSetting(const char* column, const std::optional<std::string>& value) {
    DataManager::shareInstance().updataSQLAndTypeAndValueAndBindle("device_set", column, value,
                                                                   defaults().string("binnumber"));
}

std::vector<std::string> SettingsScreenTest::toastsSince(std::size_t from) const {
    const auto all = harness.toasts();
    // The start is clamped to the size, so a start past the end gives an empty list.
    return {all.begin() + static_cast<long>(std::min(from, all.size())), all.end()};
}

void SettingsScreenTest::sendAndSettle(const std::function<void()>& step) {
    // Counted before the step so that only toasts caused by this step are waited for.
    const std::size_t before = ui::kit::Toast::shown().size();
    const std::size_t requests = service.requestCount();
    step();
    // The reply is handled once its toast shows (every reply of these screens shows one) or the
    // screen has moved on.
    ASSERT_TRUE(waitFor([&] { return service.requestCount() > requests; }));
    // This result is not asserted. A reply without a toast only costs the wait, and settle still
    // runs.
    waitFor([&] { return ui::kit::Toast::shown().size() > before; });
    harness.settle();
}

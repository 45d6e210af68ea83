#pragma once

#include "platform/ui/NavigationController.h"
#include "shell/tests/ScreenTest.h"
#include "store/DeviceSetModel.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

class WatchSetViewController;
namespace ui {
class Switch;
class TableView;
class TableViewCell;
class View;
} // namespace ui

// A settings-screen test: signed in against the simulated service, the root container on the stack
// with the sign-in screen beneath, and ways to reach the settings screen and to read what the
// service received and keeps.
class SettingsScreenTest : public ScreenTest {
protected:
    static constexpr const char* kDeviceAccount = "13800000004"; // watches 2006 (K4) and 2007 (LED firmware)

    void SetUp() override;
    void TearDown() override;

    // Makes the watch with the bind number the current one, as the watch selection does.
    void selectWatch(const std::string& bindNumber);
    // Opens the settings screen from the left menu.
    std::shared_ptr<WatchSetViewController> openSettings();
    // The screen on top, as the given kind.
    template <typename Screen> std::shared_ptr<Screen> top() const {
        return std::dynamic_pointer_cast<Screen>(navigation->topViewController());
    }

    // The cell at the row, scrolled into view.
    std::shared_ptr<ui::TableViewCell> cellAt(ui::TableView& table, int section, int row);
    // Taps the switch of the row's cell.
    void tapSwitchOf(ui::TableView& table, int section, int row);
    ui::Switch& switchOf(ui::TableView& table, int section, int row);

    // The watch's "DeviceSet" as the service keeps it.
    nlohmann::json serviceSettings(const std::string& deviceId);
    // The current watch's stored settings.
    static DeviceSetModel storedSettings();
    // Writes a column of the current watch's settings row.
    static void storeSetting(const char* column, const std::optional<std::string>& value);

    // The texts of the toasts shown since the harness had shown that many.
    std::vector<std::string> toastsSince(std::size_t from) const;

    // Sends a step's request and waits for its reply to be handled.
    void sendAndSettle(const std::function<void()>& step);

    // Writes a picture of the window into the test output.
    void picture(const std::string& name);
};

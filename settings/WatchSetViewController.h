#pragma once

#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "screenkit/CloseOnTop.h"
#include "screenkit/ScreenWatch.h"
#include "service/WebServiceProtocol.h"
#include "settings/WatchSetRows.h"
#include "settings/WatchSetWorkingCopies.h"
#include "store/DeviceModel.h"
#include "store/DeviceSetModel.h"

#include <memory>
#include <optional>
#include <vector>

namespace ui {
class Button;
class Label;
class Switch;
} // namespace ui

// The settings screen of the watch it is opened for: its switches, the entries of its sub-screens with their
// current values, four remote commands and a save button. Editing changes only the working copies
// in the user settings (WatchSetWorkingCopies); the save sends them all in one "UpdateDeviceSet" and,
// once the service accepts it, stores what was sent. A command is sent at once, after a
// confirmation, with "SendDeviceCommand". A watch without a settings or watch record shows the
// defaults and sends nothing. Main thread only.
class WatchSetViewController : public ui::ViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public ui::AlertViewDelegate,
                               public WebServiceProtocol {
public:
    static constexpr int kSaveTag = 0;
    static constexpr int kCommandTag = 100;
    static constexpr double kRowHeight = 50;

    explicit WatchSetViewController(WatchArgument watch);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    int numberOfSections(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&,
                                                             const ui::IndexPath& indexPath) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView&, int section) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, int section) override;
    std::optional<double> heightForFooterInSection(ui::TableView&, int) override { return 0.0; }
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return kRowHeight;
    }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;

    // The buttons of the two-switch rows: 10 the class times, 11 the power schedule.
    void buutn(int tag);
    // Every switch: its tag names its working copy.
    void ONOFF(ui::Switch& sender);
    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;
    void saveButton();
    void WebServiceGetCompleted(WebService& request) override;
    void setviewinfo();

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::Button>& saveBtn() const { return saveBtn_; }
    const std::shared_ptr<ui::Label>& list_Label() const { return list_Label_; }
    const std::vector<std::vector<WatchSetRow>>& rows() const { return rows_; }

private:
    void readRecords();
    void updateSaveButtonState();
    std::string detailText(const WatchSetRow& row) const;
    std::string valueText(const WatchSetRow& row) const;
    void open(const WatchSetRow& row);
    void confirm(ServiceActions::DeviceCommand command);
    void push(const std::shared_ptr<ui::ViewController>& screen, const std::string& titleKey);
    std::shared_ptr<WebServiceProtocol> asDelegate();

    DeviceSetModel model_;
    DeviceModel deviceModel_;
    bool hasSettings_ = false;
    bool hasWatch_ = false;
    WatchSetCapabilities capabilities_;
    std::vector<std::vector<WatchSetRow>> rows_;
    // What the save in flight sent, stored once the service accepts it.
    std::optional<WatchSetWorkingCopies::Snapshot> sent_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::Button> saveBtn_;
    std::shared_ptr<ui::Label> list_Label_;
    CloseOnTop closing_;
    ScreenWatch watch_;
};

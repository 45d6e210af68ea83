#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "screenkit/CloseOnTop.h"
#include "screenkit/ScreenWatch.h"
#include "service/WebServiceProtocol.h"
#include "store/DeviceSetModel.h"

#include <array>
#include <memory>

namespace ui {
class Button;
class Label;
class Switch;
} // namespace ui

// The three alarms of the watch it is opened for, each with its time, its days and its switch. The
// editor (AlarmSetViewController) hands its result back through AlarmState, which the screen makes
// its watch's at each appearance; the save sends all three with "UpdateDeviceSet" and, once the
// service accepts them, stores what was sent and closes. The switches live only in the screen:
// every row build shows the record's flag again. A watch without a settings or watch record shows
// the defaults and sends nothing. Main thread only.
class WatchSetAlarmViewController : public ui::ViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public WebServiceProtocol {
public:
    // Laid out below the navigation bar.
    explicit WatchSetAlarmViewController(WatchArgument watch) : watch_(*this, std::move(watch)) {
        setEdgesForExtendedLayout(ui::RectEdgeNone);
    }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    int numberOfRowsInSection(ui::TableView&, int) override { return 3; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&,
                                                             const ui::IndexPath& indexPath) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView&, int) override { return std::string(); }
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return 50.0;
    }
    std::optional<double> heightForFooterInSection(ui::TableView&, int) override { return 0.0; }

    void ONOFF(ui::Switch& sender);
    void buutn(int tag);
    void saveButton();
    void WebServiceGetCompleted(WebService& request) override;
    void setviewinfo();

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::Button>& saveBtn() const { return saveBtn_; }
    const std::shared_ptr<ui::Label>& list_Label() const { return list_Label_; }

private:
    void readRecords();

    DeviceSetModel model_;
    bool hasRecords_ = false;
    std::array<bool, 3> alarmweek_{};
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::Button> saveBtn_;
    std::shared_ptr<ui::Label> list_Label_;
    CloseOnTop closing_;
    ScreenWatch watch_;
};

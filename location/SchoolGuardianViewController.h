#pragma once

#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/kit/ActionSheet.h"
#include "screenkit/ScreenWatch.h"
#include "service/WebServiceProtocol.h"
#include "store/DeviceModel.h"
#include "store/DeviceSetModel.h"

#include <array>
#include <memory>
#include <string>

namespace ui {
class Button;
class Label;
} // namespace ui
struct GuardEventContent;
struct ServiceReply;

// The school guardian of the watch it is opened for: the day's four events as the service reports them
// (arrived at school, left school, stayed on the way, arrived home), the school address, the class times, the
// latest arrive-home time, and the switch of the guardian at the service. Its "setting" button leads
// to the class schedule and to the home area.
//
// The report is kept in the user settings under the watch it belongs to, and the road stay's address
// under the position it was looked up for, so that neither is ever shown for another watch or another
// stay. A switch stores what it asked for into the record of the screen's watch. Main thread only;
// failed requests are not reported.
class SchoolGuardianViewController : public ui::ViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public ui::AlertViewDelegate,
                                     public ui::kit::ActionSheetDelegate,
                                     public WebServiceProtocol {
public:
    static constexpr int kReportTag = 0;
    static constexpr int kUpdateGuardTag = 1;
    static constexpr double kRowHeight = 134;
    static constexpr int kRows = 4;
    // The user settings that say whose report and which stay's address are stored.
    static constexpr const char* kReportDeviceKey = "SchoolGuardianDevice";
    static constexpr const char* kRoadAddressPointKey = "roadAddressPoint";

    explicit SchoolGuardianViewController(WatchArgument watch) : watch_(*this, std::move(watch)) {}

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void loadData();
    void showNext();
    void close();
    void down(ui::Button& sender);
    void setviewinfo();

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    void didClickOnButtonIndex(ui::kit::ActionSheet& sheet, int buttonIndex) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;
    void WebServiceGetCompleted(WebService& request) override;

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::Button>& closeBtn() const { return closeBtn_; }
    const std::shared_ptr<ui::Label>& schoolLabel() const { return schoolLabel_; }
    const std::shared_ptr<ui::Label>& classTime() const { return classTime_; }
    const std::shared_ptr<ui::Label>& laterTime() const { return laterTime_; }
    bool isExpanded(int row) const { return show_.at(static_cast<std::size_t>(row)); }

private:
    // The stored report's value for this watch: empty when the stored report is another watch's.
    // The labels above the table, the school's address on one line or two, and the table below them.
    void layoutHeader();
    double buttonTop();
    std::string reportValue(const char* key) const;
    std::string shownRoadAddress(const GuardEventContent& stay) const;
    void storeReport(const WebService& request, const ServiceReply& reply);
    void storeAddress(const WebService& request, const ServiceReply& reply);
    void switched(const WebService& request);
    void titleCloseButton();
    std::shared_ptr<WebServiceProtocol> asDelegate();

    ScreenWatch watch_;
    DeviceModel deviceModel_;
    DeviceSetModel setModel_;
    bool hasWatch_ = false;
    std::array<std::string, kRows> nameArr_;
    std::array<bool, kRows> show_{};
    std::shared_ptr<ui::Label> schoolLabel_;
    std::shared_ptr<ui::Label> classTime_;
    std::shared_ptr<ui::Label> laterTime_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::Button> closeBtn_;
    std::shared_ptr<ui::AlertView> alert_;
    std::shared_ptr<ui::kit::ActionSheet> sheet_;
};

#pragma once

#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "screenkit/ScreenWatch.h"
#include "service/ServiceActions.h"
#include "service/WebServiceProtocol.h"
#include "settings/HealthReadings.h"
#include "store/DeviceModel.h"
#include "store/DeviceSetModel.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Label;
class Switch;
} // namespace ui

// The health menu of the watch it is opened for: step counting, sleep monitoring and heart-rate
// measurement, each a row with its
// reading and a switch, as far as the watch's firmware offers them. Switching off sends at once;
// switching on asks first and sends after the answer, unless the stored states already match. The
// rows show what the menu holds: each switch as last set, each reading as the health state has it
// (switching step counting off clears the count, here as on the step screen).
// A store column changes only after "Code" 1, and only the one its request sent. Filling the
// health state (HealthState) for the step, heart-rate and sleep screens it opens. Main thread only;
// failed requests are not reported.
class HealthViewController : public ui::ViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate,
                             public ui::AlertViewDelegate,
                             public WebServiceProtocol {
public:
    enum class Row { Step, Sleep, Heart };
    static constexpr int kStepSwitchTag = 1;
    static constexpr int kSleepSwitchTag = 2;
    static constexpr int kHeartSwitchTag = 3;
    static constexpr int kUpdateTag = 0;
    static constexpr double kRowHeight = 50;

    // The rows a watch of that firmware shows, in order (empty firmware counts as "00000000").
    static std::vector<Row> rowsForFirmware(const std::string& currentFirmware);

    explicit HealthViewController(WatchArgument watch) : watch_(*this, std::move(watch)) {}

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void ONOFF(ui::Switch& toggle);
    void setviewinfo();

    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return kRowHeight;
    }
    std::optional<double> heightForHeaderInSection(ui::TableView&, int) override { return 5.0; }
    std::optional<double> heightForFooterInSection(ui::TableView&, int) override { return 0.0; }
    std::optional<std::string> titleForHeaderInSection(ui::TableView&, int) override { return std::string(); }
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;
    void WebServiceGetCompleted(WebService& request) override;

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::vector<Row>& rows() const { return rows_; }
    const std::string& strStepOnoff() const { return strStepOnoff_; }
    const std::string& strHeartOnoff() const { return strHeartOnoff_; }

private:
    void readWatch();
    // The switch's new state in the menu and the health state; off sends at once, on asks first.
    void changeSwitch(int tag, bool on);
    void send(ServiceActions::HealthCalculation calculation, const std::string& value);
    std::shared_ptr<WebServiceProtocol> asDelegate();

    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::Label> listLabel_;
    std::array<std::string, 3> setArray_;
    std::optional<DeviceModel> deviceModel_;
    // The watch's last report as the menu was opened: what a function turned on again shows.
    std::string reportedSteps_;
    HealthReadings::Health reportedHealth_;
    std::optional<DeviceSetModel> modelset_;
    std::vector<Row> rows_;
    std::string strStepOnoff_ = "0";
    std::string strHeartOnoff_ = "0";
    std::shared_ptr<ui::AlertView> alert_;
    ScreenWatch watch_;
};

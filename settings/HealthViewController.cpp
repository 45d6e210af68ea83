/*
 * Runs the health menu. On load it chooses the rows the watch's firmware offers and copies the
 * watch's last report into the shared health state; before each showing it reads the switch states
 * from the stored record. A switch turned by the user goes through ONOFF to changeSwitch, which
 * sets the menu's switch strings, the working copies in user settings and the health state. Off
 * sends at once, and on sends once the alert is answered unless all working copies already match
 * the record. A reply writes the sent health columns into the store, and a tap on a row pushes the
 * step, sleep or heart-rate screen for the same watch.
 */
#include "settings/HealthViewController.h"

#include "platform/core/Localization.h"
#include "platform/core/Text.h"
#include "platform/core/UserSettings.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "screenkit/SentParameter.h"
#include "screenkit/WatchCapabilities.h"
#include "service/ServiceActions.h"
#include "service/ServiceReply.h"
#include "service/WebService.h"
#include "settings/HealthReadings.h"
#include "settings/HealthState.h"
#include "settings/HealthTableViewCell.h"
#include "settings/SaveReply.h"
#include "settings/SleepViewController.h"
#include "settings/StepViewController.h"
#include "settings/heartViewController.h"
#include "store/DataManager.h"
#include "widgets/ScreenNavigationBar.h"

namespace {

constexpr double kTop = 64;
// Firmware markers matched by firmwareContainsAny: the first adds the heart-rate row, the second
// leaves no rows at all, and any text of the list drops the sleep row.
constexpr const char* kHeartRateFirmware = "1895";
constexpr const char* kNoRowsFirmware = "QMR_T6_E2_VORTELIK";
const std::vector<std::string> kNoMotionSensorFirmware{"K6_VORTELIK_V0.1", "K5_VORTELIK_V0.1",
                                                       "K5_VORTELIK_V0.3", "K5_TP_VORTELIK",
                                                       "K7_VORTELIK",      kNoRowsFirmware};

core::UserSettings& defaults() {
    return core::UserSettings::shared();
}

// Maps a switch tag to its working copy in user settings; any tag other than step or sleep maps to
// the heart-rate copy.
const char* settingOf(int tag) {
    return tag == HealthViewController::kStepSwitchTag    ? "step_set"
           : tag == HealthViewController::kSleepSwitchTag ? "sleep_set"
                                                          : "Heartrate_set";
}

} // namespace

std::vector<HealthViewController::Row>
HealthViewController::rowsForFirmware(const std::string& currentFirmware) {
    // The firmware text is wrapped in a record because the capability check reads it from one.
    DeviceModel watch;
    watch.CurrentFirmware = currentFirmware;
    // The no-rows marker wins over every other match, so a text matching it and the heart-rate
    // marker still gives no rows.
    if (WatchCapabilities::firmwareContainsAny(watch, {kNoRowsFirmware}))
        return {};
    // Step comes first whenever there are rows; the push order here is the order on screen.
    std::vector<Row> rows{Row::Step};
    if (!WatchCapabilities::firmwareContainsAny(watch, kNoMotionSensorFirmware))
        rows.push_back(Row::Sleep);
    // A heart-rate watch without the motion sensor shows the heart-rate row, not a sleep row it lacks.
    if (WatchCapabilities::firmwareContainsAny(watch, {kHeartRateFirmware}))
        rows.push_back(Row::Heart);
    return rows;
}

// The web service takes its delegate as a shared pointer; the cast finds this controller's
// WebServiceProtocol base.
std::shared_ptr<WebServiceProtocol> HealthViewController::asDelegate() {
    return std::dynamic_pointer_cast<WebServiceProtocol>(shared_from_this());
}

// Refreshes the watch's record and stored settings; either may be empty, and callers fall back on
// empty models.
void HealthViewController::readWatch() {
    deviceModel_ = watch_.record();
    modelset_ = watch_.settings();
}

void HealthViewController::viewDidLoad() {
    // The titles are indexed by Row's value, so their order must stay Step, Sleep, Heart.
    setArray_ = {core::localized("watch_step"), core::localized("watch_sleep"),
                 core::localized("watch_heart")};
    defaults().set("showRight", "0");
    defaults().set("showLeft", "1");
    view()->setBackgroundColor(gfx::Color::fromRGB255(239, 239, 244));
    setAutomaticallyAdjustsScrollViewInsets(false);
    ScreenNavigationBar::apply(*this);
    const ui::Rect bounds = view()->bounds();
    // Sized for three rows until rows_ is known; table and note are framed again below.
    tableView_ = std::make_shared<ui::TableView>(ui::Rect(0, kTop, bounds.width(), 3 * kRowHeight + 10));
    tableView_->setScrollEnabled(false);
    const auto self = std::static_pointer_cast<HealthViewController>(shared_from_this());
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    listLabel_ =
        std::make_shared<ui::Label>(ui::Rect(15, kTop + 3 * kRowHeight + 20, bounds.width() - 30, 60));
    listLabel_->setNumberOfLines(0);
    listLabel_->setFont(gfx::Font::systemFont(13));
    listLabel_->setTextColor(gfx::Color::darkGray());
    view()->addSubview(tableView_);
    view()->addSubview(listLabel_);

    watch_.follow(*this);
    readWatch();
    // The first stored location of the watch carries its last report; no record or no location
    // gives an empty model, so steps read "0" and the health readings come from an empty text.
    const auto locations = deviceModel_
                               ? DataManager::shareInstance().isSelectLocationTable(deviceModel_->DeviceID)
                               : std::vector<LocationModel>{};
    const LocationModel location = locations.empty() ? LocationModel{} : locations.front();
    HealthState& state = HealthState::shared();
    reportedSteps_ = location.Step.value_or("").empty() ? "0" : *location.Step;
    reportedHealth_ = HealthReadings::splitHealth(location.Health.value_or(""));
    state.healthStepCount = reportedSteps_;
    state.healthSleepQuality = reportedHealth_.sleepQuality;
    state.healthHeartRate = reportedHealth_.heartRate;
    rows_ = rowsForFirmware(deviceModel_ ? deviceModel_->CurrentFirmware.value_or("") : "");
    // As tall as its rows, the note just below.
    const double tableHeight = static_cast<double>(rows_.size()) * kRowHeight + 5;
    tableView_->setFrame({0, kTop, bounds.width(), tableHeight});
    // With two rows the table is 105 high and the note starts at kTop + 115.
    listLabel_->setFrame({15, kTop + tableHeight + 10, bounds.width() - 30, 60});
    // A DeviceType of "2" picks the k4 wording of the note.
    const bool k4 = deviceModel_ && deviceModel_->DeviceType.value_or("") == "2";
    listLabel_->setText(core::localized(k4 ? "watch_setting_PS_k4" : "watch_setting_PS"));
    tableView_->reloadData();
}

void HealthViewController::viewWillAppear(bool) {
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    ScreenNavigationBar::tint(*this);
    // The switches are read again before every showing, so they follow the stored record rather
    // than the last load.
    readWatch();
    const DeviceSetModel settings = modelset_.value_or(DeviceSetModel{});
    strStepOnoff_ = HealthReadings::switchState(settings.StepCalculate.value_or(""));
    const HealthReadings::Sleep sleep = HealthReadings::splitSleep(settings.SleepCalculate.value_or(""));
    HealthState& state = HealthState::shared();
    state.sleepSwitch = sleep.sleepSwitch;
    state.sleepPeriods = sleep.periods;
    // The combined value is what the sleep request sends; e.g. switch "1" and periods
    // "00:00-08:00" give "1|00:00-08:00".
    state.sleepCalculateValue = state.sleepSwitch + "|" + state.sleepPeriods;
    strHeartOnoff_ = HealthReadings::switchState(settings.HrCalculate.value_or(""));
    tableView_->reloadData();
}

void HealthViewController::viewDidAppear(bool) {
    watch_.screenDidAppear(*this);
}

// Closes the menu and sends nothing.
void HealthViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

int HealthViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(rows_.size());
}

std::shared_ptr<ui::TableViewCell>
HealthViewController::cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    // A fresh cell is made when none can be reused; every part is rewritten below, so a reused
    // cell keeps nothing of its last row.
    auto cell = std::dynamic_pointer_cast<HealthTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(HealthTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<HealthTableViewCell>();
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const auto index = static_cast<std::size_t>(indexPath.row);
    // A row past rows_ comes back unfilled.
    if (index >= rows_.size())
        return cell;
    const Row row = rows_[index];
    const HealthState& state = HealthState::shared();
    // Row values 0, 1 and 2 index the titles set in viewDidLoad.
    cell->titleLabel()->setText(setArray_[static_cast<std::size_t>(row)]);
    switch (row) {
    case Row::Step:
        // An empty count, as after step counting is switched off, shows as "0".
        cell->listLabel()->setText(core::localized("watch_step_num") +
                                   (state.healthStepCount.empty() ? "0" : state.healthStepCount));
        cell->OnOff()->setOn(strStepOnoff_ == "1");
        // The tag tells ONOFF which function this switch turns.
        cell->OnOff()->setTag(kStepSwitchTag);
        break;
    case Row::Sleep:
        cell->listLabel()->setText(state.sleepPeriods);
        cell->OnOff()->setOn(state.sleepSwitch == "1");
        cell->OnOff()->setTag(kSleepSwitchTag);
        break;
    case Row::Heart:
        cell->listLabel()->setText(state.healthHeartRate + " " + core::localized("watch_heart_mon"));
        cell->OnOff()->setOn(strHeartOnoff_ == "1");
        cell->OnOff()->setTag(kHeartSwitchTag);
        break;
    }
    // A reused cell still holds the handler of its last use; removing it first keeps one toggle
    // from calling ONOFF twice.
    cell->OnOff()->removeActions(ui::ControlEventValueChanged);
    // The handler holds the controller weakly, so a cell outliving the menu calls nothing.
    cell->OnOff()->addAction(ui::ControlEventValueChanged, [weak = weak_from_this()](ui::Control& toggle) {
        const auto self = std::static_pointer_cast<HealthViewController>(weak.lock());
        if (auto* changed = dynamic_cast<ui::Switch*>(&toggle); self && changed)
            self->ONOFF(*changed);
    });
    return cell;
}

void HealthViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath);
    const auto index = static_cast<std::size_t>(indexPath.row);
    if (index >= rows_.size())
        return;
    // Each detail screen gets the same watch argument as this menu.
    std::shared_ptr<ui::ViewController> detail;
    switch (rows_[index]) {
    case Row::Step:
        detail = std::make_shared<StepViewController>(watch_.argument());
        detail->setTitle(core::localized("watch_step"));
        break;
    case Row::Sleep:
        detail = std::make_shared<SleepViewController>(watch_.argument());
        detail->setTitle(core::localized("watch_sleep"));
        break;
    case Row::Heart:
        detail = std::make_shared<heartViewController>(watch_.argument());
        detail->setTitle(core::localized("watch_heart"));
        break;
    }
    if (const auto navigation = navigationController())
        navigation->pushViewController(detail, true);
}

void HealthViewController::send(ServiceActions::HealthCalculation calculation, const std::string& value) {
    // Without a record for the watch nothing is sent; a reply comes back to
    // WebServiceGetCompleted.
    if (!deviceModel_)
        return;
    watch_.send(ServiceActions::updateDeviceSetHealth(watch_.named(), calculation, value), asDelegate(),
                kUpdateTag);
}

void HealthViewController::ONOFF(ui::Switch& toggle) {
    // Read fresh so that send sees whether the watch still has a record.
    readWatch();
    const int tag = toggle.tag();
    // Only tags 1 to 3 are this menu's switches; any other is ignored.
    if (tag < kStepSwitchTag || tag > kHeartSwitchTag)
        return;
    changeSwitch(tag, toggle.isOn());
    // The rows show what the menu holds now: a switch as set, a reading cleared with its switch and
    // back with it.
    tableView_->reloadData();
}

void HealthViewController::changeSwitch(int tag, bool on) {
    HealthState& state = HealthState::shared();
    if (!on) {
        // Off stores "0" in the working copy and sends at once, with no alert.
        defaults().set(settingOf(tag), "0");
        if (tag == kStepSwitchTag) {
            strStepOnoff_ = "0";
            state.healthStepCount.clear();
            send(ServiceActions::HealthCalculation::Step, "0");
        } else if (tag == kSleepSwitchTag) {
            state.healthSleepQuality = "0";
            state.sleepSwitch = "0";
            // The periods are kept, so switching off sends e.g. "0|00:00-08:00" and only the
            // leading flag changes.
            state.sleepCalculateValue = "0|" + state.sleepPeriods;
            send(ServiceActions::HealthCalculation::Sleep, state.sleepCalculateValue);
        } else {
            strHeartOnoff_ = "0";
            send(ServiceActions::HealthCalculation::Hr, "0");
        }
        return;
    }
    // A function turned on again shows the watch's reading again, on the menu and its screen alike.
    defaults().set(settingOf(tag), "1");
    // Step on restores the count reported when the menu opened, not a new reading.
    if (tag == kStepSwitchTag) {
        strStepOnoff_ = "1";
        state.healthStepCount = reportedSteps_;
    } else if (tag == kSleepSwitchTag) {
        // Sleep on sets the switch but not sleepCalculateValue; the alert's answer builds and
        // sends that.
        state.sleepSwitch = "1";
        state.healthSleepQuality = reportedHealth_.sleepQuality;
    } else {
        strHeartOnoff_ = "1";
    }
    const char* message = tag == kStepSwitchTag    ? "watch_step_alerview"
                          : tag == kSleepSwitchTag ? "watch_sleep_alerview"
                                                   : "watch_heart_alerview";
    // The alert is kept in alert_ and carries the tag, so its answer knows which function to send.
    alert_ =
        std::make_shared<ui::AlertView>(core::localized("prompt"), core::localized(message),
                                        std::dynamic_pointer_cast<ui::AlertViewDelegate>(shared_from_this()),
                                        std::nullopt, std::vector<std::string>{core::localized("OK")});
    alert_->setTag(tag);
    alert_->show();
}

void HealthViewController::alertViewClickedButtonAtIndex(ui::AlertView& alertView, int) {
    readWatch();
    const DeviceSetModel settings = modelset_.value_or(DeviceSetModel{});
    // Each working copy is compared with the record by its leading integer, so a sleep record
    // "1|00:00-08:00" counts as 1.
    const auto asInteger = [](const std::optional<std::string>& text) {
        return core::leadingInteger(text.value_or(""));
    };
    // When all three already match the record, nothing is sent.
    if (asInteger(defaults().string("step_set")) == asInteger(settings.StepCalculate) &&
        asInteger(defaults().string("sleep_set")) == asInteger(settings.SleepCalculate) &&
        asInteger(defaults().string("Heartrate_set")) == asInteger(settings.HrCalculate))
        return;
    HealthState& state = HealthState::shared();
    if (alertView.tag() == kStepSwitchTag) {
        // Step and heart rate send the menu's switch string, "1" after changeSwitch turned them
        // on.
        send(ServiceActions::HealthCalculation::Step, strStepOnoff_);
    } else if (alertView.tag() == kSleepSwitchTag) {
        // Sleep sends "1|" plus the kept periods, e.g. "1|00:00-08:00".
        state.sleepSwitch = "1";
        state.sleepCalculateValue = "1|" + state.sleepPeriods;
        send(ServiceActions::HealthCalculation::Sleep, state.sleepCalculateValue);
    } else {
        send(ServiceActions::HealthCalculation::Hr, strHeartOnoff_);
    }
}

void HealthViewController::WebServiceGetCompleted(WebService& request) {
    // A reply that cannot be read changes nothing.
    const auto reply = ServiceReply::read(request.soapResults());
    if (!reply)
        return;
    answerSaveReply(*this, *reply, [&] {
        // Only the switch this request sent: the others keep their stored states.
        // For the watch it was sent for; a watch no longer stored keeps nothing, and no other takes it.
        const auto bindNumber = sentBindNumber(request);
        if (!bindNumber)
            return;
        DataManager& manager = DataManager::shareInstance();
        // Each sent health key writes only its own column and other parameters are skipped; e.g. a
        // request with stepCalculate "0" updates that column alone.
        for (const WebServiceParameter& sent : request.webServiceParameter()) {
            if (sent.key() == "stepCalculate" || sent.key() == "sleepCalculate" ||
                sent.key() == "hrCalculate")
                manager.updataSQLAndTypeAndValueAndBindle("device_set", sent.key(), sent.value(),
                                                          *bindNumber);
        }
    });
}

/*
 * Shows the three alarms of one watch and saves them. readRecords loads the watch's settings
 * record and claims the shared AlarmState for this watch; it runs both at load and at each
 * appearance, so the editor's result shows on return. Each row's button opens
 * AlarmSetViewController for that alarm index, and each switch updates alarmweek_. The save builds
 * the three day texts and three times from alarmweek_ and AlarmState. When the reply is accepted,
 * the values the request carried are written to the local "device_set" table and the screen
 * closes.
 */
#include "settings/WatchSetAlarmViewController.h"

#include "platform/core/Localization.h"
#include "platform/core/UserSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/kit/Toast.h"
#include "screenkit/AccountForm.h"
#include "screenkit/SentParameter.h"
#include "service/ServiceActions.h"
#include "service/ServiceReply.h"
#include "service/WebService.h"
#include "settings/AlarmSetViewController.h"
#include "settings/AlarmState.h"
#include "settings/SaveReply.h"
#include "settings/WatchSetTwoTableViewCell.h"
#include "store/DataManager.h"
#include "widgets/ScreenNavigationBar.h"

namespace {

constexpr double kToastOffset = 50;
constexpr const char* kIdentifier = "watchSetTwo";
// The alarm columns the save sends, stored in this order.
constexpr const char* kSentKeys[] = {"weekAlarm1", "weekAlarm2", "weekAlarm3", "alarm1", "alarm2", "alarm3"};

core::UserSettings& defaults() {
    return core::UserSettings::shared();
}

} // namespace

// Sends are allowed only when both the settings record and the watch record exist. Without them,
// the model falls back to defaults for display only.
void WatchSetAlarmViewController::readRecords() {
    const auto settings = watch_.settings();
    hasRecords_ = settings && watch_.record();
    model_ = settings.value_or(DeviceSetModel{});
    AlarmState::shared().belongTo(watch_.bindNumber());
}

void WatchSetAlarmViewController::viewDidLoad() {
    defaults().set("showRight", "0");
    defaults().set("showLeft", "1");
    ScreenNavigationBar::apply(*this);
    view()->setBackgroundColor(ui::Color::fromRGB255(239, 239, 244));
    const ui::Rect bounds = view()->bounds();

    list_Label_ = std::make_shared<ui::Label>(ui::Rect{15, 0, bounds.width() - 30, 36});
    list_Label_->setFont(ui::Font::systemFont(14));
    list_Label_->setTextColor(ui::kSecondaryText);
    view()->addSubview(list_Label_);

    // The table is tall enough for three 50-point rows plus 10: 160 in all. The save button sits
    // 40 below it, at y 36 + 150 + 40 = 226.
    tableView_ = std::make_shared<ui::TableView>(ui::Rect{0, 36, bounds.width(), 3 * 50.0 + 10});
    tableView_->setAutoresizingMask(ui::FlexibleWidth);
    // The screen is its own data source and delegate. shared_from_this requires the screen to be
    // owned by a shared_ptr before viewDidLoad.
    const auto self = std::static_pointer_cast<WatchSetAlarmViewController>(shared_from_this());
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    tableView_->setTableHeaderView(nullptr);
    tableView_->setTableFooterView(nullptr);
    tableView_->setRowHeight(50);
    tableView_->setSectionHeaderHeight(0);
    tableView_->registerCellClass<WatchSetTwoTableViewCell>(kIdentifier);
    view()->addSubview(tableView_);

    saveBtn_ =
        AccountForm::actionButton({30, 36 + 3 * 50.0 + 40, bounds.width() - 60, 40}, core::localized("save"));
    // The weak capture keeps the button's action from keeping the screen alive; after the screen
    // goes, a tap does nothing.
    saveBtn_->addAction(ui::ControlEventTouchUpInside, [weak = weak_from_this()](ui::Control&) {
        if (const auto screen = std::static_pointer_cast<WatchSetAlarmViewController>(weak.lock()))
            screen->saveButton();
    });
    view()->addSubview(saveBtn_);

    watch_.follow(*this);
    readRecords();
    list_Label_->setText(core::localized("clock_setting"));
    tableView_->reloadData();
}

void WatchSetAlarmViewController::viewWillAppear(bool) {
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    ScreenNavigationBar::tint(*this);
    readRecords();
    tableView_->reloadData();
}

std::shared_ptr<ui::TableViewCell>
WatchSetAlarmViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<WatchSetTwoTableViewCell>(
        table.dequeueReusableCell(kIdentifier, indexPath));
    if (!cell)
        cell = std::make_shared<WatchSetTwoTableViewCell>(ui::TableViewCellStyle::Default, kIdentifier);
    // Clamping the row to 0–2 keeps the index inside alarmweek_ and AlarmState's three alarms.
    const int index = std::clamp(indexPath.row, 0, 2);
    const auto weak = weak_from_this();
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->buuton()->setTag(index);
    // Reused cells keep their earlier actions. Clearing them first stops one tap from firing the
    // handlers of earlier rows as well.
    cell->buuton()->removeActions();
    cell->buuton()->addAction(ui::ControlEventTouchUpInside, [weak, index](ui::Control&) {
        if (const auto self = std::static_pointer_cast<WatchSetAlarmViewController>(weak.lock()))
            self->buutn(index);
    });
    const AlarmState::Row row = AlarmState::shared().row(index, model_);
    cell->titleLabel()->setText(row.time);
    cell->listLabel()->setText(row.days);
    // Each row build overwrites the switch copy with the record's flag. A flip made before a
    // reload is therefore lost from both the switch and alarmweek_.
    alarmweek_[static_cast<std::size_t>(index)] = row.on;
    ui::Switch& toggle = *cell->OnOff();
    toggle.removeActions();
    toggle.setOn(row.on);
    // Switch tags run from 1 to 3, one above the row, and ONOFF subtracts the 1 again.
    toggle.setTag(index + 1);
    toggle.addAction(ui::ControlEventValueChanged, [weak](ui::Control& sender) {
        if (const auto self = std::static_pointer_cast<WatchSetAlarmViewController>(weak.lock()))
            self->ONOFF(static_cast<ui::Switch&>(sender));
    });
    return cell;
}

void WatchSetAlarmViewController::ONOFF(ui::Switch& sender) {
    // Tags outside 1–3 are ignored.
    if (sender.tag() >= 1 && sender.tag() <= 3)
        alarmweek_[static_cast<std::size_t>(sender.tag() - 1)] = sender.isOn();
}

void WatchSetAlarmViewController::buutn(int tag) {
    if (tag < 0 || tag > 2)
        return;
    // The editor reads the alarm index from AlarmState, so it must be set before the push.
    AlarmState::shared().setEditIndex(tag);
    auto editor = std::make_shared<AlarmSetViewController>(watch_.argument());
    editor->setTitle(core::localized("watch_alarm_edit"));
    if (const auto navigation = navigationController())
        navigation->pushViewController(editor, true);
}

void WatchSetAlarmViewController::saveButton() {
    // The pending values are this watch's, whichever watch is current now.
    if (!hasRecords_ || !AlarmState::shared().ownedBy(watch_.bindNumber()))
        return;
    AlarmState& state = AlarmState::shared();
    ServiceActions::AlarmsForm form;
    std::array<std::string, 3> weeks;
    std::array<std::string, 3> times;
    for (int index = 0; index < AlarmValues::kAlarms; ++index) {
        state.row(index, model_);
        // Each alarm's day text combines its switch with the editor's pending day digits, using an
        // empty string when no digits are pending.
        weeks[index] =
            AlarmValues::weekAlarmText(alarmweek_[index], state.alarm(index).pendingDigits.value_or(""));
        times[index] = state.timeToSend(index, model_);
    }
    form.weekAlarm1 = weeks[0];
    form.weekAlarm2 = weeks[1];
    form.weekAlarm3 = weeks[2];
    form.alarm1 = times[0];
    form.alarm2 = times[1];
    form.alarm3 = times[2];
    // Tag 0 marks this as the alarm save; it is the only request this screen sends.
    watch_.send(ServiceActions::updateDeviceSetAlarms(watch_.named(), form),
                std::dynamic_pointer_cast<WebServiceProtocol>(shared_from_this()), 0);
}

void WatchSetAlarmViewController::WebServiceGetCompleted(WebService& request) {
    const auto reply = ServiceReply::read(request.soapResults());
    // A reply that cannot be read is dropped, without storing anything or closing.
    if (!reply)
        return;
    answerSaveReply(*this, *reply, [&] {
        DataManager& manager = DataManager::shareInstance();
        const auto bindNumber = sentBindNumber(request);
        // The stored values are taken from the request's own parameters, not from the screen, so
        // the table holds exactly what the service accepted.
        for (const char* key : kSentKeys)
            manager.updataSQLAndTypeAndValueAndBindle("device_set", key, sentParameter(request, key),
                                                      bindNumber);
        ui::kit::Toast::show(core::localized("save_suc"), 2.0, kToastOffset);
        // Closing goes through closing_, which was told of each appearance in viewDidAppear.
        closing_.pop(*this);
    });
}

void WatchSetAlarmViewController::viewDidAppear(bool) {
    watch_.screenDidAppear(*this);
    // The watch helper and the closer are both told of each appearance, in that order.
    closing_.screenDidAppear(*this);
}

// Goes back one screen, provided there is a navigation controller.
void WatchSetAlarmViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

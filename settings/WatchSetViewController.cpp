/*
 * Runs the watch settings screen. At load, it reads the watch's settings and watch records, seeds
 * the working copies in user settings from them, and fixes the rows once from the watch's
 * capabilities. Switches write their working copies directly, and save is enabled only while both
 * records exist and the copies differ from the record. Saving sends a snapshot of the copies and,
 * once accepted, stores that snapshot and closes. Remote commands ask for confirmation in an alert
 * and are sent only after OK. Rows that open sub-screens push them with the screen's watch
 * argument.
 */
#include "settings/WatchSetViewController.h"

#include "platform/core/Localization.h"
#include "platform/core/Text.h"
#include "platform/core/UserSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/kit/Toast.h"
#include "screenkit/AccountForm.h"
#include "screenkit/WatchCapabilities.h"
#include "service/ServiceReply.h"
#include "service/WebService.h"
#include "settings/FlowersRewardViewController.h"
#include "settings/GotoSchoolViewController.h"
#include "settings/LightTimeViewController.h"
#include "settings/OpenAndCloseViewController.h"
#include "settings/OperateModeViewController.h"
#include "settings/SaveReply.h"
#include "settings/SoundAndVibrationViewController.h"
#include "settings/WatchSetAlarmViewController.h"
#include "settings/WatchSetFourTableViewCell.h"
#include "settings/WatchSetTableViewCell.h"
#include "settings/WatchSetThreeTableViewCell.h"
#include "settings/WatchSetTwoTableViewCell.h"
#include "store/DataManager.h"
#include "widgets/ScreenNavigationBar.h"

namespace {

using Kind = WatchSetRow::Kind;

constexpr double kToastOffset = 50;
// The bottom area below the table holds the note label and the save button.
constexpr double kBottomHeight = 96;
constexpr const char* kOneIdentifier = "watchSetOne";
constexpr const char* kTwoIdentifier = "watchSetTwo";
constexpr const char* kThreeIdentifier = "watchSetThree";
constexpr const char* kFourIdentifier = "watchSetyyyy";
// These are indexed by section number, one entry for each of the kSections sections.
constexpr const char* kSectionTitles[] = {"personal_talk", "remote_control", "sound_display", "grade_l"};

core::UserSettings& defaults() {
    return core::UserSettings::shared();
}

std::string copy(const char* key) {
    // A working copy that is missing reads as "".
    return defaults().string(key).value_or("");
}

std::string text(const std::optional<std::string>& value) {
    return value.value_or("");
}

// If the table hands back no cell, or a cell of another class, a new cell is made with the same
// identifier.
template <typename Cell>
std::shared_ptr<Cell> dequeue(ui::TableView& table, const char* identifier, const ui::IndexPath& at) {
    if (auto cell = std::dynamic_pointer_cast<Cell>(table.dequeueReusableCell(identifier, at)))
        return cell;
    return std::make_shared<Cell>(ui::TableViewCellStyle::Default, identifier);
}

} // namespace

WatchSetViewController::WatchSetViewController(WatchArgument watch) : watch_(*this, std::move(watch)) {
    setEdgesForExtendedLayout(ui::RectEdgeNone);
}

std::shared_ptr<WebServiceProtocol> WatchSetViewController::asDelegate() {
    return std::dynamic_pointer_cast<WebServiceProtocol>(shared_from_this());
}

void WatchSetViewController::readRecords() {
    const auto settings = watch_.settings();
    const auto record = watch_.record();
    // Each record's presence is kept separately, so defaults can still be shown while sends stay
    // blocked.
    hasSettings_ = settings.has_value();
    hasWatch_ = record.has_value();
    model_ = settings.value_or(DeviceSetModel{});
    deviceModel_ = record.value_or(DeviceModel{});
}

void WatchSetViewController::viewDidLoad() {
    defaults().set("showRight", "0");
    defaults().set("showLeft", "1");
    ScreenNavigationBar::apply(*this);
    view()->setBackgroundColor(ui::Color::fromRGB255(239, 239, 244));
    const ui::Rect bounds = view()->bounds();

    // The grouped table fills the view above the 96-point bottom area and grows with the view.
    tableView_ = std::make_shared<ui::TableView>(
        ui::Rect{0, 0, bounds.width(), bounds.height() - kBottomHeight}, ui::TableViewStyle::Grouped);
    tableView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    tableView_->setClipsToBounds(true);
    const auto self = std::static_pointer_cast<WatchSetViewController>(shared_from_this());
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    tableView_->setTableHeaderView(nullptr);
    tableView_->setTableFooterView(nullptr);
    tableView_->registerCellClass<WatchSetTableViewCell>(kOneIdentifier);
    tableView_->registerCellClass<WatchSetTwoTableViewCell>(kTwoIdentifier);
    tableView_->registerCellClass<WatchSetThreeTableViewCell>(kThreeIdentifier);
    tableView_->registerCellClass<WatchSetFourTableViewCell>(kFourIdentifier);
    setAutomaticallyAdjustsScrollViewInsets(false);
    view()->addSubview(tableView_);

    list_Label_ = std::make_shared<ui::Label>(
        ui::Rect{15, bounds.height() - kBottomHeight + 4, bounds.width() - 30, 36});
    list_Label_->setFont(ui::Font::systemFont(12));
    list_Label_->setTextColor(ui::kSecondaryText);
    list_Label_->setNumberOfLines(0);
    list_Label_->setAutoresizingMask(ui::FlexibleTopMargin | ui::FlexibleWidth);
    view()->addSubview(list_Label_);

    saveBtn_ = AccountForm::actionButton({30, bounds.height() - 52, bounds.width() - 60, 40},
                                         core::localized("save"));
    saveBtn_->setAutoresizingMask(ui::FlexibleTopMargin | ui::FlexibleWidth);
    saveBtn_->addAction(ui::ControlEventTouchUpInside, [weak = weak_from_this()](ui::Control&) {
        if (const auto screen = std::static_pointer_cast<WatchSetViewController>(weak.lock()))
            screen->saveButton();
    });
    view()->addSubview(saveBtn_);

    watch_.follow(*this);
    readRecords();
    // All working copies are seeded only at load. Later appearances reseed with seedSwitches
    // instead.
    WatchSetWorkingCopies::seedAll(defaults(), model_);
    // Capabilities and rows are fixed at load and are not worked out again on later appearances.
    capabilities_ = WatchSetRows::capabilities(deviceModel_, WatchCapabilities::isK4Watch());
    rows_ = WatchSetRows::layout(capabilities_);
    // DeviceType "2" watches get the _k4 version of the note.
    list_Label_->setText(
        core::localized(capabilities_.deviceType2 ? "watch_setting_PS_k4" : "watch_setting_PS"));
    tableView_->reloadData();
}

void WatchSetViewController::viewWillAppear(bool) {
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    ScreenNavigationBar::tint(*this);
    readRecords();
    WatchSetWorkingCopies::seedSwitches(defaults(), model_);
    tableView_->reloadData();
    // The button state is recomputed after the reload, from the freshly read records.
    updateSaveButtonState();
}

void WatchSetViewController::updateSaveButtonState() {
    saveBtn_->setEnabled(hasSettings_ && hasWatch_ && WatchSetWorkingCopies::differs(defaults(), model_));
}

int WatchSetViewController::numberOfSections(ui::TableView&) {
    return static_cast<int>(rows_.size());
}

int WatchSetViewController::numberOfRowsInSection(ui::TableView&, int section) {
    // An out-of-range section reports no rows.
    return section >= 0 && section < static_cast<int>(rows_.size()) ? static_cast<int>(rows_[section].size())
                                                                    : 0;
}

std::optional<std::string> WatchSetViewController::titleForHeaderInSection(ui::TableView&, int section) {
    if (section < 0 || section >= WatchSetRows::kSections)
        return std::nullopt;
    // Sections beyond kSections get no title, which also keeps the lookup inside kSectionTitles.
    return core::localized(kSectionTitles[section]);
}

std::optional<double> WatchSetViewController::heightForHeaderInSection(ui::TableView&, int section) {
    // The first header is 28 high and the rest are 22.
    return section == 0 ? 28.0 : 22.0;
}

std::string WatchSetViewController::detailText(const WatchSetRow& row) const {
    // The class-times row shows two ranges, for example "08:00~12:00 14:00~17:00". Any missing
    // part is empty.
    if (row.kind == Kind::ClassTimes) {
        return text(model_.ClassDisabled1) + "~" + text(model_.ClassDisabled2) + " " +
               text(model_.ClassDisabled3) + "~" + text(model_.ClassDisabled4);
    }
    // Every other caller is the power-schedule row, which shows the on time and the off time.
    return core::localized("turn_on_watch") + ":" + text(model_.TimerOpen) + " " +
           core::localized("turn_off_watch") + ":" + text(model_.TimerClose);
}

std::string WatchSetViewController::valueText(const WatchSetRow& row) const {
    switch (row.kind) {
    case Kind::LightTime:
        return copy("lightTime") + core::localized("second");
    case Kind::Flowers: {
        const std::string flowers = copy("Flower_Num");
        // A count whose leading integer is 0, such as "" or "abc", shows as "0"; "12" shows as
        // "12".
        return (core::leadingInteger(flowers) != 0 ? flowers : "0") + core::localized("red_flowers_num");
    }
    case Kind::Mode:
        // Dingwei_Time 0 shows as intelligent, 3 as follow and 10 as normal. Every other number
        // shows as power saving.
        switch (core::leadingInteger(copy("Dingwei_Time"))) {
        case 0:
            return core::localized("operating_mode_intelligent");
        case 3:
            return core::localized("operating_mode_follow");
        case 10:
            return core::localized("operating_mode_normal");
        default:
            return core::localized("operating_mode_savepower");
        }
    default:
        return "";
    }
}

std::shared_ptr<ui::TableViewCell>
WatchSetViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    // at() throws if the index path falls outside rows_.
    const WatchSetRow& row = rows_.at(indexPath.section).at(indexPath.row);
    const auto weak = weak_from_this();
    // The lambda captures row by reference, and every use of it finishes before this call returns.
    const auto wireSwitch = [&](ui::Switch& toggle) {
        toggle.removeActions();
        toggle.setTag(row.switchTag);
        const std::string value = copy(WatchSetRows::switchKey(row.switchTag));
        // Tag 9 (SOS) is on unless its copy is "0", so a missing copy shows it on. Every other
        // switch is on only for "1".
        toggle.setOn(row.switchTag == 9 ? value != "0" : value == "1");
        toggle.addAction(ui::ControlEventValueChanged, [weak](ui::Control& sender) {
            if (const auto self = std::static_pointer_cast<WatchSetViewController>(weak.lock()))
                self->ONOFF(static_cast<ui::Switch&>(sender));
        });
    };
    switch (row.kind) {
    case Kind::Switch: {
        auto cell = dequeue<WatchSetTableViewCell>(table, kOneIdentifier, indexPath);
        cell->titleLabel()->setText(core::localized(row.titleKey));
        wireSwitch(*cell->OnOff());
        return cell;
    }
    case Kind::ClassTimes:
    case Kind::PowerSchedule: {
        auto cell = dequeue<WatchSetTwoTableViewCell>(table, kTwoIdentifier, indexPath);
        cell->titleLabel()->setText(core::localized(row.titleKey));
        cell->listLabel()->setText(detailText(row));
        wireSwitch(*cell->OnOff());
        // Tags 10 and 11 lie above the switch tags, so buutn can tell the two buttons apart from
        // any switch.
        const int tag = row.kind == Kind::ClassTimes ? WatchSetRows::kClassTimesButtonTag
                                                     : WatchSetRows::kPowerScheduleButtonTag;
        cell->buuton()->setTag(tag);
        cell->buuton()->removeActions();
        cell->buuton()->addAction(ui::ControlEventTouchUpInside, [weak, tag](ui::Control&) {
            if (const auto self = std::static_pointer_cast<WatchSetViewController>(weak.lock()))
                self->buutn(tag);
        });
        return cell;
    }
    case Kind::LightTime:
    case Kind::Sound:
    case Kind::Flowers:
    case Kind::Mode: {
        auto cell = dequeue<WatchSetThreeTableViewCell>(table, kThreeIdentifier, indexPath);
        cell->titleLabel()->setText(core::localized(row.titleKey));
        cell->secondLabel()->setText(valueText(row));
        return cell;
    }
    case Kind::Alarms:
    case Kind::Command:
        // Alarm and command rows share the plain cell below. Only the alarm row gets an arrow,
        // because it opens a screen.
        break;
    }
    auto cell = dequeue<WatchSetFourTableViewCell>(table, kFourIdentifier, indexPath);
    cell->textLabel()->setText(core::localized(row.titleKey));
    // The font is set on every build, since the cell uses its own text label.
    cell->textLabel()->setFont(ui::Font::systemFont(15));
    cell->setAccessoryType(row.kind == Kind::Alarms ? ui::TableViewCellAccessoryType::DisclosureIndicator
                                                    : ui::TableViewCellAccessoryType::None);
    return cell;
}

void WatchSetViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath);
    // Index paths outside rows_ are ignored.
    if (indexPath.section < 0 || indexPath.section >= static_cast<int>(rows_.size()) || indexPath.row < 0 ||
        indexPath.row >= static_cast<int>(rows_[indexPath.section].size()))
        return;
    open(rows_[indexPath.section][indexPath.row]);
}

void WatchSetViewController::open(const WatchSetRow& row) {
    switch (row.kind) {
    case Kind::LightTime:
        push(std::make_shared<LightTimeViewController>(watch_.argument()), "bright_time");
        return;
    case Kind::Sound:
        push(std::make_shared<SoundAndVibrationViewController>(watch_.argument()), "sound_vibrate");
        return;
    case Kind::Alarms:
        push(std::make_shared<WatchSetAlarmViewController>(watch_.argument()), "clock_setting");
        return;
    case Kind::Flowers:
        push(std::make_shared<FlowersRewardViewController>(watch_.argument()), "red_flowers_reward");
        return;
    case Kind::Mode:
        push(std::make_shared<OperateModeViewController>(watch_.argument()), "operating_mode");
        return;
    case Kind::Command:
        confirm(row.command);
        return;
    case Kind::Switch:
    case Kind::ClassTimes:
    case Kind::PowerSchedule:
        // Switch rows act through their own controls, so selecting them does nothing.
        return;
    }
}

void WatchSetViewController::push(const std::shared_ptr<ui::ViewController>& screen,
                                  const std::string& titleKey) {
    screen->setTitle(core::localized(titleKey));
    // The title is set even when there is no navigation controller to push onto.
    if (const auto navigation = navigationController())
        navigation->pushViewController(screen, true);
}

void WatchSetViewController::buutn(int tag) {
    if (tag == WatchSetRows::kClassTimesButtonTag)
        push(std::make_shared<GotoSchoolViewController>(watch_.argument()), "schooltime");
    else if (tag == WatchSetRows::kPowerScheduleButtonTag)
        push(std::make_shared<OpenAndCloseViewController>(watch_.argument()),
             capabilities_.deviceType2 ? "time_turn_watch_k4" : "time_turn_watch");
}

void WatchSetViewController::ONOFF(ui::Switch& sender) {
    const char* key = WatchSetRows::switchKey(sender.tag());
    // Tags with no key, including the buttons' 10 and 11, change nothing.
    if (!key)
        return;
    const std::string value = sender.isOn() ? "1" : "0";
    defaults().set(key, value);
    if (sender.tag() == 9)
        defaults().set("SosMsgswitch_type", WatchSetWorkingCopies::sosMsgswitchType(value));
    updateSaveButtonState();
}

void WatchSetViewController::confirm(ServiceActions::DeviceCommand command) {
    auto alert = std::make_shared<ui::AlertView>(
        core::localized("prompt"), core::localized(WatchSetRows::confirmationKey(command)),
        std::dynamic_pointer_cast<ui::AlertViewDelegate>(shared_from_this()), core::localized("cancel"),
        std::vector<std::string>{core::localized("OK")});
    // The alert tag is how the callback finds which command was confirmed.
    alert->setTag(WatchSetRows::alertTag(command));
    alert->show();
}

void WatchSetViewController::alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
    ServiceActions::DeviceCommand command{};
    // Index 1 is OK, the first button after cancel. A tag that maps to no command is ignored.
    if (buttonIndex != 1 || !WatchSetRows::commandForAlertTag(alertView.tag(), command))
        return;
    // The records are read again so the command is sent only if a watch record exists at this
    // moment.
    readRecords();
    if (!hasWatch_)
        return;
    watch_.send(ServiceActions::sendDeviceCommand(watch_.named(), command), asDelegate(), kCommandTag);
}

void WatchSetViewController::saveButton() {
    readRecords();
    // The guard repeats the button's condition against freshly read records, so a stale enabled
    // state cannot send.
    if (!hasSettings_ || !hasWatch_ || !WatchSetWorkingCopies::differs(defaults(), model_))
        return;
    // The button stays disabled until a readable reply arrives.
    saveBtn_->setEnabled(false);
    // The snapshot fixes what is sent, and later stored, even if the user keeps changing switches
    // while the request is out.
    sent_ = WatchSetWorkingCopies::snapshot(defaults());
    ServiceActions::WatchSettingsForm form;
    form.setInfo = sent_->setInfo;
    // These four fields come straight from the working copies, not from the snapshot.
    form.brightScreen = defaults().string("lightTime");
    form.locationMode = defaults().string("Dingwei_Mode");
    form.locationTime = defaults().string("Dingwei_Time");
    form.flowerNumber = defaults().string("Flower_Num");
    form.sosMsgswitch = sent_->sosMsgswitchType;
    watch_.send(ServiceActions::updateDeviceSetSettings(watch_.named(), form), asDelegate(), kSaveTag);
}

void WatchSetViewController::WebServiceGetCompleted(WebService& request) {
    const auto reply = ServiceReply::read(request.soapResults());
    if (!reply)
        return;
    // A readable reply re-enables the button; an unreadable one returns before this point and
    // leaves it disabled.
    saveBtn_->setEnabled(true);
    answerSaveReply(*this, *reply, [&] {
        // Only a save reply with a pending snapshot stores and closes. Command replies store
        // nothing, and resetting sent_ stops a second reply from storing again.
        if (request.tag() == kSaveTag && sent_) {
            WatchSetWorkingCopies::store(DataManager::shareInstance(), *sent_, watch_.bindNumber());
            sent_.reset();
            ui::kit::Toast::show(core::localized("save_suc"), 2.0, kToastOffset);
            closing_.pop(*this);
        }
    });
}

void WatchSetViewController::viewDidAppear(bool) {
    watch_.screenDidAppear(*this);
    // The watch helper and the closer are both told of each appearance, in that order.
    closing_.screenDidAppear(*this);
}

// Goes back one screen, provided there is a navigation controller.
void WatchSetViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

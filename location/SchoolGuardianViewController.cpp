/*
 * Shows one watch's school guard: its school address, class times, latest home time, four report
 * rows, and a button that switches the guard on or off. Each appearance re-reads the watch's
 * record and settings and asks the service for the report. The report is stored in user settings
 * together with the device it belongs to. When the last road stay carries a position, its address
 * is looked up and kept only for that point. Rows read those settings back through reportValue.
 * The switch asks for confirmation, sends updateGuard, and on success stores the state that was
 * asked for. The right bar button leads, through an action sheet, to the school or home settings
 * screen.
 */
#include "location/SchoolGuardianViewController.h"

#include "location/AddressLookup.h"
#include "location/AddressText.h"
#include "location/GuardEventContent.h"
#include "location/LatestHomeTime.h"
#include "location/SchoolGuarduanTableViewCell.h"
#include "location/SchoolListViewController.h"
#include "location/XiaoquSetViewController.h"
#include "platform/core/Localization.h"
#include "platform/core/Text.h"
#include "platform/core/UserSettings.h"
#include "platform/net/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/kit/Toast.h"
#include "screenkit/SentParameter.h"
#include "service/ServiceActions.h"
#include "service/ServiceReply.h"
#include "service/WebService.h"
#include "store/DataManager.h"
#include "widgets/LongTextLabel.h"
#include "widgets/ScreenNavigationBar.h"

#include <algorithm>

namespace {

constexpr double kToastOffset = 50;
// The header's first label starts 8 points below this.
constexpr double kTop = 64;
constexpr double kLabelHeight = 26;
constexpr double kButtonHeight = 40;
// The school's address takes a second line when one does not hold it.
constexpr int kSchoolLines = 2;
constexpr double kLabelFontSize = 14;

// By row: the row's name, and the report's keys of its content and its time.
struct ReportRow {
    const char* nameKey;
    const char* contentKey;
    const char* timeKey;
};
// Indexed by table row; the array's size is the row count, and cellForRowAtIndexPath clamps every
// row into it.
constexpr std::array<ReportRow, SchoolGuardianViewController::kRows> kReportRows = {{
    {"be_school_remind", "SchoolArriveContent", "SchoolArriveTime"},
    {"out_school_remind", "SchoolLeaveContent", "SchoolLeaveTime"},
    {"way_to_home_remind", "RoadStayContent", "RoadStayTime"},
    {"be_home_remind", "HomeBackContent", "HomeBackTime"},
}};
// This row's content is read with lastRoadStay, and a position in it leads to an address lookup.
constexpr int kRoadStayRow = 2;

core::UserSettings& defaults() {
    return core::UserSettings::shared();
}

// Joins the texts as given: lat "22.5" and lng "113.9" make "22.5,113.9". This is stored next to
// the road address to tie it to its point.
std::string pointText(const GuardEventContent::Position& position) {
    return position.lat + "," + position.lng;
}

std::shared_ptr<ui::Label> label() {
    auto made = std::make_shared<ui::Label>();
    made->setFont(gfx::Font::systemFont(kLabelFontSize));
    return made;
}

} // namespace

// Each request needs the screen as a shared delegate, so the screen must be held by a shared_ptr.
std::shared_ptr<WebServiceProtocol> SchoolGuardianViewController::asDelegate() {
    return std::dynamic_pointer_cast<WebServiceProtocol>(shared_from_this());
}

void SchoolGuardianViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::white());
    setAutomaticallyAdjustsScrollViewInsets(false);
    ScreenNavigationBar::apply(*this);
    // Held weakly so the bar button does not keep the screen alive; once the screen is gone, a tap
    // does nothing.
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    ScreenNavigationBar::setRightButton(*this, core::localized("setting"), [weakSelf] {
        if (const auto self = std::static_pointer_cast<SchoolGuardianViewController>(weakSelf.lock()))
            self->showNext();
    });
    for (std::size_t row = 0; row < kReportRows.size(); ++row)
        nameArr_[row] = core::localized(kReportRows[row].nameKey);
    // All rows start collapsed when the view loads; the flags then persist across later
    // appearances.
    show_.fill(false);

    const ui::Rect bounds = view()->bounds();
    // Content width between 15-point margins on each side.
    const double width = bounds.width() - 30;
    schoolLabel_ = std::make_shared<LongTextLabel>(gfx::Font::systemFont(kLabelFontSize));
    classTime_ = label();
    laterTime_ = label();
    tableView_ = std::make_shared<ui::TableView>();
    tableView_->setRowHeight(kRowHeight);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->registerCellClass<SchoolGuarduanTableViewCell>(SchoolGuarduanTableViewCell::kReuseIdentifier);
    const auto self = std::static_pointer_cast<SchoolGuardianViewController>(shared_from_this());
    // The table asks the screen itself for its rows and cells.
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    closeBtn_ = std::make_shared<ui::Button>(ui::Rect(15, buttonTop(), width, kButtonHeight));
    closeBtn_->setBackgroundColor(ScreenNavigationBar::actionColor());
    closeBtn_->setTitleColor(gfx::Color::white());
    closeBtn_->layer().setCornerRadius(5);
    closeBtn_->addTarget(self, &SchoolGuardianViewController::close, ui::ControlEventTouchUpInside);
    for (const std::shared_ptr<ui::View>& part : std::initializer_list<std::shared_ptr<ui::View>>{
             schoolLabel_, classTime_, laterTime_, tableView_, closeBtn_})
        view()->addSubview(part);
    // Laid out here with an empty school text (one line); viewWillAppear lays out again once the
    // text is known.
    layoutHeader();
    watch_.follow(*this);
}

// The button's top edge: for a 568-point-high view, the 40-point button sits at y 516, 12 points
// above the bottom.
double SchoolGuardianViewController::buttonTop() {
    return view()->bounds().height() - kButtonHeight - 12;
}

void SchoolGuardianViewController::layoutHeader() {
    const ui::Rect bounds = view()->bounds();
    const double width = bounds.width() - 30;
    // The school label takes a second 26-point line when its text is wider than the content width.
    // That pushes both time labels, and the table's top, down 26 points.
    const bool oneLine =
        gfx::Font::systemFont(kLabelFontSize).sizeOfText(schoolLabel_->text()).width <= width;
    const double schoolHeight = (oneLine ? 1 : kSchoolLines) * kLabelHeight;
    schoolLabel_->setFrame({15, kTop + 8, width, schoolHeight});
    classTime_->setFrame({15, schoolLabel_->frame().maxY(), width, kLabelHeight});
    laterTime_->setFrame({15, classTime_->frame().maxY(), width, kLabelHeight});
    const double tableTop = laterTime_->frame().maxY() + 8;
    // The table fills the space from 8 points under the header to 8 points above the button.
    tableView_->setFrame({0, tableTop, bounds.width(), buttonTop() - 8 - tableTop});
}

void SchoolGuardianViewController::viewWillAppear(bool) {
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    ScreenNavigationBar::tint(*this);
    // Without the watch's records there is nothing to ask about: the screen shows empty rows.
    const auto record = watch_.record();
    hasWatch_ = record.has_value();
    // Empty models stand in when the watch has none, so the texts below read empty fields.
    deviceModel_ = record.value_or(DeviceModel{});
    setModel_ = watch_.settings().value_or(DeviceSetModel{});
    loadData();
    schoolLabel_->setText(deviceModel_.SchoolAddress.value_or(""));
    classTime_->setText(core::localized("schooltime") + " " + setModel_.ClassDisabled1.value_or("") + "-" +
                        setModel_.ClassDisabled2.value_or("") + " " + setModel_.ClassDisabled3.value_or("") +
                        "-" + setModel_.ClassDisabled4.value_or(""));
    laterTime_->setText(core::localized("latest_home_time") + ": " + latestHomeTime(deviceModel_));
    // Laid out again because the new school text may need one line more or one less.
    layoutHeader();
    // Set to "1" when IsGuard's leading integer is nonzero, otherwise "0"; the button title, the
    // confirmation and the switch request all read this value.
    defaults().set("inoff", core::leadingInteger(deviceModel_.IsGuard.value_or("")) != 0 ? "1" : "0");
    titleCloseButton();
    tableView_->reloadData();
}

void SchoolGuardianViewController::viewDidAppear(bool) {
    watch_.screenDidAppear(*this);
}

void SchoolGuardianViewController::titleCloseButton() {
    // The title names the action, not the state: "defind_off" is shown while the guard is on.
    closeBtn_->setTitle(core::localized(defaults().integer("inoff") != 0 ? "defind_off" : "defind_on"));
}

void SchoolGuardianViewController::loadData() {
    if (hasWatch_)
        watch_.send(ServiceActions::schoolGuardian(watch_.named()), asDelegate(), kReportTag);
}

void SchoolGuardianViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

int SchoolGuardianViewController::numberOfRowsInSection(ui::TableView&, int) {
    return kRows;
}

// The report keys in user settings are shared by all watches, and kReportDeviceKey names the
// device whose report they hold. A report stored for another watch therefore reads as empty here.
std::string SchoolGuardianViewController::reportValue(const char* key) const {
    if (!hasWatch_ || defaults().string(kReportDeviceKey) != deviceModel_.DeviceID)
        return {};
    return defaults().string(key).value_or("");
}

// The address is shown only when it was stored for this exact point text. A stay without a
// position, or with a newer point whose lookup has not yet answered, shows none.
std::string SchoolGuardianViewController::shownRoadAddress(const GuardEventContent& stay) const {
    if (!stay.position || defaults().string(kRoadAddressPointKey) != pointText(*stay.position))
        return {};
    return defaults().string("roadAddress").value_or("");
}

std::shared_ptr<ui::TableViewCell>
SchoolGuardianViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                    const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<SchoolGuarduanTableViewCell>(
        tableView.dequeueReusableCell(SchoolGuarduanTableViewCell::kReuseIdentifier, indexPath));
    // A fresh cell when the table returns none or a cell of another class.
    if (!cell)
        cell = std::make_shared<SchoolGuarduanTableViewCell>();
    // Keeps a row outside 0 to 3 from indexing past the arrays.
    const int row = std::clamp(indexPath.row, 0, kRows - 1);
    const ReportRow& keys = kReportRows[static_cast<std::size_t>(row)];
    cell->nameLabel()->setText(nameArr_[static_cast<std::size_t>(row)]);
    // The old action is cleared first, so a reused cell's button calls down only once per tap.
    cell->tapBren()->removeActions();
    cell->tapBren()->addTarget(std::static_pointer_cast<SchoolGuardianViewController>(shared_from_this()),
                               &SchoolGuardianViewController::down, ui::ControlEventTouchUpInside);
    // The tag carries the row to down.
    cell->tapBren()->setTag(row);

    const std::string content = reportValue(keys.contentKey);
    bool warning = false;
    bool expandable = false;
    std::string text;
    // Any road-stay content is treated as a warning. With a position, the text adds the stored
    // address and ends in a newline; without one, it is only the time and the event text.
    if (row == kRoadStayRow && !content.empty()) {
        warning = expandable = true;
        const GuardEventContent stay = GuardEventContent::lastRoadStay(content);
        const std::string time = GuardEventContent::lastRoadStayTime(reportValue(keys.timeKey));
        // The service's event texts are keys of the tables, as its replies' messages are.
        const std::string said = core::localized(stay.text);
        text = stay.position ? time + "  " + said + "  " + shownRoadAddress(stay) + "\n" : time + " " + said;
    } else if (!content.empty()) {
        const GuardEventContent event = GuardEventContent::read(content);
        warning = !event.isNormal();
        // Row 0 expands only for a warning; the other rows also expand whenever their event has
        // text.
        expandable = warning || (row != 0 && !event.text.empty());
        text = reportValue(keys.timeKey) + " " + core::localized(event.text);
    }
    cell->schoolGuarImage()->setImage(gfx::Image::named(warning ? "jinggao_" : "school_guardian"));
    cell->buwanImage()->setImage(gfx::Image::named(warning ? "wan_yellow_bg" : "wan_gray_bg"));
    cell->downBtn()->setHidden(!expandable);
    cell->tapBren()->setUserInteractionEnabled(expandable);
    cell->contentLabel()->setText(text);
    cell->detailLabel()->setText(text);
    cell->setNeedsLayout(); // the texts' heights follow them, also in a reused cell of the same size
    // Drawn from the row's own flag, whichever row the reused cell showed before.
    const bool open = expandable && show_[static_cast<std::size_t>(row)];
    cell->downBtn()->setImage(gfx::Image::named(open ? "up_icon" : "down"));
    cell->view()->setHidden(!open);
    cell->view2()->setHidden(open);

    // The arrival row shows the first of the four class times, the leaving row the last, the
    // road-stay row none, and the home row the latest home time.
    switch (row) {
    case 0:
        cell->timeLabel()->setText(setModel_.ClassDisabled1.value_or(""));
        break;
    case 1:
        cell->timeLabel()->setText(setModel_.ClassDisabled4.value_or(""));
        break;
    case kRoadStayRow:
        cell->timeLabel()->setText("");
        break;
    default:
        cell->timeLabel()->setText(latestHomeTime(deviceModel_));
        break;
    }
    return cell;
}

void SchoolGuardianViewController::down(ui::Button& sender) {
    // Tags outside the rows are ignored. Toggling the flag of a row that is not expandable changes
    // nothing that is shown.
    if (sender.tag() < 0 || sender.tag() >= kRows)
        return;
    bool& flag = show_[static_cast<std::size_t>(sender.tag())];
    flag = !flag;
    tableView_->reloadData();
}

void SchoolGuardianViewController::showNext() {
    // Kept in sheet_ while shown; index 0 is school info and index 1 is home info.
    sheet_ = std::make_shared<ui::kit::ActionSheet>(
        core::localized("defendinfo_set"),
        std::dynamic_pointer_cast<ui::kit::ActionSheetDelegate>(shared_from_this()),
        core::localized("cancel"), std::nullopt,
        std::vector<std::string>{core::localized("schoolinfo"), core::localized("homeinfo")});
    sheet_->showInView(view());
}

void SchoolGuardianViewController::didClickOnButtonIndex(ui::kit::ActionSheet&, int buttonIndex) {
    std::shared_ptr<ui::ViewController> next;
    if (buttonIndex == 0) {
        // Both settings screens get this screen's watch argument, so they edit the same watch.
        next = std::make_shared<SchoolListViewController>(watch_.argument());
        next->setTitle(core::localized("schoolinfo"));
    } else if (buttonIndex == 1) {
        next = std::make_shared<XiaoquSetViewController>(watch_.argument());
        next->setTitle(core::localized("homeinfo"));
    }
    // Any other index, the cancel button included, pushes nothing.
    if (const auto navigation = navigationController(); next && navigation)
        navigation->pushViewController(next, true);
}

void SchoolGuardianViewController::close() {
    const bool on = defaults().integer("inoff") != 0;
    // The message names the change from the current "inoff" value; the alert is kept in alert_
    // while shown.
    alert_ = std::make_shared<ui::AlertView>(
        core::localized("prompt"),
        core::localized(on ? "sure_you_want_to_close_to_go_to_school"
                           : "sure_you_want_to_open_to_go_to_school"),
        std::dynamic_pointer_cast<ui::AlertViewDelegate>(shared_from_this()), core::localized("cancel"),
        std::vector<std::string>{core::localized("OK")});
    alert_->show();
}

void SchoolGuardianViewController::alertViewClickedButtonAtIndex(ui::AlertView&, int buttonIndex) {
    // Only index 1 sends, and only for a screen that has a watch record.
    if (buttonIndex != 1 || !hasWatch_)
        return;
    // The state asked for: off while on, on while off.
    const bool offOn = defaults().integer("inoff") == 0;
    watch_.send(ServiceActions::updateGuard(watch_.named(), offOn), asDelegate(), kUpdateGuardTag);
    // Re-enabled at the start of WebServiceGetCompleted, by a completed reply of any tag.
    closeBtn_->setEnabled(false);
}

void SchoolGuardianViewController::WebServiceGetCompleted(WebService& request) {
    closeBtn_->setEnabled(true);
    const auto reply = ServiceReply::read(request.soapResults());
    // A reply that cannot be read is dropped, after the button has been enabled again.
    if (!reply)
        return;
    // Code 0 included: this screen has no way back to the sign-in screen.
    if (reply->code != ServiceReply::kSuccess) {
        // A failure without a message shows no toast.
        if (!reply->message.empty())
            ui::kit::Toast::show(reply->shownMessage(), 2.0, kToastOffset);
        return;
    }
    // Dispatched by tag: any tag other than the report's or the lookup's is taken as the guard
    // switch.
    if (request.tag() == kReportTag)
        storeReport(request, *reply);
    else if (request.tag() == AddressLookup::kTag)
        storeAddress(request, *reply);
    else
        switched(request);
    // Reloaded after every successful reply, so the rows read the settings just stored.
    tableView_->reloadData();
}

void SchoolGuardianViewController::storeReport(const WebService& request, const ServiceReply& reply) {
    const std::string deviceId = sentParameter(request, "deviceId").value_or("");
    // Only the report for the watch shown is stored, matched by the deviceId that was sent.
    if (!hasWatch_ || deviceId != deviceModel_.DeviceID.value_or(""))
        return;
    for (const ReportRow& keys : kReportRows) {
        defaults().set(keys.contentKey, net::jsonText(reply.object, keys.contentKey).value_or(""));
        defaults().set(keys.timeKey, net::jsonText(reply.object, keys.timeKey).value_or(""));
    }
    // Written after the report keys; from then on, reportValue accepts them for this watch.
    defaults().set(kReportDeviceKey, deviceId);
    const GuardEventContent stay = GuardEventContent::lastRoadStay(reportValue("RoadStayContent"));
    if (stay.position)
        AddressLookup::send(asDelegate(), stay.position->lat, stay.position->lng);
}

void SchoolGuardianViewController::storeAddress(const WebService& request, const ServiceReply& reply) {
    // The address belongs to the point it was asked for; once the report names another stay, it is stale.
    const GuardEventContent::Position asked{sentParameter(request, "lat").value_or(""),
                                            sentParameter(request, "lng").value_or("")};
    const GuardEventContent stay = GuardEventContent::lastRoadStay(reportValue("RoadStayContent"));
    if (!stay.position || *stay.position != asked)
        return;
    // Stored together with its point text, which shownRoadAddress compares against.
    defaults().set("roadAddress", formatAddressText(reply.object));
    defaults().set(kRoadAddressPointKey, pointText(asked));
}

void SchoolGuardianViewController::switched(const WebService& request) {
    // What was asked for, not a flip of whatever the setting holds when the reply comes.
    const std::string state = sentParameter(request, "offOn").value_or("") == "1" ? "1" : "0";
    defaults().set("inoff", state);
    titleCloseButton();
    ui::kit::Toast::show(core::localized("edit_suc"), 2.0, kToastOffset);
    // The watch's favourite_info row, found by bind number, gets the same IsGuard value.
    DataManager::shareInstance().updataSQLAndTypeAndValueAndBindle("favourite_info", "IsGuard", state,
                                                                   watch_.bindNumber());
}

/*
 * Lays out the latest-home-time screen and carries the chosen time from the hour-minute wheel to
 * the service. The time button's title holds the pending choice: timeBtn opens the bottom panel
 * preset from the stored time, confirmBtn copies the wheel into that title, and saveBtn checks and
 * sends it. The reply arrives in WebServiceGetCompleted, which re-enables save and, on success,
 * writes sentTime_ into the local store before closing through closing_. reloadRecords refreshes
 * both records from the watch before each appearance and each save.
 */
#include "location/XiaoquSetViewController.h"

#include "location/HomeViewController.h"
#include "location/LatestHomeTime.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/kit/Toast.h"
#include "service/ServiceActions.h"
#include "service/ServiceReply.h"
#include "service/WebService.h"
#include "settings/ClassTimeCheck.h"
#include "settings/HourMinutePicker.h"
#include "store/DataManager.h"
#include "widgets/LongTextLabel.h"
#include "widgets/ScreenNavigationBar.h"

namespace {

constexpr double kToastOffset = 50;
constexpr double kTop = 64 + 20;
constexpr double kRowHeight = 40;
constexpr double kAddressHeight = 50;
// Height of the strip above the wheel that holds Cancel and OK; the wheel starts at this y inside
// the panel.
constexpr double kPanelBarHeight = 44;

core::UserSettings& defaults() {
    return core::UserSettings::shared();
}

// Makes a rounded button whose title contrasts with its background: black on white, white on any
// other colour.
std::shared_ptr<ui::Button> button(const ui::Rect& frame, const std::string& title, gfx::Color background) {
    auto made = std::make_shared<ui::Button>(frame);
    made->setTitle(title);
    made->setBackgroundColor(background);
    made->setTitleColor(background == gfx::Color::white() ? gfx::Color::black() : gfx::Color::white());
    made->layer().setCornerRadius(5);
    return made;
}

} // namespace

// Hands the service this screen as its delegate; shared_from_this requires the screen to be owned
// by a shared pointer already.
std::shared_ptr<WebServiceProtocol> XiaoquSetViewController::asDelegate() {
    return std::dynamic_pointer_cast<WebServiceProtocol>(shared_from_this());
}

void XiaoquSetViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::white());
    setAutomaticallyAdjustsScrollViewInsets(false);
    ScreenNavigationBar::apply(*this);
    const auto self = std::static_pointer_cast<XiaoquSetViewController>(shared_from_this());
    const ui::Rect bounds = view()->bounds();
    // Rows span the width less 15 points on each side; on a 375-point view they are 345 wide, and
    // the time button, starting at 170, is 190 wide (345 - 155), ending at 360.
    const double width = bounds.width() - 30;
    const gfx::Color tint = ScreenNavigationBar::actionColor();

    timeLabel_ = std::make_shared<ui::Label>(ui::Rect(15, kTop, 150, kRowHeight));
    timeLabel_->setText(core::localized("latest_home_time"));
    timeBtn_ = button({170, kTop, width - 155, kRowHeight}, "", gfx::Color::white());
    timeBtn_->layer().setBorderWidth(1);
    timeBtn_->layer().setBorderColor(gfx::Color::lightGray());
    timeBtn_->addTarget(self, &XiaoquSetViewController::timeBtn, ui::ControlEventTouchUpInside);
    // Two lines of address, then the two buttons, all above the time panel's top (clear of the
    // wheel that rises from the foot of the screen).
    addressLabel_ = std::make_shared<LongTextLabel>(
        ui::Font::systemFont(17), ui::Rect(15, kTop + kRowHeight + 10, width, kAddressHeight));
    xiaoquBtn_ = button({15, addressLabel_->frame().maxY() + 10, width, kRowHeight},
                        core::localized("set_home_location"), tint);
    xiaoquBtn_->addTarget(self, &XiaoquSetViewController::xiaoquBtn, ui::ControlEventTouchUpInside);
    saveBtn_ =
        button({15, xiaoquBtn_->frame().maxY() + 16, width, kRowHeight}, core::localized("save"), tint);
    saveBtn_->addTarget(self, &XiaoquSetViewController::saveBtn, ui::ControlEventTouchUpInside);

    // The panel sits flush with the bottom of the view, as tall as the button strip plus the
    // wheel, and stays hidden until the time button is tapped.
    const double panelHeight = kPanelBarHeight + ui::PickerView::kHeight;
    bgView_ =
        std::make_shared<ui::View>(ui::Rect(0, bounds.height() - panelHeight, bounds.width(), panelHeight));
    bgView_->setBackgroundColor(gfx::Color::fromRGB255(240, 240, 240));
    cancelBtn_ = button({10, 7, 70, 30}, core::localized("cancel"), tint);
    cancelBtn_->addTarget(self, &XiaoquSetViewController::cancelBtn, ui::ControlEventTouchUpInside);
    confirmBtn_ = button({bounds.width() - 80, 7, 70, 30}, core::localized("OK"), tint);
    confirmBtn_->addTarget(self, &XiaoquSetViewController::confirmBtn, ui::ControlEventTouchUpInside);
    pickView_ = std::make_shared<ui::PickerView>(
        ui::Rect(0, kPanelBarHeight, bounds.width(), ui::PickerView::kHeight));
    // Held in a member so that it lives as long as the screen's wheel.
    pickerData_ = HourMinutePicker::attach(*pickView_);
    bgView_->addSubview(cancelBtn_);
    bgView_->addSubview(confirmBtn_);
    bgView_->addSubview(pickView_);
    bgView_->setHidden(true);
    for (const std::shared_ptr<ui::View>& part : std::initializer_list<std::shared_ptr<ui::View>>{
             timeLabel_, timeBtn_, addressLabel_, xiaoquBtn_, saveBtn_, bgView_})
        view()->addSubview(part);
    watch_.follow(*this);
}

void XiaoquSetViewController::reloadRecords() {
    // A missing settings or device record falls back to an empty default, so the reads that follow
    // see empty optionals.
    model_ = watch_.settings().value_or(DeviceSetModel{});
    deviceModel_ = watch_.record().value_or(DeviceModel{});
}

void XiaoquSetViewController::viewWillAppear(bool) {
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    ScreenNavigationBar::tint(*this);
    reloadRecords();
    // Redrawn on every appearance, so an address stored while this screen was covered shows on
    // return.
    addressLabel_->setText(core::localized("adress") + ": " + deviceModel_.HomeAddress.value_or(""));
    // Also on the return from the home picker: a picked but unsaved time is dropped.
    timeBtn_->setTitle(latestHomeTime(deviceModel_));
}

void XiaoquSetViewController::viewDidAppear(bool) {
    watch_.screenDidAppear(*this);
    closing_.screenDidAppear(*this);
}

void XiaoquSetViewController::timeBtn() {
    bgView_->setHidden(false);
    const std::string stored = latestHomeTime(deviceModel_);
    // The wheel starts on the stored time when that parses as a time, else on a default
    // HourMinute.
    HourMinutePicker::preset(*pickView_,
                             HourMinute::isTime(stored) ? HourMinute::rowsFor(stored) : HourMinute{});
}

void XiaoquSetViewController::confirmBtn() {
    // Only the title changes here; nothing is stored until save.
    timeBtn_->setTitle(HourMinutePicker::selected(*pickView_).text());
    bgView_->setHidden(true);
}

void XiaoquSetViewController::cancelBtn() {
    bgView_->setHidden(true);
}

void XiaoquSetViewController::saveBtn() {
    // Refreshed so that the class-end check and the unchanged check below compare with the current
    // stored values.
    reloadRecords();
    const std::string title = timeBtn_->currentTitle();
    if (title.empty()) {
        ui::kit::Toast::show(core::localized("set_time"), 3.0, kToastOffset);
        return;
    }
    // An afternoon class end never set (or not in the class-time form) has nothing to compare with.
    const std::string classEnd = model_.ClassDisabled4.value_or("");
    // Only a strictly earlier home time is refused; one equal to the class end passes.
    if (HourMinute::isTime(title) && HourMinute::isTime(classEnd) &&
        ClassTime::number(title) < ClassTime::number(classEnd)) {
        ui::kit::Toast::show(core::localized("lasttime_early_classover"), 3.0, kToastOffset);
        return;
    }
    // Saving the unchanged time sends no request: it reports success and closes at once.
    if (title == latestHomeTime(deviceModel_)) {
        ui::kit::Toast::show(core::localized("edit_suc"), 2.0, kToastOffset);
        setviewinfo();
        return;
    }
    // Kept before sending so that a success stores exactly the time sent, even if the title
    // changes meanwhile; save stays disabled until a reply or an error arrives.
    sentTime_ = title;
    watch_.send(ServiceActions::updateDeviceLatestTime(watch_.named(), title), asDelegate(), kSaveTag);
    saveBtn_->setEnabled(false);
}

void XiaoquSetViewController::WebServiceGetCompleted(WebService& request) {
    saveBtn_->setEnabled(true);
    // An unreadable reply leaves the screen open, with save already enabled again.
    const auto reply = ServiceReply::read(request.soapResults());
    if (!reply)
        return;
    switch (reply->code) {
    case ServiceReply::kSuccess:
        // On success the "pop" setting becomes "0" and the sent time goes into this watch's
        // LatestTime in favourite_info.
        defaults().set("pop", "0");
        DataManager::shareInstance().updataSQLAndTypeAndValueAndBindle("favourite_info", "LatestTime",
                                                                       sentTime_, watch_.bindNumber());
        ui::kit::Toast::show(core::localized("edit_suc"), 1.0, kToastOffset);
        // The parent may have gone on to the home picker meanwhile: that one stays, and this screen
        // closes once it is back on top.
        closing_.pop(*this);
        break;
    case ServiceReply::kSignInInvalid:
        ui::kit::Toast::show(core::localized("abnormal_login"), 3.0, kToastOffset);
        // An invalid sign-in posts poptoroot instead of closing only this screen.
        core::NotificationCenter::shared().post("poptoroot");
        break;
    default:
        ui::kit::Toast::show(core::localized("edit_fail"), 1.0, kToastOffset);
        break;
    }
}

void XiaoquSetViewController::WebServiceGetErrorError(WebService&, const std::string&) {
    saveBtn_->setEnabled(true);
}

void XiaoquSetViewController::xiaoquBtn() {
    // homeMapType is set to "0" before the home picker for the same watch is pushed.
    defaults().set("homeMapType", "0");
    auto picker = std::make_shared<HomeViewController>(watch_.argument());
    picker->setTitle(core::localized("set_home_location"));
    if (const auto navigation = navigationController())
        navigation->pushViewController(picker, true);
}

void XiaoquSetViewController::setviewinfo() {
    // Pops at once, unlike the success reply, which waits through closing_ until this screen is on
    // top.
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

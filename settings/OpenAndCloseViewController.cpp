/*
 * Shows the watch's power-on and power-off times as two tappable rows, lets the user change either
 * one with a shared hour-and-minute panel, and sends both times to the service on save. Each row's
 * time label holds the pending value. viewWillAppear resets that value from the stored settings,
 * and confirmBtn overwrites it with the panel's pick. saveBtn sends whatever the two labels show.
 * WebServiceGetCompleted then writes the accepted parameters to the local store and closes the
 * screen through closing_.
 */
#include "settings/OpenAndCloseViewController.h"

#include "platform/core/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/kit/Toast.h"
#include "screenkit/AccountForm.h"
#include "screenkit/SentParameter.h"
#include "screenkit/ServiceReplyConvention.h"
#include "screenkit/WatchCapabilities.h"
#include "service/ServiceActions.h"
#include "service/ServiceReply.h"
#include "service/WebService.h"
#include "settings/TimePickerPanel.h"
#include "store/DataManager.h"
#include "widgets/ScreenNavigationBar.h"

namespace {

constexpr double kToastOffset = 50;
constexpr double kRowHeight = 50;
// The time the panel opens on when no time is stored for the row.
const HourMinute kUnsetPreset{6, 0};

} // namespace

// Builds a white row 50 points high and as wide as the view at y, with the caption on the left
// half inset 15 and a right-aligned time label on the right half. It hands the caption back
// through the out-parameter and returns the time label. A tap runs the member action only while
// the screen still exists, since the handler holds just a weak reference.
std::shared_ptr<ui::Label>
OpenAndCloseViewController::addTimeRow(double y, std::shared_ptr<ui::Label>& caption,
                                       void (OpenAndCloseViewController::*action)()) {
    const double width = view()->bounds().width();
    auto row = std::make_shared<ui::Button>(ui::Rect{0, y, width, kRowHeight});
    row->setBackgroundColor(ui::Color::white());
    row->setAutoresizingMask(ui::FlexibleWidth);
    row->addAction(ui::ControlEventTouchUpInside, [weak = weak_from_this(), action](ui::Control&) {
        if (const auto self = std::static_pointer_cast<OpenAndCloseViewController>(weak.lock()))
            ((*self).*action)();
    });
    caption = std::make_shared<ui::Label>(ui::Rect{15, 0, width / 2 - 15, kRowHeight});
    caption->setFont(ui::Font::systemFont(15));
    auto time = std::make_shared<ui::Label>(ui::Rect{width / 2, 0, width / 2 - 15, kRowHeight});
    time->setTextAlignment(ui::TextAlignment::Right);
    time->setTextColor(ui::kSecondaryText);
    row->addSubview(caption);
    row->addSubview(time);
    view()->addSubview(row);
    return time;
}

void OpenAndCloseViewController::viewDidLoad() {
    ScreenNavigationBar::apply(*this);
    view()->setBackgroundColor(ui::Color::fromRGB255(239, 239, 244));
    const ui::Rect bounds = view()->bounds();
    openTime_ = addTimeRow(20, openTimeLabel_, &OpenAndCloseViewController::openAction);
    // The second row starts at 20 + 50 + 1 = 71, so a 1-point strip of the grey background
    // separates the two rows.
    closeTime_ = addTimeRow(20 + kRowHeight + 1, closeTimeLabel_, &OpenAndCloseViewController::closeAction);

    // The notice starts at 30 + 2 × 50 = 130, which is 9 points below the close row's bottom edge
    // at 121. Zero lines lets the notice wrap.
    noticeLabel_ = std::make_shared<ui::Label>(ui::Rect{15, 30 + 2 * kRowHeight, bounds.width() - 30, 40});
    noticeLabel_->setFont(ui::Font::systemFont(12));
    noticeLabel_->setTextColor(ui::kSecondaryText);
    noticeLabel_->setNumberOfLines(0);
    noticeLabel_->setText(core::localized("time_turn_watch_notice"));
    view()->addSubview(noticeLabel_);

    // Well above the time panel's bar, so that a finger aiming at its Cancel or OK finds no Save.
    saveButton_ = AccountForm::actionButton({30, noticeLabel_->frame().maxY() + 10, bounds.width() - 60, 40},
                                            core::localized("save"));
    saveButton_->addAction(ui::ControlEventTouchUpInside, [weak = weak_from_this()](ui::Control&) {
        if (const auto self = std::static_pointer_cast<OpenAndCloseViewController>(weak.lock()))
            self->saveBtn();
    });
    view()->addSubview(saveButton_);

    // The panel covers the whole view and is added after every other subview, so it stacks above
    // the rows and the save button.
    bgView_ = std::make_shared<TimePickerPanel>(bounds.size);
    // Connects a panel button to a member function through the same weak reference the rows use,
    // so a tap after the screen is gone does nothing.
    const auto wire = [weak = weak_from_this()](ui::Button& button,
                                                void (OpenAndCloseViewController::*action)()) {
        button.addAction(ui::ControlEventTouchUpInside, [weak, action](ui::Control&) {
            if (const auto self = std::static_pointer_cast<OpenAndCloseViewController>(weak.lock()))
                ((*self).*action)();
        });
    };
    wire(*bgView_->cancelBtn(), &OpenAndCloseViewController::cancelBtn);
    wire(*bgView_->confirmBtn(), &OpenAndCloseViewController::confirmBtn);
    view()->addSubview(bgView_);

    // The captions are set only after both rows exist, because addTimeRow fills openTimeLabel_ and
    // closeTimeLabel_.
    const bool k4 = WatchCapabilities::isK4Watch();
    openTimeLabel_->setText(core::localized(k4 ? "turn_on_time_k4" : "turn_on_time"));
    closeTimeLabel_->setText(core::localized(k4 ? "turn_off_time_k4" : "turn_off_time"));
    watch_.follow(*this);
}

void OpenAndCloseViewController::viewWillAppear(bool) {
    ScreenNavigationBar::tint(*this);
    const auto settings = watch_.settings();
    // Records count as present only when both the settings and the watch record are there. Without
    // them saveBtn sends nothing.
    hasRecords_ = settings && watch_.record();
    model_ = settings.value_or(DeviceSetModel{});
    // A missing stored time shows as an empty label. Rebuilding the labels here drops any pick
    // that was confirmed but not saved.
    openTime_->setText(model_.TimerOpen.value_or(""));
    closeTime_->setText(model_.TimerClose.value_or(""));
}

// Presets the panel from the stored time in model_, not from the row's label. Reopening a row
// after a confirmed pick therefore starts again from the stored time. Empty text or the text
// "(null)" uses kUnsetPreset. The tag tells confirmBtn which label gets the pick.
void OpenAndCloseViewController::openPicker(int tag, const std::optional<std::string>& stored) {
    const std::string text = stored.value_or("");
    bgView_->openFor(tag, text.empty() || text == "(null)" ? kUnsetPreset : HourMinute::rowsFor(text));
}

void OpenAndCloseViewController::openAction() {
    openPicker(kOpenTag, model_.TimerOpen);
}

void OpenAndCloseViewController::closeAction() {
    openPicker(kCloseTag, model_.TimerClose);
}

void OpenAndCloseViewController::confirmBtn() {
    (bgView_->pickingTag() == kOpenTag ? openTime_ : closeTime_)->setText(bgView_->selected().text());
    bgView_->close();
}

void OpenAndCloseViewController::cancelBtn() {
    bgView_->close();
}

// Sends the label texts exactly as shown, close time first and then open time, under tag 0. The
// screen itself is the reply delegate.
void OpenAndCloseViewController::saveBtn() {
    if (!hasRecords_)
        return;
    watch_.send(
        ServiceActions::updateDeviceSetPowerSchedule(watch_.named(), closeTime_->text(), openTime_->text()),
        std::dynamic_pointer_cast<WebServiceProtocol>(shared_from_this()), 0);
}

void OpenAndCloseViewController::WebServiceGetCompleted(WebService& request) {
    // An unreadable reply is dropped without any message.
    const auto reply = ServiceReply::read(request.soapResults());
    if (!reply)
        return;
    if (reply->code == ServiceReply::kSuccess) {
        DataManager& manager = DataManager::shareInstance();
        // The store is updated from the parameters that were sent, not from the labels, so it
        // holds exactly what the service accepted.
        const auto bindNumber = sentBindNumber(request);
        manager.updataSQLAndTypeAndValueAndBindle("device_set", "TimerClose",
                                                  sentParameter(request, "timeClose"), bindNumber);
        manager.updataSQLAndTypeAndValueAndBindle("device_set", "TimerOpen",
                                                  sentParameter(request, "timeOpen"), bindNumber);
        ui::kit::Toast::show(core::localized("edit_suc"), 1.0, kToastOffset);
        closing_.pop(*this);
    } else if (reply->code == ServiceReply::kSignInInvalid) {
        // A sign-in that is no longer valid is handed to the shared reply convention.
        serviceReplyConvention(request, *this, {});
    } else {
        ui::kit::Toast::show(core::localized("edit_fail"), 1.0, kToastOffset);
    }
}

void OpenAndCloseViewController::viewDidAppear(bool) {
    watch_.screenDidAppear(*this);
    closing_.screenDidAppear(*this);
}

// Pops with animation, and only when the screen sits in a navigation controller.
void OpenAndCloseViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

/*
 * This editor is for the alarm at AlarmState's edit index: an hour and minute wheel, weekday
 * buttons, and cancel and confirm buttons. Loading presets the wheel from AlarmState's row for
 * that alarm, and each appearance marks the pending days. Confirm writes the chosen time, day text
 * and day digits back into the shared AlarmState before popping; cancel pops and writes nothing.
 */
#include "settings/AlarmSetViewController.h"

#include "platform/core/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "screenkit/AccountForm.h"
#include "settings/AlarmState.h"
#include "settings/HourMinutePicker.h"
#include "settings/WeekdayButtons.h"
#include "widgets/ScreenNavigationBar.h"

namespace {

// The tag given to the first weekday button, passed to WeekdayButtons.
constexpr int kFirstDayTag = 101;

} // namespace

void AlarmSetViewController::viewDidLoad() {
    ScreenNavigationBar::apply(*this);
    view()->setBackgroundColor(ui::Color::white());
    const double width = view()->bounds().width();

    pickView_ = std::make_shared<ui::PickerView>(ui::Rect{0, 10, width, ui::PickerView::kHeight});
    pickView_->setAutoresizingMask(ui::FlexibleWidth);
    pickView_->setShowsSelectionIndicator(true);
    // The member keeps the wheel's data object alive as long as the screen.
    pickerData_ = HourMinutePicker::attach(*pickView_);
    view()->addSubview(pickView_);

    // The picker starts at y 10, so the days row begins 10 pt below it.
    const double daysTop = 20 + ui::PickerView::kHeight;
    weekLabel_ = std::make_shared<ui::Label>(ui::Rect{15, daysTop, width - 30, 24});
    weekLabel_->setFont(ui::Font::systemFont(14));
    view()->addSubview(weekLabel_);
    dayButtons_ = std::make_shared<WeekdayButtons>(ui::Rect{0, daysTop + 28, width, WeekdayButtons::kHeight},
                                                   kFirstDayTag);
    dayButtons_->setAutoresizingMask(ui::FlexibleWidth);
    view()->addSubview(dayButtons_);

    const double buttonsTop = daysTop + 40 + WeekdayButtons::kHeight;
    // The margins and gap take 90 pt: at width 320 each button is 115 wide, cancel at x 30 and
    // confirm at x 175.
    const double buttonWidth = (width - 90) / 2;
    cancelBtn_ = AccountForm::actionButton({30, buttonsTop, buttonWidth, 40}, core::localized("cancel"));
    confirmBtn_ =
        AccountForm::actionButton({60 + buttonWidth, buttonsTop, buttonWidth, 40}, core::localized("OK"));
    const auto weak = weak_from_this();
    // One loop wires both buttons through member-function pointers, each capturing only a weak
    // reference to the screen.
    for (const auto& [button, action] : {std::pair{cancelBtn_, &AlarmSetViewController::cancelBtn},
                                         std::pair{confirmBtn_, &AlarmSetViewController::confirmBtn}}) {
        button->addAction(ui::ControlEventTouchUpInside, [weak, action](ui::Control&) {
            if (const auto self = std::static_pointer_cast<AlarmSetViewController>(weak.lock()))
                ((*self).*action)();
        });
        view()->addSubview(button);
    }

    weekLabel_->setText(core::localized("week"));

    watch_.follow(*this);
    // The wheel starts at the time the list shows for the alarm.
    AlarmState& state = AlarmState::shared();
    // Without settings an empty record is used, so the time falls back to AlarmValues' default;
    // row() also seeds the pending digits when none are set yet.
    const AlarmState::Row row = state.row(state.editIndex(), watch_.settings().value_or(DeviceSetModel{}));
    HourMinutePicker::preset(*pickView_, HourMinute::rowsFor(row.time));
}

void AlarmSetViewController::viewWillAppear(bool) {
    ScreenNavigationBar::tint(*this);
    const AlarmState::Alarm& alarm = AlarmState::shared().alarm(AlarmState::shared().editIndex());
    // Days are marked only when pending digits exist and are non-empty.
    if (alarm.pendingDigits && !alarm.pendingDigits->empty())
        dayButtons_->mark(WeekdayDigits::days(*alarm.pendingDigits));
}

void AlarmSetViewController::viewDidAppear(bool) {
    watch_.screenDidAppear(*this);
}

void AlarmSetViewController::confirmBtn() {
    AlarmState::Alarm& alarm = AlarmState::shared().alarm(AlarmState::shared().editIndex());
    // With edited set, AlarmState::row shows the editor's day text instead of text built from the
    // stored days.
    alarm.edited = true;
    alarm.pendingTime = HourMinutePicker::selected(*pickView_).text();
    alarm.editorDayText = AlarmValues::editorDayText(dayButtons_->chosen());
    alarm.pendingDigits = WeekdayDigits::fromDays(dayButtons_->chosen());
    pop();
}

void AlarmSetViewController::cancelBtn() {
    // Cancel leaves AlarmState untouched.
    pop();
}

void AlarmSetViewController::setviewinfo() {
    pop();
}

void AlarmSetViewController::pop() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

/*
 * Builds the editor's fixed layout, fills the four time-button titles and the marked days from the
 * stored settings, and sends them as "UpdateDeviceSet" on save. A time button opens the
 * TimePickerPanel preset from the stored time, and confirming writes the pick into that button's
 * title. saveBtn checks and sends those titles. The reply handler stores the values the request
 * itself carried, not the titles, then closes through CloseOnTop.
 */
#include "settings/ClassTimeEditorViewController.h"

#include "platform/core/Localization.h"
#include "platform/core/Text.h"
#include "platform/core/UserSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/kit/Toast.h"
#include "screenkit/AccountForm.h"
#include "screenkit/SentParameter.h"
#include "screenkit/ServiceReplyConvention.h"
#include "service/ServiceActions.h"
#include "service/ServiceReply.h"
#include "service/WebService.h"
#include "settings/HourMinute.h"
#include "settings/TimePickerPanel.h"
#include "settings/WeekdayButtons.h"
#include "store/DataManager.h"
#include "widgets/ScreenNavigationBar.h"

namespace {

constexpr double kToastOffset = 50;
constexpr double kCheckToastSeconds = 3.0;
constexpr double kSaveToastSeconds = 1.0;
constexpr double kRowHeight = 44;

core::UserSettings& defaults() {
    return core::UserSettings::shared();
}

// What a time button shows for a stored time: "00:00" for none, and a stored text of another form
// as the picker rows it presets, so that the title is always a time the service reads.
std::string titleFor(const std::optional<std::string>& stored) {
    const std::string text = stored.value_or("");
    if (text.empty())
        return "00:00";
    return HourMinute::isTime(text) ? text : HourMinute::rowsFor(text).text();
}

std::shared_ptr<ui::Label> caption(const ui::Rect& frame) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(ui::Font::systemFont(15));
    return label;
}

} // namespace

void ClassTimeEditorViewController::readRecords() {
    const auto settings = watch_.settings();
    const auto record = watch_.record();
    // Both records must exist for a save; a missing one is replaced by an empty model so the
    // screen can still show, with its times as "00:00".
    hasRecords_ = settings && record;
    model_ = settings.value_or(DeviceSetModel{});
    deviceModel_ = record.value_or(DeviceModel{});
}

std::shared_ptr<ui::Button> ClassTimeEditorViewController::makeTimeButton(const ui::Rect& frame, int tag) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTag(tag);
    button->setBackgroundColor(ui::Color::white());
    button->layer().setCornerRadius(4);
    button->layer().setBorderWidth(1);
    button->layer().setBorderColor(ui::Color::lightGray());
    button->setTitleColor(ui::Color::black());
    // The action holds the controller weakly, so the button never keeps the screen alive; once the
    // screen is gone a tap does nothing.
    button->addAction(ui::ControlEventTouchUpInside, [weak = weak_from_this(), tag](ui::Control&) {
        if (const auto self = std::static_pointer_cast<ClassTimeEditorViewController>(weak.lock()))
            self->timeSelectBtn(tag);
    });
    view()->addSubview(button);
    return button;
}

void ClassTimeEditorViewController::viewDidLoad() {
    ScreenNavigationBar::apply(*this);
    view()->setBackgroundColor(ui::Color::fromRGB255(239, 239, 244));
    const ui::Rect bounds = view()->bounds();
    const double width = bounds.width();

    timeLabel_ = caption({15, 10, width - 30, kRowHeight});
    view()->addSubview(timeLabel_);
    const double buttonWidth = 80;
    // With a 320-point width, firstX is 110: start button 110 to 190, "~" 190 to 210, end button
    // 210 to 290, leaving a 30-point right margin.
    const double firstX = width - 30 - 2 * buttonWidth - 20;
    for (int period = 0; period < 2; ++period) {
        const double y = 10 + kRowHeight * static_cast<double>(period + 1);
        auto label = caption({15, y, firstX - 20, kRowHeight});
        view()->addSubview(label);
        (period == 0 ? morningLabel_ : afternoonLabel_) = label;
        // Period 0 gives tags 1 and 2, period 1 gives tags 3 and 4. Each button sits at index tag
        // - 1, which timeButton relies on.
        const int firstTag = kMorningStartTag + 2 * period;
        timeButtons_[static_cast<std::size_t>(firstTag - 1)] =
            makeTimeButton({firstX, y + 6, buttonWidth, kRowHeight - 12}, firstTag);
        auto dash = std::make_shared<ui::Label>(ui::Rect{firstX + buttonWidth, y, 20, kRowHeight});
        dash->setText("~");
        dash->setTextAlignment(ui::TextAlignment::Center);
        view()->addSubview(dash);
        timeButtons_[static_cast<std::size_t>(firstTag)] =
            makeTimeButton({firstX + buttonWidth + 20, y + 6, buttonWidth, kRowHeight - 12}, firstTag + 1);
    }
    const double daysTop = 10 + 3 * kRowHeight;
    weekLabel_ = caption({15, daysTop, width - 30, 30});
    view()->addSubview(weekLabel_);
    dayButtons_ = std::make_shared<WeekdayButtons>(ui::Rect{0, daysTop + 30, width, WeekdayButtons::kHeight},
                                                   options_.firstDayTag);
    dayButtons_->setAutoresizingMask(ui::FlexibleWidth);
    view()->addSubview(dayButtons_);
    // The caption is 30 tall and the day buttons follow it, so this leaves a 10-point gap below
    // them for a derived screen's rows.
    contentBottom_ = daysTop + 40 + WeekdayButtons::kHeight;

    saveBtn_ = AccountForm::actionButton({30, bounds.height() - 60, width - 60, 40}, core::localized("save"));
    // The flexible top margin keeps the save button 60 points above the bottom when the view
    // resizes.
    saveBtn_->setAutoresizingMask(ui::FlexibleTopMargin | ui::FlexibleWidth);
    saveBtn_->addAction(ui::ControlEventTouchUpInside, [weak = weak_from_this()](ui::Control&) {
        if (const auto self = std::static_pointer_cast<ClassTimeEditorViewController>(weak.lock()))
            self->saveBtn();
    });
    view()->addSubview(saveBtn_);

    bgView_ = std::make_shared<TimePickerPanel>(bounds.size);
    const auto weak = weak_from_this();
    bgView_->cancelBtn()->addAction(ui::ControlEventTouchUpInside, [weak](ui::Control&) {
        if (const auto self = std::static_pointer_cast<ClassTimeEditorViewController>(weak.lock()))
            self->cancelBtn();
    });
    bgView_->confirmBtn()->addAction(ui::ControlEventTouchUpInside, [weak](ui::Control&) {
        if (const auto self = std::static_pointer_cast<ClassTimeEditorViewController>(weak.lock()))
            self->confirmBtn();
    });
    // The picker panel is added last, so it lies above every control added before it.
    view()->addSubview(bgView_);

    timeLabel_->setText(core::localized("schooltime"));
    morningLabel_->setText(core::localized("morning"));
    afternoonLabel_->setText(core::localized("afternoon"));
    weekLabel_->setText(core::localized("week"));
    watch_.follow(*this);
}

void ClassTimeEditorViewController::viewWillAppear(bool) {
    ScreenNavigationBar::tint(*this);
    readRecords();
    // Every appearance overwrites the titles with the stored times, discarding picks that were
    // never saved.
    for (int tag = kMorningStartTag; tag <= kAfternoonEndTag; ++tag)
        timeButton(tag)->setTitle(titleFor(storedTime(tag)));
    dayButtons_->mark(WeekdayDigits::days(model_.WeekDisabled.value_or("")));
}

void ClassTimeEditorViewController::viewDidAppear(bool) {
    watch_.screenDidAppear(*this);
    closing_.screenDidAppear(*this);
}

const std::shared_ptr<ui::Button>& ClassTimeEditorViewController::timeButton(int tag) const {
    // A tag outside 1 to 4 is clamped to the nearest button: tag 0 gives the morning start, tag 7
    // the afternoon end.
    return timeButtons_.at(static_cast<std::size_t>(std::clamp(tag, kMorningStartTag, kAfternoonEndTag) - 1));
}

const std::optional<std::string>& ClassTimeEditorViewController::storedTime(int tag) const {
    switch (tag) {
    case 1:
        return model_.ClassDisabled1;
    case 2:
        return model_.ClassDisabled2;
    case 3:
        return model_.ClassDisabled3;
    default:
        // Tag 4, and any tag other than 1 to 3, reads ClassDisabled4.
        return model_.ClassDisabled4;
    }
}

void ClassTimeEditorViewController::timeSelectBtn(int tag) {
    if (tag < kMorningStartTag || tag > kAfternoonEndTag)
        return;
    const std::string stored = storedTime(tag).value_or("");
    // The picker starts at the stored time, not at the button's current title; no stored time
    // opens it at HourMinute's default.
    bgView_->openFor(tag, stored.empty() ? HourMinute{} : HourMinute::rowsFor(stored));
}

void ClassTimeEditorViewController::confirmBtn() {
    const int tag = bgView_->pickingTag();
    // Only the button the panel was opened for gets the pick; the panel closes either way.
    if (tag >= kMorningStartTag && tag <= kAfternoonEndTag)
        timeButton(tag)->setTitle(bgView_->selected().text());
    bgView_->close();
}

void ClassTimeEditorViewController::cancelBtn() {
    bgView_->close();
}

ClassTimes ClassTimeEditorViewController::shownTimes() const {
    return {timeButton(1)->currentTitle(), timeButton(2)->currentTitle(), timeButton(3)->currentTitle(),
            timeButton(4)->currentTitle()};
}

void ClassTimeEditorViewController::saveBtn() {
    if (options_.reloadsRecordsAtSave)
        readRecords();
    // Without both records the save does nothing, not even a toast.
    if (!hasRecords_)
        return;
    const ClassTimes times = shownTimes();
    const ClassTime::Verdict verdict =
        options_.noonBounds
            ? ClassTime::checkWithNoonBounds(times, deviceModel_.LatestTime)
            : (ClassTime::classTimeCheck(times, deviceModel_.LatestTime) ? ClassTime::Verdict::Passes
                                                                         : ClassTime::Verdict::WrongOrder);
    if (verdict != ClassTime::Verdict::Passes) {
        ui::kit::Toast::show(core::localized(ClassTime::toastKey(verdict)), kCheckToastSeconds, kToastOffset);
        return;
    }
    // Each period goes out as "start-end", for example "08:00-11:30", with the chosen days as
    // WeekdayDigits text.
    watch_.send(ServiceActions::updateDeviceSetClassTimes(watch_.named(),
                                                          times.morningStart + "-" + times.morningEnd,
                                                          times.afternoonStart + "-" + times.afternoonEnd,
                                                          WeekdayDigits::fromDays(dayButtons_->chosen())),
                std::dynamic_pointer_cast<WebServiceProtocol>(shared_from_this()), 0);
    if (options_.disablesSaveWhileSending)
        saveBtn_->setEnabled(false);
}

void ClassTimeEditorViewController::WebServiceGetCompleted(WebService& request) {
    // The save is unlocked before the reply is read, so an unreadable reply still unlocks it.
    if (options_.disablesSaveWhileSending)
        saveBtn_->setEnabled(true);
    const auto reply = ServiceReply::read(request.soapResults());
    if (!reply)
        return;
    if (reply->code == ServiceReply::kSuccess) {
        if (options_.writesPop)
            defaults().set("pop", "0");
        DataManager& manager = DataManager::shareInstance();
        const auto bindNumber = sentBindNumber(request);
        std::vector<std::string> times;
        // Each sent period is split back at "-": "08:00-11:30" fills slots 1 and 2 from
        // classDisable1, and classDisable2 fills slots 3 and 4. A missing parameter stores empty
        // texts.
        for (const char* key : {"classDisable1", "classDisable2"}) {
            const std::vector<std::string> period =
                core::split(sentParameter(request, key).value_or(""), "-");
            times.push_back(period.empty() ? std::string() : period.front());
            times.push_back(period.size() > 1 ? period[1] : std::string());
        }
        for (std::size_t slot = 0; slot < times.size(); ++slot)
            manager.updataSQLAndTypeAndValueAndBindle(
                "device_set", "ClassDisabled" + std::to_string(slot + 1), times[slot], bindNumber);
        // The days stored are the parameter the request carried, so the store matches what the
        // service accepted even if the buttons changed meanwhile.
        manager.updataSQLAndTypeAndValueAndBindle("device_set", "WeekDisabled",
                                                  sentParameter(request, "weekDisable"), bindNumber);
        ui::kit::Toast::show(core::localized("edit_suc"), kSaveToastSeconds, kToastOffset);
        closing_.pop(*this);
    } else if (reply->code == ServiceReply::kSignInInvalid) {
        // An invalid sign-in is left to the shared reply convention, with no toast here.
        serviceReplyConvention(request, *this, {});
    } else {
        ui::kit::Toast::show(core::localized("edit_fail"), kSaveToastSeconds, kToastOffset);
    }
}

void ClassTimeEditorViewController::WebServiceGetErrorError(WebService&, const std::string&) {
    // A failed request only unlocks the save; nothing is shown and nothing is stored.
    if (options_.disablesSaveWhileSending)
        saveBtn_->setEnabled(true);
}

void ClassTimeEditorViewController::setviewinfo() {
    // Without a navigation controller nothing happens.
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

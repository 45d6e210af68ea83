/*
 * Edits the watch's two daily sleep periods as four time buttons backed by the shared HealthState,
 * with a bottom picker panel and a sleep-quality area. viewWillAppear splits the stored period
 * string into the four times. timeSelectBtn and confirmBtn move a pick into a button title through
 * the picker's tag. saveBtn rebuilds the period and calculation strings from the titles and sends
 * them. WebServiceGetCompleted stores the sent "sleepCalculate" value and closes the screen on
 * success.
 */
#include "settings/SleepViewController.h"

#include "platform/core/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/kit/Toast.h"
#include "screenkit/SentParameter.h"
#include "screenkit/ServiceReplyConvention.h"
#include "service/ServiceActions.h"
#include "service/WebService.h"
#include "settings/HealthReadings.h"
#include "settings/HealthState.h"
#include "settings/HourMinutePicker.h"
#include "store/DataManager.h"
#include "widgets/ScreenNavigationBar.h"

namespace {

constexpr double kToastOffset = 50;
constexpr double kTop = 64;
constexpr double kPanelHeight = 260;
// Fallbacks for tags 1 to 4, used when a time is still empty after parsing.
constexpr std::array<const char*, 4> kDefaultTimes{"00:00", "08:00", "13:00", "14:00"};
// Each time is a 5-character slice of the 23-character "HH:MM-HH:MM|HH:MM-HH:MM" string. For
// example, "22:00-06:30|12:30-13:30" gives "22:00", "06:30", "12:30" and "13:30".
constexpr std::array<std::size_t, 4> kTimeOffsets{0, 6, 12, 18};
constexpr std::size_t kTimeLength = 5;

std::shared_ptr<ui::Label> label(const ui::Rect& frame, const std::string& text, double size) {
    auto made = std::make_shared<ui::Label>(frame);
    made->setText(text);
    made->setFont(gfx::Font::systemFont(size));
    return made;
}

std::shared_ptr<ui::Button> textButton(const ui::Rect& frame, const std::string& title) {
    auto button = std::make_shared<ui::Button>(frame, ui::ButtonType::System);
    button->setTitle(title);
    return button;
}

} // namespace

std::shared_ptr<WebServiceProtocol> SleepViewController::asDelegate() {
    return std::dynamic_pointer_cast<WebServiceProtocol>(shared_from_this());
}

// Tags 1 to 3 map to their own field, and any other tag, including 0 or 5, maps to sleepTime4.
std::string& SleepViewController::sleepTime(int tag) {
    HealthState& state = HealthState::shared();
    switch (tag) {
    case 1:
        return state.sleepTime1;
    case 2:
        return state.sleepTime2;
    case 3:
        return state.sleepTime3;
    default:
        return state.sleepTime4;
    }
}

void SleepViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::white());
    setAutomaticallyAdjustsScrollViewInsets(false);
    ScreenNavigationBar::apply(*this);

    const double width = view()->bounds().width();
    const double height = view()->bounds().height();
    timeLabel_ = label({20, kTop + 16, width - 40, 24}, core::localized("watch_sleep_title"), 17);
    period1Label_ = label({20, kTop + 56, width - 40, 20}, core::localized("watch_sleep_time1"), 14);
    period2Label_ = label({20, kTop + 130, width - 40, 20}, core::localized("watch_sleep_time2"), 14);
    for (auto* shown : {&timeLabel_, &period1Label_, &period2Label_})
        view()->addSubview(*shown);
    const auto self = std::static_pointer_cast<SleepViewController>(shared_from_this());
    for (int tag = 1; tag <= 4; ++tag) {
        // Tags 1 and 2 form the first row and tags 3 and 4 the second. Odd tags sit at x 40 and
        // even tags at width/2 + 20. On a 320-point view that gives 40 to 140 and 180 to 280, with
        // the dash at 150 to 170.
        const double y = kTop + (tag <= 2 ? 80 : 154);
        const double x = tag % 2 == 1 ? 40 : width / 2 + 20;
        auto button = textButton({x, y, width / 2 - 60, 36}, "");
        button->setTag(tag);
        button->layer().setBorderWidth(1);
        button->layer().setBorderColor(ScreenNavigationBar::tintColor());
        button->layer().setCornerRadius(6);
        button->addTarget(self, &SleepViewController::timeSelectBtn, ui::ControlEventTouchUpInside);
        view()->addSubview(button);
        timeButtons_[static_cast<std::size_t>(tag - 1)] = std::move(button);
    }
    for (const double y : {kTop + 80.0, kTop + 154.0})
        view()->addSubview(label({width / 2 - 10, y + 8, 20, 20}, "-", 17));

    HealthState& state = HealthState::shared();
    // An empty quality is written back to the shared state as "1" before its text key is looked
    // up.
    if (state.healthSleepQuality.empty())
        state.healthSleepQuality = "1";
    imageView_ = std::make_shared<ui::ImageView>(gfx::Image::named("sleep_quality_icon"));
    imageView_->setFrame({20, kTop + 220, 40, 40});
    sleepLabel_ = label({70, kTop + 220, width - 90, 20}, core::localized("watch_sleep"), 14);
    jieguo2Label_ = label({70, kTop + 242, width - 90, 20},
                          core::localized(HealthReadings::sleepQualityKey(state.healthSleepQuality)), 14);
    jieguo2Label_->setTextColor(ScreenNavigationBar::actionColor());
    view()->addSubview(imageView_);
    view()->addSubview(sleepLabel_);
    view()->addSubview(jieguo2Label_);

    saveBtn_ = std::make_shared<ui::Button>(ui::Rect(20, kTop + 290, width - 40, 44));
    saveBtn_->setTitle(core::localized("save"));
    saveBtn_->setTitleColor(gfx::Color::white());
    saveBtn_->setBackgroundColor(ScreenNavigationBar::actionColor());
    saveBtn_->layer().setCornerRadius(6);
    saveBtn_->addTarget(self, &SleepViewController::saveBtn, ui::ControlEventTouchUpInside);
    view()->addSubview(saveBtn_);

    // The panel is pinned to the bottom, 260 points high. The picker sits below a 44-point strip
    // that holds Cancel and OK. The panel stays hidden until a time button is tapped.
    bgView_ = std::make_shared<ui::View>(ui::Rect(0, height - kPanelHeight, width, kPanelHeight));
    bgView_->setBackgroundColor(gfx::Color::fromRGB255(239, 239, 244));
    pickView_ = std::make_shared<ui::PickerView>(ui::Rect(0, 44, width, kPanelHeight - 44));
    pickerData_ = HourMinutePicker::attach(*pickView_);
    cancelBtn_ = textButton({10, 4, 80, 36}, core::localized("cancel"));
    cancelBtn_->addTarget(self, &SleepViewController::cancelBtn, ui::ControlEventTouchUpInside);
    confirmBtn_ = textButton({width - 90, 4, 80, 36}, core::localized("OK"));
    confirmBtn_->addTarget(self, &SleepViewController::confirmBtn, ui::ControlEventTouchUpInside);
    bgView_->addSubview(pickView_);
    bgView_->addSubview(cancelBtn_);
    bgView_->addSubview(confirmBtn_);
    bgView_->setHidden(true);
    view()->addSubview(bgView_);
    watch_.follow(*this);
}

void SleepViewController::viewWillAppear(bool) {
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    ScreenNavigationBar::tint(*this);
    const std::string& periods = HealthState::shared().sleepPeriods;
    // The string is parsed only when it is non-empty, contains no "null" and is at least 23
    // characters long. Otherwise the times already in HealthState are kept.
    if (!periods.empty() && periods.find("null") == std::string::npos && periods.size() >= kPeriodsLength) {
        for (int tag = 1; tag <= 4; ++tag)
            sleepTime(tag) = periods.substr(kTimeOffsets[static_cast<std::size_t>(tag - 1)], kTimeLength);
    }
    for (int tag = 1; tag <= 4; ++tag) {
        std::string& time = sleepTime(tag);
        // A filled-in default is written back to HealthState, not only to the button title.
        if (time.empty())
            time = kDefaultTimes[static_cast<std::size_t>(tag - 1)];
        timeButton(tag)->setTitle(time);
    }
}

void SleepViewController::viewDidAppear(bool) {
    watch_.screenDidAppear(*this);
    closing_.screenDidAppear(*this);
}

void SleepViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

void SleepViewController::showQualityArea(bool shown) {
    sleepLabel_->setHidden(!shown);
    jieguo2Label_->setHidden(!shown);
    imageView_->setHidden(!shown);
}

// The panel opens and the quality area hides before the tag is checked. An out-of-range tag
// therefore leaves the panel open with the picker unchanged.
void SleepViewController::timeSelectBtn(ui::Button& button) {
    bgView_->setHidden(false);
    showQualityArea(false);
    const int tag = button.tag();
    if (tag < 1 || tag > 4)
        return;
    // The picker's tag records which button confirmBtn must retitle.
    pickView_->setTag(tag);
    HourMinutePicker::preset(*pickView_, HourMinute::rowsFor(sleepTime(tag)));
}

void SleepViewController::confirmBtn() {
    showQualityArea(true);
    const int tag = pickView_->tag();
    if (tag >= 1 && tag <= 4)
        timeButton(tag)->setTitle(HourMinutePicker::selected(*pickView_).text());
    bgView_->setHidden(true);
}

void SleepViewController::cancelBtn() {
    bgView_->setHidden(true);
    showQualityArea(true);
}

void SleepViewController::saveBtn() {
    HealthState& state = HealthState::shared();
    for (int tag = 1; tag <= 4; ++tag)
        sleepTime(tag) =
            HourMinute::rowsFor(timeButton(tag)->titleForState(ui::ControlStateNormal).value_or("")).text();
    state.sleepPeriods =
        state.sleepTime1 + "-" + state.sleepTime2 + "|" + state.sleepTime3 + "-" + state.sleepTime4;
    // With sleepSwitch "1", the value becomes "1|22:00-06:30|12:30-13:30". An empty switch is sent
    // as "0".
    state.sleepCalculateValue =
        (state.sleepSwitch.empty() ? "0" : state.sleepSwitch) + "|" + state.sleepPeriods;
    // HealthState has already been updated at this point, even when there is no watch record and
    // nothing is sent.
    if (!watch_.record())
        return;
    watch_.send(ServiceActions::updateDeviceSetHealth(
                    watch_.named(), ServiceActions::HealthCalculation::Sleep, state.sleepCalculateValue),
                asDelegate(), kSaveTag);
}

void SleepViewController::WebServiceGetCompleted(WebService& request) {
    const auto reply = ServiceReply::read(request.soapResults());
    if (!reply)
        return;
    if (reply->code == ServiceReply::kSuccess) {
        DataManager::shareInstance().updataSQLAndTypeAndValueAndBindle(
            "device_set", "sleepCalculate", sentParameter(request, "sleepCalculate"),
            sentBindNumber(request));
        ui::kit::Toast::show(core::localized("edit_suc"), 1.0, kToastOffset);
        closing_.pop(*this);
    } else if (reply->code == ServiceReply::kSignInInvalid) {
        // On an invalid sign-in the toast is shown before the screen returns to sign-in.
        ui::kit::Toast::show(core::localized("abnormal_login"), 3.0, kToastOffset);
        returnToSignIn(*this);
    } else {
        ui::kit::Toast::show(core::localized("edit_fail"), 1.0, kToastOffset);
    }
}

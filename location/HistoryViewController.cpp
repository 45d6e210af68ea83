/*
 * Shows a watch's track for one chosen day on a map and replays it point by point. Opening the
 * screen or picking a calendar day sends the history request. A reply still matching the chosen
 * day becomes dataArray_, which is then corrected, stripped of marked points and pinned. The
 * bottom panel's buttons then run a repeating timer whose steps move index_ along dataArray_,
 * place the marker and, on timed forward steps, draw a red line from the previous point kept in
 * user settings. The LBS switch reloads the day when turned on and drops cell-tower fixes when
 * turned off. The replay timer stops when the screen is popped, destroyed or given a new day, and
 * when the watch follow callback fires.
 */
#include "location/HistoryViewController.h"

#include "location/CustomAnnotation.h"
#include "location/HistoryAnnotationView.h"
#include "location/HistoryAnntaionView.h"
#include "location/MapControls.h"
#include "location/ReplayTiming.h"
#include "location/TrackCorrection.h"
#include "platform/core/Localization.h"
#include "platform/core/Timer.h"
#include "platform/core/UserSettings.h"
#include "platform/gfx/Image.h"
#include "platform/map/MapView.h"
#include "platform/map/PointAnnotation.h"
#include "platform/map/Polyline.h"
#include "platform/map/PolylineRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "platform/ui/kit/LoadingOverlay.h"
#include "platform/ui/kit/Toast.h"
#include "screenkit/SentParameter.h"
#include "screenkit/WatchCapabilities.h"
#include "service/ServiceActions.h"
#include "service/ServiceReply.h"
#include "service/WebService.h"
#include "widgets/ScreenNavigationBar.h"

#include <algorithm>

namespace {

// Height of the replay panel pinned to the bottom of the view.
constexpr double kPanelHeight = 150;
constexpr double kFailureToastSeconds = 3.0;
constexpr double kToastOffset = 50;

core::UserSettings& defaults() {
    return core::UserSettings::shared();
}

std::shared_ptr<ui::Button> panelButton(const ui::Rect& frame) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setBackgroundColor(ScreenNavigationBar::actionColor());
    button->setTitleColor(ui::Color::white());
    button->titleLabel()->setFont(ui::Font::systemFont(14));
    button->layer().setCornerRadius(4);
    return button;
}

std::shared_ptr<ui::Label> panelLabel(const ui::Rect& frame) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(ui::Font::systemFont(13));
    label->setTextColor(ui::Color::darkGray());
    return label;
}

} // namespace

// The content starts below the navigation bar (read before the view loads).
HistoryViewController::HistoryViewController(WatchArgument watch) : watch_(*this, std::move(watch)) {
    setEdgesForExtendedLayout(ui::RectEdgeNone);
}

// The timer's callback holds only a weak pointer, so an uninvalidated repeating timer would keep
// firing with nothing to step.
HistoryViewController::~HistoryViewController() {
    if (timer_)
        timer_->invalidate();
}

// Requires the controller to be owned by a shared_ptr; shared_from_this throws std::bad_weak_ptr
// otherwise.
std::shared_ptr<HistoryViewController> HistoryViewController::self() {
    return std::static_pointer_cast<HistoryViewController>(shared_from_this());
}

void HistoryViewController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::white());
    isShow_ = false;
    g_start_ = false;
    start_ = false;
    dataArray_.clear();
    // The bar's callbacks capture a weak pointer, so the bar does not keep the screen alive: back
    // runs setviewinfo and the right button toggles the calendar.
    const std::weak_ptr<HistoryViewController> weak = self();
    ScreenNavigationBar::apply(*this, [weak] {
        if (const auto screen = weak.lock())
            screen->setviewinfo();
    });
    dayButton_ = ScreenNavigationBar::setRightButton(*this, "", [weak] {
        if (const auto screen = weak.lock())
            screen->showNext();
    });
    dayButton_->setImage(gfx::Image::named("day_normal"));

    // A watch without a record gets a default model; its BabyName labels the marker and its
    // firmware decides isGPS_ below.
    model_ = watch_.record().value_or(DeviceModel{});
    // The callback captures a raw this, so it relies on watch_, a member, not outliving the
    // screen.
    watch_.follow(*this, [this] { stopTimer(); });

    buildLayout();
    // The controller serves as the map's delegate; removableMap_ keeps the map with that delegate
    // so that it can be taken out on disappearing and put back on appearing.
    const auto delegate = std::dynamic_pointer_cast<map::MapViewDelegate>(shared_from_this());
    MapControls::setUp(*mapView_, delegate);
    removableMap_.emplace(mapView_, delegate);

    calendar_ = std::make_unique<ui::kit::MonthCalendar>();
    // The calendar is placed in views that buildLayout creates, so that must run first.
    calendar_->placeIn(MouthView_, ContentView_);
    calendar_->setDataSource(std::dynamic_pointer_cast<ui::kit::MonthCalendarDataSource>(shared_from_this()));
    calendar_->setDelegate(std::dynamic_pointer_cast<ui::kit::MonthCalendarDelegate>(shared_from_this()));

    // The chosen day as text; the request sends it with " 00:00:00" appended, which
    // answersChosenDay checks replies against.
    startTime_ = ui::kit::CalendarDate::today().text();
    uiSlider_Speed_->setRange(kSlowestSpeed, kFastestSpeed);
    uiSlider_Speed_->setValue(kStartSpeed);
    uiProgress_index_->setProgress(0);
    loadData();

    pross_Label_->setText(core::localized("play_progress"));
    speed_Label_->setText(core::localized("play_speed"));
    stop_Btn_->setTitle(core::localized("stop"));
    follow_Btn_->setTitle(core::localized("follow"));
    startbtn_->setTitle(core::localized("start"));
    forward_Btn_->setTitle(core::localized("forward"));
    back_Btn_->setTitle(core::localized("rewind"));
    hidelbs_Btn_->setTitle(core::localized("Hide_lbs"));
    hidelbsSwitch_->addTarget(self(), &HistoryViewController::switchAction, ui::ControlEventValueChanged);

    // A watch is taken as GPS-capable unless its firmware carries a no-satellite tag; without GPS
    // the LBS control stays hidden and typeText labels type 2 fixes as "GPS".
    isGPS_ = !WatchCapabilities::firmwareContainsAny(model_, WatchCapabilities::noSatelliteTags());
    hidelbs_Btn_->setHidden(!isGPS_);
    hidelbsSwitch_->setHidden(!isGPS_);
}

void HistoryViewController::buildLayout() {
    // The map fills the view; the LBS control and the map buttons float over it, and the calendar
    // panel at (10, 72) stays hidden until the right bar button shows it.
    const ui::Rect area = view()->bounds();
    mapView_ = std::make_shared<map::MapView>(area);
    mapView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    view()->addSubview(mapView_);

    const MapControls::Column controls = MapControls::addColumn(*view());
    mapTypeButton_ = controls.mapType;
    zoomInButton_ = controls.zoomIn;
    zoomOutButton_ = controls.zoomOut;
    hidelbs_Btn_ = std::make_shared<ui::Button>(ui::Rect{10, 36, 90, 31});
    hidelbs_Btn_->setTitleColor(ui::Color::darkGray());
    hidelbs_Btn_->titleLabel()->setFont(ui::Font::systemFont(13));
    hidelbs_Btn_->setBackgroundColor(ui::Color::white(0.8));
    hidelbsSwitch_ = std::make_shared<ui::Switch>(ui::Rect{104, 36, 51, 31});
    hidelbsSwitch_->setOn(true);
    hidelbsSwitch_->setOnTintColor(ScreenNavigationBar::tintColor());
    const auto target = self();
    mapTypeButton_->addTarget(target, &HistoryViewController::mapTypeAction, ui::ControlEventTouchUpInside);
    // zoomOut is the action that halves the span, so the "+" button carries it.
    zoomInButton_->addTarget(target, &HistoryViewController::zoomOut, ui::ControlEventTouchUpInside);
    zoomOutButton_->addTarget(target, &HistoryViewController::zoomIn, ui::ControlEventTouchUpInside);
    view()->addSubview(hidelbs_Btn_);
    view()->addSubview(hidelbsSwitch_);

    // 280 points tall: a 40-point month header above 240 points of days.
    bgView_ = std::make_shared<ui::View>(ui::Rect{10, 72, area.width() - 20, 280});
    bgView_->setBackgroundColor(ui::Color::white());
    bgView_->layer().setBorderWidth(1);
    bgView_->layer().setBorderColor(ScreenNavigationBar::tintColor());
    MouthView_ = std::make_shared<ui::View>(ui::Rect{0, 0, bgView_->bounds().width(), 40});
    ContentView_ = std::make_shared<ui::View>(ui::Rect{0, 40, bgView_->bounds().width(), 240});
    bgView_->addSubview(MouthView_);
    bgView_->addSubview(ContentView_);
    bgView_->setHidden(true);
    view()->addSubview(bgView_);

    buildReplayPanel();
}

void HistoryViewController::buildReplayPanel() {
    const ui::Rect area = view()->bounds();
    bottomBgView_ =
        std::make_shared<ui::View>(ui::Rect{0, area.height() - kPanelHeight, area.width(), kPanelHeight});
    bottomBgView_->setAutoresizingMask(ui::FlexibleTopMargin | ui::FlexibleWidth);
    bottomBgView_->setBackgroundColor(ui::Color::white(0.92));
    const double width = area.width();
    pross_Label_ = panelLabel({10, 8, 80, 20});
    uiProgress_index_ = std::make_shared<ui::ProgressView>(ui::Rect{90, 17, width - 140, 3});
    uiProgress_index_->setProgressTintColor(ScreenNavigationBar::tintColor());
    cancel_Btn_ = std::make_shared<ui::Button>(ui::Rect{width - 40, 4, 30, 28});
    cancel_Btn_->setTitle("×");
    cancel_Btn_->setTitleColor(ui::Color::darkGray());
    speed_Label_ = panelLabel({10, 38, 80, 20});
    uiSlider_Speed_ = std::make_shared<ui::Slider>(ui::Rect{90, 32, width - 100, 31});
    uiSlider_Speed_->setMinimumTrackTintColor(ScreenNavigationBar::tintColor());
    // The four step buttons share the width less five 10-point gaps. For example, a width of 375
    // gives buttons 81.25 wide at x 10, 101.25, 192.5 and 283.75, ending 10 points from the edge.
    const double buttonWidth = (width - 50) / 4;
    startbtn_ = panelButton({10, 72, buttonWidth, 30});
    stop_Btn_ = panelButton({20 + buttonWidth, 72, buttonWidth, 30});
    back_Btn_ = panelButton({30 + 2 * buttonWidth, 72, buttonWidth, 30});
    forward_Btn_ = panelButton({40 + 3 * buttonWidth, 72, buttonWidth, 30});
    follow_Btn_ = std::make_shared<ui::Button>(ui::Rect{10, 112, 80, 31});
    follow_Btn_->setTitleColor(ui::Color::darkGray());
    follow_Btn_->titleLabel()->setFont(ui::Font::systemFont(13));
    gensuiSwitch_ = std::make_shared<ui::Switch>(ui::Rect{94, 112, 51, 31});
    gensuiSwitch_->setOnTintColor(ScreenNavigationBar::tintColor());
    for (const auto& part : std::vector<std::shared_ptr<ui::View>>{
             pross_Label_, uiProgress_index_, cancel_Btn_, speed_Label_, uiSlider_Speed_, startbtn_,
             stop_Btn_, back_Btn_, forward_Btn_, follow_Btn_, gensuiSwitch_})
        bottomBgView_->addSubview(part);
    // The panel appears only once a day's track has loaded.
    bottomBgView_->setHidden(true);
    view()->addSubview(bottomBgView_);

    const auto target = self();
    startbtn_->addTarget(target, &HistoryViewController::startAction, ui::ControlEventTouchUpInside);
    stop_Btn_->addTarget(target, &HistoryViewController::stopAction, ui::ControlEventTouchUpInside);
    cancel_Btn_->addTarget(target, &HistoryViewController::cancelAction, ui::ControlEventTouchUpInside);
    forward_Btn_->addTarget(target, &HistoryViewController::forwardAction, ui::ControlEventTouchUpInside);
    back_Btn_->addTarget(target, &HistoryViewController::backAction, ui::ControlEventTouchUpInside);
    uiSlider_Speed_->addTarget(target, &HistoryViewController::slideAction, ui::ControlEventValueChanged);
    const std::weak_ptr<HistoryViewController> weak = target;
    // Holding a step button replays on a faster timer; its lift-off is no tap.
    const auto hold = [&](const std::shared_ptr<ui::Button>& button,
                          void (HistoryViewController::*action)()) {
        auto press = std::make_shared<ui::LongPressGestureRecognizer>();
        // Only the Began state acts, so one hold schedules one timer. Nothing here stops it when
        // the finger lifts, so it runs until a step leaves the track or another action stops it.
        press->addAction([weak, action](ui::GestureRecognizer& recognizer) {
            if (recognizer.state() != ui::GestureRecognizer::State::Began)
                return;
            if (const auto screen = weak.lock())
                ((*screen).*action)();
        });
        button->addGestureRecognizer(press);
    };
    hold(forward_Btn_, &HistoryViewController::forwardlongressAction);
    hold(back_Btn_, &HistoryViewController::backlongressAction);
}

void HistoryViewController::viewWillAppear(bool) {
    // Paired with takeOut in viewWillDisappear; the map is put back before each appearance.
    removableMap_->putBack();
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    ScreenNavigationBar::tint(*this);
}

void HistoryViewController::viewDidAppear(bool) {
    watch_.screenDidAppear(*this);
    // Redrawn on every appearance, since the calendar was built once in viewDidLoad.
    if (calendar_)
        calendar_->reload();
}

void HistoryViewController::viewWillDisappear(bool) {
    removableMap_->takeOut();
}

bool HistoryViewController::calendarHaveEvent(ui::kit::MonthCalendar&, const ui::kit::CalendarDate&) {
    // No day in the calendar is marked as having a track.
    return false;
}

void HistoryViewController::calendarDidDateSelected(ui::kit::MonthCalendar&,
                                                    const ui::kit::CalendarDate& date) {
    // Picking a day resets the whole replay: title, timer, index, progress and g_start_, which
    // lets hidelbs act again. It hides the calendar before loading.
    startTime_ = date.text();
    setStartTitle("start");
    start_ = false;
    stopTimer();
    index_ = 0;
    uiProgress_index_->setProgress(0);
    g_start_ = false;
    bgView_->setHidden(true);
    isShow_ = false;
    loadData();
}

void HistoryViewController::showNext() {
    // With isShow_ false the calendar is shown, then the flag flips, so alternate taps show and
    // hide it.
    bgView_->setHidden(isShow_);
    isShow_ = !isShow_;
}

void HistoryViewController::loadData() {
    ui::kit::LoadingOverlay::showInView(view(), core::localized("load"));
    // Only the lines go now; the old pins stay until the reply for the new day arrives.
    removeLines();
    watch_.send(ServiceActions::getDeviceHistory(watch_.named(), startTime_),
                std::dynamic_pointer_cast<WebServiceProtocol>(shared_from_this()), 0);
}

bool HistoryViewController::answersChosenDay(const WebService& request) const {
    // The request carries the day with midnight appended, so a reply sent for any day other than
    // the one chosen now fails this check and is dropped.
    return request.tag() == 0 && sentParameter(request, "startTime") == startTime_ + " 00:00:00";
}

void HistoryViewController::WebServiceGetCompleted(WebService& request) {
    // A reply that comes after another day was chosen (a timed-out load still completes) is not
    // that day's track.
    if (!answersChosenDay(request))
        return;
    // Without a track the overlay goes too, so the calendar can be used again.
    ui::kit::LoadingOverlay::hideFromView(*view());
    // An unreadable reply counts as a failed load; a readable one with a non-success code clears
    // the track and shows the service's own message.
    const auto reply = ServiceReply::read(request.soapResults());
    if (!reply) {
        failedLoad();
        return;
    }
    if (reply->code != ServiceReply::kSuccess) {
        showNoTrack();
        ui::kit::Toast::show(reply->message, kFailureToastSeconds, kToastOffset);
        return;
    }
    std::vector<HistoryPoint> track;
    // A missing or non-array "List" gives an empty track; the success path still runs, so the
    // panel shows with no pins.
    if (const auto list = reply->object.find("List"); list != reply->object.end() && list->is_array()) {
        track.reserve(list->size());
        for (const auto& entry : *list)
            track.push_back(HistoryPoint::fromReply(entry));
    }
    // Old pins go before correction, and correction runs before showView. The correction therefore
    // still sees the marked points, which showView erases only afterwards.
    setDataArray(std::move(track));
    removePins();
    correctTrack();
    showView();
    bottomBgView_->setHidden(false);
    // Records the day on the map, so a later failed reload of that same day keeps it.
    shownDay_ = startTime_;
}

void HistoryViewController::WebServiceGetErrorError(WebService& request, const std::string&) {
    if (!answersChosenDay(request))
        return;
    ui::kit::LoadingOverlay::hideFromView(*view());
    failedLoad();
}

void HistoryViewController::failedLoad() {
    // A reload of the day shown (the LBS switch turned on) keeps what it has; a track shown without
    // its cell-tower fixes turns the switch off again, so that it reads what the map shows.
    if (shownDay_ == startTime_) {
        if (!trackMayHoldLbs_)
            hidelbsSwitch_->setOn(false);
    } else {
        showNoTrack();
    }
    ui::kit::Toast::show(core::localized("history_load_fail"), kFailureToastSeconds, kToastOffset);
}

void HistoryViewController::showNoTrack() {
    // The replay is stopped before the data is cleared, so no timer step reads the emptied track.
    returnToStopped();
    bottomBgView_->setHidden(true);
    removePins();
    removeLines();
    dataArray_.clear();
    shownDay_.reset();
}

void HistoryViewController::setDataArray(std::vector<HistoryPoint> track) {
    dataArray_ = std::move(track);
    // A freshly loaded track may hold cell-tower fixes again, which re-arms hidelbs.
    trackMayHoldLbs_ = true;
}

void HistoryViewController::correctTrack() {
    TrackCorrection::correctTrack(dataArray_, isGPS_);
}

void HistoryViewController::showView() {
    // Marked points are removed here, after the correction, so they get neither a pin nor a replay
    // index.
    std::erase_if(dataArray_, [](const HistoryPoint& point) { return point.marked; });
    std::vector<std::shared_ptr<map::Annotation>> pins;
    pins.reserve(dataArray_.size());
    for (const HistoryPoint& point : dataArray_)
        pins.push_back(
            std::make_shared<map::PointAnnotation>(map::Coordinate{point.latitude, point.longitude}));
    mapView_->addAnnotations(pins);
    // The map ends centred on the last pin; the regions set on the way there are never seen.
    if (!dataArray_.empty()) {
        const HistoryPoint& last = dataArray_.back();
        mapView_->setRegion({{last.latitude, last.longitude}, {kPinSpan, kPinSpan}});
    }
}

void HistoryViewController::hidelbs() {
    // Acts only when the switch is off, no replay has been started for this day, there is data,
    // and LBS fixes have not been dropped already.
    if (!trackMayHoldLbs_ || hidelbsSwitch_->isOn() || g_start_ || dataArray_.empty())
        return;
    dropLbsPoints();
}

void HistoryViewController::dropLbsPoints() {
    // Only the replay data changes; the pins already on the map are not touched here.
    std::erase_if(dataArray_, [](const HistoryPoint& point) { return point.locationType == 2; });
    trackMayHoldLbs_ = false;
}

void HistoryViewController::switchAction() {
    // Turning the switch on reloads the day so the cell-tower fixes come back; turning it off
    // drops them at once, even mid-replay, and a step past the shortened track then returns to
    // stopped.
    if (hidelbsSwitch_->isOn()) {
        loadData();
        return;
    }
    dropLbsPoints();
}

void HistoryViewController::setviewinfo() {
    // The back action: it hides the calendar and stops the replay before popping.
    bgView_->setHidden(true);
    stopTimer();
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

void HistoryViewController::zoomOut() {
    MapControls::halveSpan(*mapView_);
}

void HistoryViewController::zoomIn() {
    MapControls::doubleSpan(*mapView_);
}

void HistoryViewController::mapTypeAction() {
    MapControls::switchMapType(*mapView_, *mapTypeButton_);
}

// The replay.

float HistoryViewController::speed() const {
    // The slider runs from kSlowestSpeed to kFastestSpeed; ReplayTiming turns it with the track
    // length into an interval.
    return uiSlider_Speed_->value();
}

void HistoryViewController::setStartTitle(const std::string& key) {
    startbtn_->setTitle(core::localized(key));
}

// Can be called with no timer; every scheduling path calls it first, so at most one timer runs.
void HistoryViewController::stopTimer() {
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

void HistoryViewController::scheduleTimer(float interval, Step kind) {
    stopTimer();
    interval_ = interval;
    const std::weak_ptr<HistoryViewController> weak = self();
    // Repeating; each fire performs one step of the given kind, and the weak pointer makes a fire
    // after the screen is gone do nothing.
    timer_ = core::Timer::scheduledTimer(static_cast<double>(interval), true, [weak, kind](core::Timer&) {
        if (const auto screen = weak.lock())
            screen->step(kind);
    });
}

void HistoryViewController::restartFromBeginningIfAtStart() {
    // Only a run from the first point clears the progress and the previous pass's lines; resuming
    // mid-track keeps them.
    if (index_ != 0)
        return;
    uiProgress_index_->setProgress(0);
    removeLines();
}

void HistoryViewController::startAction() {
    // A second tap pauses: the title returns to "start" and the timer stops, with index_ kept for
    // resuming.
    if (start_) {
        setStartTitle("start");
        stopTimer();
        start_ = false;
        return;
    }
    setStartTitle("pause");
    stopTimer();
    restartFromBeginningIfAtStart();
    scheduleTimer(ReplayTiming::tickInterval(dataArray_.size(), speed()), Step::Tick);
    start_ = true;
    // g_start_ stays true after a pause or stop and is cleared only by picking a day, so hidelbs
    // stays blocked until then.
    g_start_ = true;
}

void HistoryViewController::stopAction() {
    // Rewinds to the first point and clears the marker and lines, but leaves the panel shown.
    index_ = 0;
    uiProgress_index_->setProgress(0);
    setStartTitle("start");
    start_ = false;
    stopTimer();
    removeMarker();
    removeLines();
}

void HistoryViewController::cancelAction() {
    // Hides the panel and clears the marker and lines; the panel comes back on the next successful
    // load.
    bottomBgView_->setHidden(true);
    removeMarker();
    index_ = 0;
    removeLines();
    stopTimer();
}

void HistoryViewController::slideAction() {
    // While playing, the timer is rescheduled with the new speed; when paused, the new value is
    // read on the next start.
    if (!start_)
        return;
    stopTimer();
    restartFromBeginningIfAtStart();
    scheduleTimer(ReplayTiming::tickInterval(dataArray_.size(), speed()), Step::Tick);
}

void HistoryViewController::forwardAction() {
    // A tap pauses any playback and then moves exactly one point.
    if (start_) {
        setStartTitle("start");
        start_ = false;
    }
    stopTimer();
    step(Step::TapForward);
}

void HistoryViewController::backAction() {
    if (start_) {
        setStartTitle("start");
        start_ = false;
    }
    stopTimer();
    step(Step::TapBack);
}

void HistoryViewController::forwardlongressAction() {
    // Holding uses ReplayTiming's hold interval and leaves start_ and the button title as they
    // were.
    stopTimer();
    restartFromBeginningIfAtStart();
    scheduleTimer(ReplayTiming::holdInterval(dataArray_.size(), speed()), Step::HoldForward);
}

void HistoryViewController::backlongressAction() {
    stopTimer();
    restartFromBeginningIfAtStart();
    scheduleTimer(ReplayTiming::holdInterval(dataArray_.size(), speed()), Step::HoldBack);
}

void HistoryViewController::doHistory() {
    step(Step::Tick);
}

void HistoryViewController::doHistoryforward() {
    step(Step::HoldForward);
}

void HistoryViewController::doHistoryback() {
    step(Step::HoldBack);
}

void HistoryViewController::step(Step kind) {
    const auto n = static_cast<long long>(dataArray_.size());
    // Stepping past either end stops the replay and rewinds. For example, with 3 points, ticks
    // show indices 0, 1 and 2, moving index_ to 3, and the next tick returns to stopped; a back
    // step at index 0 shows point 0, and the next step from -1 stops.
    if (index_ < 0 || index_ >= n) {
        returnToStopped();
        return;
    }
    removeMarker();
    // Only timer ticks draw lines; tap and hold steps, forward or back, just move the marker.
    if (kind == Step::Tick)
        showDevice();
    else
        showDeviceback();
    const bool forward = kind == Step::Tick || kind == Step::HoldForward || kind == Step::TapForward;
    index_ += forward ? 1 : -1;
    // Progress is set after the move, from the new index.
    uiProgress_index_->setProgress(ReplayTiming::progress(index_, dataArray_.size()), true);
}

void HistoryViewController::returnToStopped() {
    index_ = 0;
    // Progress resets without animation, unlike the animated step updates.
    uiProgress_index_->setProgress(0, false);
    stopTimer();
    removeMarker();
    start_ = false;
    setStartTitle("start");
}

void HistoryViewController::showDevice() {
    placeMarker(true);
}

void HistoryViewController::showDeviceback() {
    placeMarker(false);
}

void HistoryViewController::placeMarker(bool drawLine) {
    if (index_ < 0 || index_ >= static_cast<long long>(dataArray_.size()))
        return;
    const HistoryPoint& point = dataArray_[static_cast<std::size_t>(index_)];
    const map::Coordinate coordinate{point.latitude, point.longitude};
    // With follow on, every step recentres the map at kFollowSpan; with follow off, the map moves
    // only when the bubble would pass under a control.
    if (gensuiSwitch_->isOn())
        mapView_->setRegion({coordinate, {kFollowSpan, kFollowSpan}});
    else
        keepMarkerClear(coordinate);
    // A new marker is made for each step, carrying its index and point for the bubble that
    // mapViewViewForAnnotation builds.
    cusAnn_ = CustomAnnotation::initWithCoordinate(coordinate);
    cusAnn_->setAnnotationId(index_);
    cusAnn_->setPoint(point);
    mapView_->addAnnotation(cusAnn_);
    if (!drawLine)
        return;
    // The line runs from the point stored in user settings by the previous drawing step to this
    // one. For example, index 0 stores p0 and index 1 draws p0→p1; tap or hold steps store
    // nothing, so the next tick draws from the last ticked point.
    if (index_ >= 1) {
        const map::Coordinate from{defaults().doubleValue("hisLat"), defaults().doubleValue("hisLog")};
        mapView_->addOverlay(std::make_shared<map::Polyline>(std::vector<map::Coordinate>{from, coordinate}));
    }
    defaults().set("hisLat", point.latitude);
    defaults().set("hisLog", point.longitude);
}

// The marker's bubble names the child and the fix: where it would pass under a control over the map
// (the LBS control, the map's buttons, the replay panel), the map centres on the marker, keeping its
// span, which leaves the bubble clear of them all. A marker off the map stays there: the parent who
// moved the map away from it keeps the map where it was put.
void HistoryViewController::keepMarkerClear(const map::Coordinate& coordinate) {
    const ui::Rect bubble =
        HistoryAnntaionView::bubbleAt(mapView_->convertCoordinateToPointToView(coordinate, view().get()));
    const auto meets = [&](const std::shared_ptr<ui::View>& control) {
        return !control->isHidden() && control->frame().intersects(bubble);
    };
    const std::initializer_list<std::shared_ptr<ui::View>> controls{
        hidelbs_Btn_, hidelbsSwitch_, mapTypeButton_, zoomInButton_, zoomOutButton_, bottomBgView_};
    if (std::ranges::any_of(controls, meets))
        mapView_->setCenterCoordinate(coordinate);
}

void HistoryViewController::removeMarker() {
    // The marker is removed before each new one is placed, so at most one is on the map.
    if (cusAnn_)
        mapView_->removeAnnotation(cusAnn_);
    cusAnn_.reset();
}

void HistoryViewController::removeLines() {
    // Removes every overlay; the replay lines are the only overlays this screen adds.
    if (mapView_)
        mapView_->removeOverlays(mapView_->overlays());
}

void HistoryViewController::removePins() {
    // Removes every annotation, the marker included, so the marker pointer is dropped too.
    auto annotations = mapView_->annotations();
    mapView_->removeAnnotations(annotations);
    cusAnn_.reset();
}

std::string HistoryViewController::typeText(int locationType) const {
    // Type 2 reads "LBS" only on GPS-capable watches and "GPS" otherwise; any type other than 1 or
    // 2, including 0 from a missing value, reads "WIFI".
    if (locationType == 1)
        return "GPS";
    if (locationType == 2)
        return isGPS_ ? "LBS" : "GPS";
    return "WIFI";
}

std::shared_ptr<map::AnnotationView>
HistoryViewController::mapViewViewForAnnotation(map::MapView& mapView,
                                                const std::shared_ptr<map::Annotation>& annotation) {
    // Each view request first tries to drop LBS fixes, so the switch turned off before a load
    // takes effect once the pins are drawn.
    hidelbs();
    if (const auto marker = std::dynamic_pointer_cast<CustomAnnotation>(annotation)) {
        // The marker gets a fresh bubble view on every request, filled with the child's name and
        // the fix's type and time; only track pins use the reuse queue.
        auto view = std::make_shared<HistoryAnntaionView>(annotation, kMarkerReuseIdentifier);
        view->createUIWithNameAndTypeAndTime(model_.BabyName.value_or(""),
                                             typeText(marker->point().locationType), marker->point().time);
        marker->setAnnotationView(view);
        return view;
    }
    auto view = mapView.dequeueReusableAnnotationViewWithIdentifier(kPointReuseIdentifier);
    // A reused pin view is rebound to the new annotation before being returned.
    if (!view)
        view = std::make_shared<HistoryAnnotationView>(annotation, kPointReuseIdentifier);
    view->setAnnotation(annotation);
    view->setImage(gfx::Image::named("history_point"));
    return view;
}

std::shared_ptr<map::OverlayRenderer>
HistoryViewController::mapViewViewForOverlay(map::MapView&, const std::shared_ptr<map::Overlay>& overlay) {
    const auto line = std::dynamic_pointer_cast<map::Polyline>(overlay);
    // Only polylines, the replay lines, get a renderer: red at half opacity, 5 points wide.
    if (!line)
        return nullptr;
    auto renderer = std::make_shared<map::PolylineRenderer>(line);
    renderer->setStrokeColor(gfx::Color::fromRGB255(255, 0, 0, 0.5));
    renderer->setLineWidth(5);
    return renderer;
}

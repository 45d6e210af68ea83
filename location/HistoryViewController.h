#pragma once

#include "location/HistoryPoint.h"
#include "location/RemovableMap.h"
#include "platform/map/CoordinateRegion.h"
#include "platform/map/MapViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/kit/MonthCalendar.h"
#include "screenkit/ScreenWatch.h"
#include "service/WebServiceProtocol.h"
#include "store/DeviceModel.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace core {
class Timer;
}
namespace map {
class MapView;
}
namespace ui {
class Button;
class Label;
class ProgressView;
class Slider;
class Switch;
} // namespace ui
class CustomAnnotation;

// Where the watch it is opened for was on one day: the day is chosen on a month calendar (today at start),
// its track is asked of the service ("GetDeviceHistory"), corrected (TrackCorrection), pinned, and
// replayed on the replay panel: a marker walks from point to point on a repeating timer with a red
// line behind it, paused, stopped, stepped by taps or by holding the step buttons, at the slider's
// speed, with the map following the marker when the follow switch is on.
//
// Every outcome of the day's load, failures included, takes its loading overlay away; a reply for a
// day no longer chosen changes nothing. A load that fails (refused, unreadable, or lost in transport)
// leaves no other day's track on the map: the pins, the line and the replay panel go and a toast says
// so; only a failed reload of the day already shown keeps it, says so too, and turns the LBS switch
// off again when the track shown lacks its cell-tower fixes. The map leaves the screen's view while
// the screen is away and comes back when it appears again. The track lives in memory only. Main
// thread; the replay's timer runs on the main run loop.
class HistoryViewController : public ui::ViewController,
                              public WebServiceProtocol,
                              public map::MapViewDelegate,
                              public ui::kit::MonthCalendarDataSource,
                              public ui::kit::MonthCalendarDelegate {
public:
    static constexpr const char* kMarkerReuseIdentifier = "4rrVBNMFVBNMFVBNM";
    static constexpr const char* kPointReuseIdentifier = "4rfdfdrrn";
    static constexpr float kSlowestSpeed = 10;
    static constexpr float kFastestSpeed = 100;
    static constexpr float kStartSpeed = 20;
    static constexpr double kPinSpan = 0.01;
    static constexpr double kFollowSpan = 0.003;

    explicit HistoryViewController(WatchArgument watch);
    ~HistoryViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The calendar.
    bool calendarHaveEvent(ui::kit::MonthCalendar&, const ui::kit::CalendarDate&) override;
    void calendarDidDateSelected(ui::kit::MonthCalendar&, const ui::kit::CalendarDate& date) override;
    void showNext();

    // The day's track.
    void loadData();
    void WebServiceGetCompleted(WebService& request) override;
    void WebServiceGetErrorError(WebService& request, const std::string& error) override;
    void correctTrack();
    void showView();
    void hidelbs();
    void switchAction();
    void setviewinfo();
    void zoomOut();
    void zoomIn();
    void mapTypeAction();

    // The replay.
    void startAction();
    void stopAction();
    void cancelAction();
    void slideAction();
    void forwardAction();
    void backAction();
    void forwardlongressAction();
    void backlongressAction();
    void doHistory();
    void doHistoryforward();
    void doHistoryback();
    void showDevice();
    void showDeviceback();

    std::shared_ptr<map::AnnotationView>
    mapViewViewForAnnotation(map::MapView& mapView,
                             const std::shared_ptr<map::Annotation>& annotation) override;
    std::shared_ptr<map::OverlayRenderer>
    mapViewViewForOverlay(map::MapView& mapView, const std::shared_ptr<map::Overlay>& overlay) override;

    // What the screen holds, for tests and benchmarks.
    const std::vector<HistoryPoint>& dataArray() const { return dataArray_; }
    void setDataArray(std::vector<HistoryPoint> track);
    const std::string& startTime() const { return startTime_; }
    bool isGPS() const { return isGPS_; }
    void setIsGPS(bool isGPS) { isGPS_ = isGPS; }
    long long index() const { return index_; }
    bool isRunning() const { return start_; }
    bool replayStarted() const { return g_start_; }
    float interval() const { return interval_; }
    const std::shared_ptr<core::Timer>& timer() const { return timer_; }
    const std::shared_ptr<CustomAnnotation>& marker() const { return cusAnn_; }
    const std::shared_ptr<map::MapView>& mapView() const { return mapView_; }
    ui::kit::MonthCalendar& calendar() { return *calendar_; }
    const std::shared_ptr<ui::View>& calendarPanel() const { return bgView_; }
    const std::shared_ptr<ui::View>& replayPanel() const { return bottomBgView_; }
    const std::shared_ptr<ui::ProgressView>& progressView() const { return uiProgress_index_; }
    const std::shared_ptr<ui::Slider>& speedSlider() const { return uiSlider_Speed_; }
    const std::shared_ptr<ui::Button>& startButton() const { return startbtn_; }
    const std::shared_ptr<ui::Button>& stopButton() const { return stop_Btn_; }
    const std::shared_ptr<ui::Button>& forwardButton() const { return forward_Btn_; }
    const std::shared_ptr<ui::Button>& backButton() const { return back_Btn_; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return cancel_Btn_; }
    const std::shared_ptr<ui::Switch>& followSwitch() const { return gensuiSwitch_; }
    const std::shared_ptr<ui::Switch>& lbsSwitch() const { return hidelbsSwitch_; }
    const std::shared_ptr<ui::Button>& lbsButton() const { return hidelbs_Btn_; }
    const std::shared_ptr<ui::Button>& mapTypeButton() const { return mapTypeButton_; }
    const std::shared_ptr<ui::Button>& zoomInButton() const { return zoomInButton_; }
    const std::shared_ptr<ui::Button>& zoomOutButton() const { return zoomOutButton_; }
    const std::shared_ptr<ui::Button>& dayButton() const { return dayButton_; }

private:
    enum class Step { Tick, HoldForward, HoldBack, TapForward, TapBack };

    // The request is the load of the day now chosen.
    bool answersChosenDay(const WebService& request) const;
    // No track came for the chosen day.
    void failedLoad();
    // The map and the replay as for a day without a track, with the replay stopped.
    void showNoTrack();
    void buildLayout();
    void buildReplayPanel();
    void step(Step kind);
    void placeMarker(bool drawLine);
    void keepMarkerClear(const map::Coordinate& coordinate);
    void returnToStopped();
    void stopTimer();
    void scheduleTimer(float interval, Step kind);
    void restartFromBeginningIfAtStart();
    void removeMarker();
    void removeLines();
    void removePins();
    // The cell-tower fixes leave the track.
    void dropLbsPoints();
    void setStartTitle(const std::string& key);
    float speed() const;
    std::string typeText(int locationType) const;
    std::shared_ptr<HistoryViewController> self();

    ScreenWatch watch_;
    std::vector<HistoryPoint> dataArray_;
    bool trackMayHoldLbs_ = false;
    std::string startTime_;
    // The day whose track the map shows; none while it shows none.
    std::optional<std::string> shownDay_;
    bool isGPS_ = true;
    DeviceModel model_;
    bool isShow_ = false;
    bool g_start_ = false;

    long long index_ = 0;
    bool start_ = false;
    float interval_ = 0;
    std::shared_ptr<core::Timer> timer_;
    std::shared_ptr<CustomAnnotation> cusAnn_;

    std::unique_ptr<ui::kit::MonthCalendar> calendar_;
    std::shared_ptr<map::MapView> mapView_;
    std::optional<RemovableMap> removableMap_;
    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::View> MouthView_;
    std::shared_ptr<ui::View> ContentView_;
    std::shared_ptr<ui::View> bottomBgView_;
    std::shared_ptr<ui::ProgressView> uiProgress_index_;
    std::shared_ptr<ui::Slider> uiSlider_Speed_;
    std::shared_ptr<ui::Button> startbtn_;
    std::shared_ptr<ui::Button> stop_Btn_;
    std::shared_ptr<ui::Button> forward_Btn_;
    std::shared_ptr<ui::Button> back_Btn_;
    std::shared_ptr<ui::Button> cancel_Btn_;
    std::shared_ptr<ui::Switch> gensuiSwitch_;
    std::shared_ptr<ui::Button> follow_Btn_;
    std::shared_ptr<ui::Label> pross_Label_;
    std::shared_ptr<ui::Label> speed_Label_;
    std::shared_ptr<ui::Button> mapTypeButton_;
    std::shared_ptr<ui::Button> zoomOutButton_;
    std::shared_ptr<ui::Button> zoomInButton_;
    std::shared_ptr<ui::Button> hidelbs_Btn_;
    std::shared_ptr<ui::Switch> hidelbsSwitch_;
    std::shared_ptr<ui::Button> dayButton_;
};

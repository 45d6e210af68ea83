/*
 * Drives the history screen through its simulated service and checks what it shows. The tests
 * compare the screen against tracks built by serviceDay, which runs the simulator's day track
 * through the same reply parsing and TrackCorrection. Those cases cover calendar picks, failed and
 * late loads, refusals, malformed replies, the LBS switch, zoom buttons and cached pin pixels.
 * Faults are set per action on the service and cleared before each follow-up load. Virtual time
 * moves only through harness.advance, so each time-out and delay is reached by advancing a counted
 * number of seconds.
 */
#include "location/CustomAnnotation.h"
#include "location/DistanceInMeters.h"
#include "location/HistoryAnntaionView.h"
#include "location/TrackCorrection.h"
#include "location/tests/HistoryScreenTest.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/map/MapView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/Window.h"
#include "platform/ui/kit/LoadingOverlay.h"
#include "platform/ui/kit/Toast.h"
#include "platform/ui/render/KeptPicture.h"
#include "platform/ui/render/Screenshot.h"
#include "simulator/DeviceHistory.h"
#include "simulator/FaultMode.h"
#include "store/DataManager.h"

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// The demo watch's route starts where it was first seen.
constexpr double kOriginLat = 22.5431;
constexpr double kOriginLng = 114.0579;

// Builds the track the screen should show for 2026/12/day. Each simulated fix goes through the
// same JSON fields as a service reply, so parsing differences would show up as mismatches.
std::vector<HistoryPoint> serviceDay(int day, bool isGPS) {
    std::vector<HistoryPoint> track;
    for (const auto& fix :
         simulator::DeviceHistory::dayTrack("2001", kOriginLat, kOriginLng, 2026, 12, day, core::wallNow(),
                                            simulator::DeviceHistory::kDefaultFixInterval)) {
        track.push_back(
            HistoryPoint::fromReply(nlohmann::json{{"Latitude", fix.latitude},
                                                   {"Longitude", fix.longitude},
                                                   {"LocationType", std::to_string(fix.locationType)},
                                                   {"Time", fix.time}}));
    }
    // Corrected in place with the same isGPS choice the tests expect of the screen, so spikes are
    // removed as they would be on screen.
    TrackCorrection::correctTrack(track, isGPS);
    return track;
}

// Counts the points of location type 2, which are the cell-tower (LBS) fixes the switch tests drop
// and bring back.
std::size_t lbsPoints(const std::vector<HistoryPoint>& track) {
    return static_cast<std::size_t>(std::count_if(
        track.begin(), track.end(), [](const HistoryPoint& point) { return point.locationType == 2; }));
}

class HistoryViewControllerTest : public HistoryScreenTest {
protected:
    // The screen on 14 December, whose track holds cell-tower fixes, loaded and settled; none when
    // it does not come to that.
    std::shared_ptr<HistoryViewController> openOnTheDayWithCellTowerFixes() {
        auto screen = openFromLeftMenu();
        if (!screen)
            return nullptr;
        harness.tap(*screen->dayButton());
        harness.tap(*screen->calendar().cellForDay(14));
        // Both the date and at least one type-2 point are required, because the LBS switch tests
        // need cell-tower fixes to remove. A timeout returns null so callers fail on ASSERT_NE.
        if (!waitFor(
                [&] { return screen->startTime() == "2026/12/14" && lbsPoints(screen->dataArray()) > 0; }))
            return nullptr;
        harness.settle();
        return screen;
    }
};

TEST_F(HistoryViewControllerTest, OpenedFromTheLeftMenuItShowsTodaysCorrectedTrack) {
    core::NotificationCenter::shared().post("showLeft");
    harness.settle();
    // Cleared after the menu opens, so the request search below only sees what the history screen
    // sent.
    service.clearRequests();
    // A 2-second delay keeps the load in flight, so the overlay and the hidden replay panel can be
    // checked before any reply.
    service.setFaults("GetDeviceHistory", simulator::FaultMode{.delay = core::seconds(2.0)});
    harness.tap(core::localized("history_track"));
    auto screen = std::dynamic_pointer_cast<HistoryViewController>(navigation->topViewController());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->title(), core::localized("history_track"));
    const auto overlay = ui::kit::LoadingOverlay::overlayForView(*screen->view());
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->title(), core::localized("load"));
    EXPECT_TRUE(screen->replayPanel()->isHidden());

    // The advance comes only after the request has reached the service, so the 2 seconds cover the
    // delay counted from that request.
    ASSERT_TRUE(waitFor([&] { return service.requestCount() > 0; }));
    harness.advance(2.0);
    ASSERT_TRUE(waitForTrack(*screen));
    EXPECT_EQ(ui::kit::LoadingOverlay::overlayForView(*screen->view()), nullptr);
    const auto requests = service.requests();
    const auto sent = std::find_if(requests.begin(), requests.end(),
                                   [](const auto& request) { return request.action == "GetDeviceHistory"; });
    ASSERT_NE(sent, requests.end());
    // The keys are compared in order. The whole chosen day is asked for, from 00:00:00 to
    // 23:59:59, on page 1.
    EXPECT_EQ(sent->keys(), (std::vector<std::string>{"loginId", "deviceId", "startTime", "endTime",
                                                      "pageIndex", "pageSize"}));
    EXPECT_EQ(sent->value("deviceId"), "2001");
    EXPECT_EQ(sent->value("startTime"), "2026/12/15 00:00:00");
    EXPECT_EQ(sent->value("endTime"), "2026/12/15 23:59:59");
    EXPECT_EQ(sent->value("pageIndex"), "1");
    EXPECT_EQ(sent->value("pageSize"), "99999");

    const auto expected = serviceDay(15, true);
    // The day only runs up to the harness's noon, so the 15th holds 31 corrected points.
    ASSERT_EQ(expected.size(), 31u) << "07:00 to the service's noon";
    ASSERT_EQ(screen->dataArray().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(screen->dataArray()[i].samePosition(expected[i])) << "point " << i;
    for (std::size_t i = 1; i < expected.size(); ++i)
        EXPECT_LT(distanceInMeters(screen->dataArray()[i], screen->dataArray()[i - 1]), 2000)
            << "no spike left";
    // The count expects exactly one pin per track point.
    EXPECT_EQ(pinCount(*screen), expected.size());
    EXPECT_FALSE(screen->replayPanel()->isHidden());
    const auto region = screen->mapView()->region();
    // The map is expected to centre on the last point of the day.
    EXPECT_NEAR(region.center.latitude, expected.back().latitude, 1e-6);
    EXPECT_NEAR(region.center.longitude, expected.back().longitude, 1e-6);
}

TEST_F(HistoryViewControllerTest, ADayPickedOnTheCalendarLoadsThatDay) {
    auto screen = openFromLeftMenu();
    ASSERT_NE(screen, nullptr);
    harness.tap(*screen->dayButton());
    ASSERT_FALSE(screen->calendarPanel()->isHidden());
    savePicture("history_calendar");

    harness.tap(*screen->calendar().cellForDay(14));
    EXPECT_TRUE(screen->calendarPanel()->isHidden());
    EXPECT_EQ(screen->startTime(), "2026/12/14");
    // The expected size is recomputed from serviceDay on each poll, and the wait ends once the
    // screen holds that many points.
    ASSERT_TRUE(waitFor([&] { return screen->dataArray().size() == serviceDay(14, true).size(); }));
    harness.settle();
    EXPECT_EQ(screen->dataArray().front().time, "2026/12/14 07:00:00");
    EXPECT_EQ(pinCount(*screen), screen->dataArray().size());
    savePicture("history_pins");
}

TEST_F(HistoryViewControllerTest, AFailedLoadTakesItsOverlayAwayAndTheCalendarWorksAgain) {
    auto screen = openFromLeftMenu();
    ASSERT_NE(screen, nullptr);
    struct Failure {
        const char* name;
        simulator::FaultMode fault;
        double wait; // virtual seconds until the failure
    };
    // Stalls and cut bodies end only through the time-out, so 21 virtual seconds are advanced for
    // them. A closed connection needs none, and the empty result ends after its 1-second delay.
    const std::vector<Failure> failures = {
        {"no answer: the time-out", simulator::FaultMode{.stall = true}, 21},
        {"the connection closed", simulator::FaultMode{.closeWithoutReply = true}, 0},
        {"an empty result", simulator::FaultMode{.delay = core::seconds(1.0), .emptyResult = true}, 1},
        {"a cut body: the time-out", simulator::FaultMode{.truncated = true}, 21},
    };
    // Each pass fails on day and then loads day-1, then steps down by two, so the passes use
    // 14/13, 12/11, 10/9 and 8/7 and never reuse a day.
    int day = 14;
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        // On the first pass this is the 15th from openFromLeftMenu; later it is the day loaded at
        // the end of the pass before.
        ASSERT_GT(pinCount(*screen), 0u) << "the day before is shown";
        service.setFaults("GetDeviceHistory", failure.fault);
        harness.tap(*screen->dayButton());
        // The count is taken before the tap, so the wait below only ends on the new request.
        const std::size_t before = countOf("GetDeviceHistory");
        // Earlier toasts are cleared, so back() below is the one this failure raised.
        ui::kit::Toast::clearShown();
        harness.tap(*screen->calendar().cellForDay(day));
        // A closed connection may already have been reported by now.
        if (failure.wait > 0) {
            ASSERT_NE(ui::kit::LoadingOverlay::overlayForView(*screen->view()), nullptr);
        }
        ASSERT_TRUE(waitFor([&] { return countOf("GetDeviceHistory") > before; }));
        harness.advance(failure.wait);
        ASSERT_TRUE(
            waitFor([&] { return ui::kit::LoadingOverlay::overlayForView(*screen->view()) == nullptr; }));
        // Faults are cleared before the next day is picked, so that load succeeds.
        service.clearFaults();
        // No track of the day before stays under the day chosen, and the screen says so.
        EXPECT_EQ(screen->mapView()->annotations().size(), 0u);
        EXPECT_TRUE(screen->dataArray().empty());
        EXPECT_TRUE(screen->replayPanel()->isHidden());
        ASSERT_FALSE(ui::kit::Toast::shown().empty());
        EXPECT_EQ(ui::kit::Toast::shown().back().text, core::localized("history_load_fail"));
        EXPECT_EQ(ui::kit::Toast::shown().back().duration, 3.0);
        EXPECT_EQ(ui::kit::Toast::shown().back().bottomOffset, 50);

        // The calendar takes touches again: the next day chosen loads.
        harness.tap(*screen->dayButton());
        ASSERT_FALSE(screen->calendarPanel()->isHidden());
        harness.tap(*screen->calendar().cellForDay(day - 1));
        // For example, day 14 gives "2026/12/13 07:00:00", the first fix of the day loaded next.
        char first[32];
        std::snprintf(first, sizeof first, "2026/12/%02d 07:00:00", day - 1);
        ASSERT_TRUE(waitFor(
            [&] { return !screen->dataArray().empty() && screen->dataArray().front().time == first; }));
        harness.settle();
        EXPECT_EQ(ui::kit::LoadingOverlay::overlayForView(*screen->view()), nullptr);
        EXPECT_FALSE(screen->replayPanel()->isHidden());
        day -= 2;
    }
}

TEST_F(HistoryViewControllerTest, ALateTrackOfADayNoLongerChosenChangesNothing) {
    auto screen = openFromLeftMenu();
    ASSERT_NE(screen, nullptr);
    // The 14th answers only after its load has timed out and the 13th was chosen and shown.
    service.setFaults("GetDeviceHistory", simulator::FaultMode{.delay = core::seconds(30.0)});
    harness.tap(*screen->dayButton());
    const std::size_t before = countOf("GetDeviceHistory");
    harness.tap(*screen->calendar().cellForDay(14));
    ASSERT_TRUE(waitFor([&] { return countOf("GetDeviceHistory") > before; }));
    // 21 seconds ends the load through the time-out, while the 30-second reply of the 14th is
    // still pending.
    harness.advance(21);
    ASSERT_TRUE(waitFor([&] { return ui::kit::LoadingOverlay::overlayForView(*screen->view()) == nullptr; }));
    service.clearFaults();
    harness.tap(*screen->dayButton());
    harness.tap(*screen->calendar().cellForDay(13));
    ASSERT_TRUE(waitFor([&] {
        return !screen->dataArray().empty() && screen->dataArray().front().time == "2026/12/13 07:00:00";
    }));
    // The pin count of the 13th is recorded before the late reply can arrive.
    const std::size_t pins = pinCount(*screen);
    // 21 + 10 = 31 seconds, which passes the 30-second delay, so the 14th's reply now comes due.
    harness.advance(10);
    ASSERT_TRUE(waitForEveryReply()); // the 14th's late track among them
    harness.settle();
    EXPECT_EQ(screen->startTime(), "2026/12/13");
    EXPECT_EQ(screen->dataArray().front().time, "2026/12/13 07:00:00");
    EXPECT_EQ(pinCount(*screen), pins);
}

// The replay marker names the kind of fix it stands on; a watch without satellites reports its
// cell-tower fixes as satellite ones and shows no LBS switch.
TEST_F(HistoryViewControllerTest, TheMarkersFixTextFollowsTheKindOfWatch) {
    struct Row {
        const char* firmware;
        bool lbsSwitchShown;
        std::vector<std::string> texts; // on the points of type 1, 2 and 3
    };
    const std::vector<Row> rows = {
        {"K3_V2.1.4", true, {"GPS", "LBS", "WIFI"}},
        {"K5_VORTELIK_V0.1", false, {"GPS", "GPS", "WIFI"}},
        {"X_K7_VORTELIK_2", false, {"GPS", "GPS", "WIFI"}},
    };
    // A fixed reply of three points of types 1, 2 and 3. Each row checks the marker text on one
    // point of each type.
    service.setResultText("GetDeviceHistory", R"({"Code":1,"List":[
        {"Latitude":"22.5431","Longitude":"114.0579","LocationType":"1","Time":"a"},
        {"Latitude":"22.5433","Longitude":"114.0579","LocationType":"2","Time":"b"},
        {"Latitude":"22.5435","Longitude":"114.0579","LocationType":"3","Time":"c"}]})");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.firmware);
        // The firmware is stored before the screen opens, and each row opens a fresh screen.
        DataManager::shareInstance().updataSQLAndTypeAndValueAndBindle(
            "favourite_info", "CurrentFirmware", std::string(row.firmware), std::string("860000000000001"));
        auto screen = openFromLeftMenu();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(!screen->lbsSwitch()->isHidden(), row.lbsSwitchShown);
        EXPECT_EQ(!screen->lbsButton()->isHidden(), row.lbsSwitchShown);
        ASSERT_EQ(screen->dataArray().size(), 3u);
        std::vector<std::string> texts;
        for (int point = 0; point < 3; ++point) {
            // Each forward tap moves the marker one point on, and runPending lets its annotation
            // view update before its label is read.
            harness.tap(*screen->forwardButton());
            harness.runPending();
            const auto view = std::dynamic_pointer_cast<HistoryAnntaionView>(
                screen->mapView()->viewForAnnotation(screen->marker()));
            ASSERT_NE(view, nullptr);
            texts.push_back(view->typeLabel()->text());
        }
        EXPECT_EQ(texts, row.texts);
        // Popping without animation lets the next row open a new screen from the menu.
        navigation->popViewController(false);
        harness.settle();
    }
}

TEST_F(HistoryViewControllerTest, PlusZoomsInAndMinusZoomsOutAsOnTheHomeScreen) {
    auto screen = openFromLeftMenu();
    ASSERT_NE(screen, nullptr);
    ui::View* plus = harness.findImage("home_zoom_in", screen->view().get());
    ui::View* minus = harness.findImage("home_zoom_out", screen->view().get());
    ASSERT_NE(plus, nullptr);
    ASSERT_NE(minus, nullptr);
    const double before = screen->mapView()->span().latitudeDelta;
    harness.tap(*plus);
    // One plus halves the latitude span, within a 1% tolerance.
    EXPECT_NEAR(screen->mapView()->span().latitudeDelta, before / 2, before * 0.01);
    harness.tap(*minus);
    harness.tap(*minus);
    // Two minus taps after one plus double the starting span; the tolerance is widened to 2% after
    // three taps.
    EXPECT_NEAR(screen->mapView()->span().latitudeDelta, 2 * before, before * 0.02);
    // A 70-degree span is already past 60, so the minus tap below must leave it as it is.
    screen->mapView()->setRegion({{22.5, 114}, {70, 70}});
    const auto wide = screen->mapView()->span();
    harness.tap(*minus);
    EXPECT_EQ(screen->mapView()->span(), wide) << "past 60 degrees nothing changes";
}

TEST_F(HistoryViewControllerTest, TheLbsSwitchDropsAndBringsBackCellTowerFixes) {
    const auto screen = openOnTheDayWithCellTowerFixes();
    ASSERT_NE(screen, nullptr);
    const std::size_t all = screen->dataArray().size();
    const std::size_t pins = pinCount(*screen);
    // The caption says what the switch does when on.
    EXPECT_TRUE(screen->lbsSwitch()->isOn());
    EXPECT_EQ(screen->lbsButton()->currentTitle(), "Show LBS");

    // Turning the switch off drops the type-2 points at once, with no wait, while the pins stay.
    harness.tap(*screen->lbsSwitch());
    EXPECT_EQ(lbsPoints(screen->dataArray()), 0u);
    // The expected size is the full size minus the type-2 count of a freshly corrected 14th.
    EXPECT_EQ(screen->dataArray().size(), all - lbsPoints(serviceDay(14, true)));
    EXPECT_EQ(pinCount(*screen), pins) << "the pins stay";

    harness.tap(*screen->lbsSwitch());
    // Turning the switch back on needs a reload, hence the wait for the full size.
    ASSERT_TRUE(waitFor([&] { return screen->dataArray().size() == all; }));
    EXPECT_GT(lbsPoints(screen->dataArray()), 0u);
}

// A reload of the day shown that fails keeps the track and says so; the LBS switch then reads what
// the track holds: turned on again over a track without its cell-tower fixes, it goes back off, and
// a tap retries.
TEST_F(HistoryViewControllerTest, AFailedReloadSaysSoAndTheLbsSwitchReadsWhatTheTrackHolds) {
    const auto screen = openOnTheDayWithCellTowerFixes();
    ASSERT_NE(screen, nullptr);
    const std::size_t all = screen->dataArray().size();
    const std::size_t pins = pinCount(*screen);
    struct Row {
        const char* name;
        simulator::FaultMode fault;
        double wait; // virtual seconds until the failure
        bool lbsShownBefore;
        std::function<void()> reload;
    };
    const auto turnOn = [&] { harness.tap(*screen->lbsSwitch()); };
    const auto chooseTheDayAgain = [&] {
        harness.tap(*screen->dayButton());
        harness.tap(*screen->calendar().cellForDay(14));
    };
    // The first three rows turn the switch off and then on to reload. The last keeps the fixes
    // shown and picks the 14th again, both with a failing service.
    const std::vector<Row> rows = {
        {"switched on, no answer: the time-out", simulator::FaultMode{.stall = true}, 21, false, turnOn},
        {"switched on, the connection closed", simulator::FaultMode{.closeWithoutReply = true}, 0, false,
         turnOn},
        {"switched on, an empty result", simulator::FaultMode{.emptyResult = true}, 0, false, turnOn},
        {"the day chosen again with its fixes shown", simulator::FaultMode{.emptyResult = true}, 0, true,
         chooseTheDayAgain},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.lbsShownBefore)
            harness.tap(*screen->lbsSwitch()); // off: the fixes leave the track
        ASSERT_EQ(lbsPoints(screen->dataArray()) > 0, row.lbsShownBefore);
        // The size before the failed reload, with or without the fixes, is what must remain.
        const std::size_t held = screen->dataArray().size();
        service.setFaults("GetDeviceHistory", row.fault);
        ui::kit::Toast::clearShown();
        const std::size_t before = countOf("GetDeviceHistory");
        row.reload();
        ASSERT_TRUE(waitFor([&] { return countOf("GetDeviceHistory") > before; }));
        // Only the stalled row waits out the 21-second time-out; the others fail at once.
        harness.advance(row.wait);
        ASSERT_TRUE(
            waitFor([&] { return ui::kit::LoadingOverlay::overlayForView(*screen->view()) == nullptr; }));
        service.clearFaults();
        harness.settle();

        EXPECT_EQ(screen->dataArray().size(), held) << "the track shown stays";
        EXPECT_EQ(pinCount(*screen), pins);
        EXPECT_FALSE(screen->replayPanel()->isHidden());
        EXPECT_EQ(screen->lbsSwitch()->isOn(), row.lbsShownBefore) << "the switch reads what the track holds";
        ASSERT_FALSE(ui::kit::Toast::shown().empty());
        EXPECT_EQ(ui::kit::Toast::shown().back().text, core::localized("history_load_fail"));
        EXPECT_EQ(ui::kit::Toast::shown().back().duration, 3.0);

        if (!row.lbsShownBefore) {
            // With faults cleared, turning the switch on reloads and restores all points,
            // including the cell-tower ones.
            harness.tap(*screen->lbsSwitch()); // on again: the retry brings the fixes back
            ASSERT_TRUE(waitFor([&] { return screen->dataArray().size() == all; }));
            harness.settle();
            EXPECT_TRUE(screen->lbsSwitch()->isOn());
        }
    }
}

// The screen shows the service's Message as it came, a key of the tables too.
TEST_F(HistoryViewControllerTest, ARefusalShowsTheMessageAsItCameOnAnEmptyMap) {
    auto screen = openFromLeftMenu();
    ASSERT_NE(screen, nullptr);
    ASSERT_GT(pinCount(*screen), 0u);
    // A Code of 0 with a Message makes the load a refusal. loadData is called directly, not
    // through the calendar.
    service.setResultText("GetDeviceHistory", R"({"Code":0,"Message":"Temporarily_no_data"})");
    ui::kit::Toast::clearShown();
    screen->loadData();
    ASSERT_TRUE(waitFor([&] { return !ui::kit::Toast::shown().empty(); }));
    harness.settle();

    const auto& toast = ui::kit::Toast::shown().back();
    EXPECT_EQ(toast.text, "Temporarily_no_data");
    EXPECT_EQ(toast.duration, 3.0);
    EXPECT_EQ(toast.bottomOffset, 50);
    EXPECT_EQ(screen->mapView()->annotations().size(), 0u);
    EXPECT_TRUE(screen->replayPanel()->isHidden());
    // The refusal must leave the history screen on top.
    EXPECT_EQ(navigation->topViewController(), screen) << "never back to the sign-in";
}

TEST_F(HistoryViewControllerTest, RepliesWithoutATrackOrWithAMarkedPoint) {
    auto screen = openFromLeftMenu();
    ASSERT_NE(screen, nullptr);
    struct Row {
        const char* name;
        std::string resultText;
        std::size_t pins;
        bool panelShown;
        bool loading;
    };
    // An unreadable reply keeps the track and the pins, but not the overlay.
    const std::vector<Row> rows = {
        {"an empty List", R"({"Code":1,"List":[]})", 0, true, false},
        {"no List", R"({"Code":"1"})", 0, true, false},
        {"a point at 95.5 between two", R"({"Code":1,"List":[
            {"Latitude":"22.54","Longitude":"114.05","LocationType":"1","Time":"a"},
            {"Latitude":"95.5","Longitude":"114.05","LocationType":"1","Time":"b"},
            {"Latitude":"22.541","Longitude":"114.05","LocationType":"1","Time":"c"}]})",
         2, true, false},
        {"no JSON", "<html>", 2, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        service.setResultText("GetDeviceHistory", row.resultText);
        const std::size_t before = service.requestCount();
        screen->loadData();
        ASSERT_TRUE(waitFor([&] { return service.requestCount() > before; }));
        ASSERT_TRUE(
            waitFor([&] { return ui::kit::LoadingOverlay::overlayForView(*screen->view()) == nullptr; }));
        harness.settle();
        EXPECT_EQ(pinCount(*screen), row.pins);
        EXPECT_EQ(!screen->replayPanel()->isHidden(), row.panelShown);
        EXPECT_EQ(ui::kit::LoadingOverlay::overlayForView(*screen->view()) != nullptr, row.loading);
        // Any overlay is taken away, so none can carry into the next row's check.
        ui::kit::LoadingOverlay::hideFromView(*screen->view());
    }
    // The marked point is never replayed: two ticks visit the two others, the third ends.
    service.setResultText("GetDeviceHistory", rows[2].resultText);
    screen->loadData();
    ASSERT_TRUE(waitFor([&] { return screen->dataArray().size() == 2; }));
    // The second kept point is "c", because the 95.5 point between them was dropped.
    EXPECT_EQ(screen->dataArray()[1].time, "c");
}

} // namespace

// A crowded day's pins keep their pixels while the map stands still (ui::render::KeptPicture): the
// frame that copies them is the frame drawn anew, pixel for pixel, at each zoom the plus button gives.
TEST_F(HistoryViewControllerTest, ACrowdedDaysPinsShowTheSameFromKeptPixelsAtEveryZoom) {
    auto screen = openFromLeftMenu();
    ASSERT_NE(screen, nullptr);
    // The 600 points form a spiral. The angle grows 0.0731 rad per point and the radius grows as
    // 0.002·sqrt(i/600) degrees, so i=150 lies 0.001 degrees out.
    std::vector<HistoryPoint> day(600);
    for (std::size_t i = 0; i < day.size(); ++i) {
        const double angle = 0.0731 * static_cast<double>(i);
        const double radius = 0.002 * std::sqrt(static_cast<double>(i) / static_cast<double>(day.size()));
        day[i].latitude = kOriginLat + radius * std::sin(angle);
        day[i].longitude = kOriginLng + radius * std::cos(angle);
        day[i].locationType = 1;
    }
    // The track is set directly and shown, without any service load.
    screen->setDataArray(day);
    screen->showView();
    harness.settle();
    ui::View* plus = harness.findImage("home_zoom_in", screen->view().get());
    ASSERT_NE(plus, nullptr);
    const auto frame = [&](bool keeps) {
        ui::render::ScreenshotOptions options;
        options.keepsPictures = keeps;
        return ui::render::Screenshot::image(*harness.window(), options);
    };
    for (int zoom = 0; zoom < 3; ++zoom) {
        SCOPED_TRACE("zoomed in " + std::to_string(zoom) + " times");
        // Drawn without kept pictures, as the reference for this zoom.
        const gfx::ImagePtr drawn = frame(false);
        frame(true);
        frame(true);
        // The count is read after two keeping frames. The third must add exactly one copy and
        // match the reference.
        const int copies = ui::render::KeptPicture::copies();
        const gfx::ImagePtr copied = frame(true);
        EXPECT_EQ(ui::render::KeptPicture::copies(), copies + 1) << "the pins' pixels were not copied";
        ASSERT_EQ(drawn->pixelSize(), copied->pixelSize());
        int differing = 0;
        // Every pixel is compared as ARGB, so a single differing pixel fails the zoom.
        for (int y = 0; y < drawn->pixelHeight(); ++y)
            for (int x = 0; x < drawn->pixelWidth(); ++x)
                differing += drawn->pixelARGB(x, y) != copied->pixelARGB(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0);
        // Zoom in after the comparison, so the three passes cover the first zoom and two plus
        // taps.
        harness.tap(*plus);
        harness.settle();
    }
}

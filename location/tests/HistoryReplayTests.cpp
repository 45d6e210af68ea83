/*
 * Drives the history screen's replay of a day's track on the harness's virtual clock: start and
 * pause, ticks that move the marker and draw one segment each, single and held steps, the speed
 * slider, the follow switch, choosing another day, the watch's release and another screen covering
 * the map. HistoryReplayTest opens the screen from the left menu on a 31-point day and gives each
 * test tick, point, markerOn, lines and straightTrack for made-up days. Expected periods come from
 * ReplayTiming or from worked numbers, and several tests compare pictures of the map taken with
 * viewPicture.
 */
#include "account/EditHeadAndNameViewController.h"
#include "account/WatchListImport.h"
#include "location/CustomAnnotation.h"
#include "location/HistoryAnnotationView.h"
#include "location/HistoryAnntaionView.h"
#include "location/ReplayTiming.h"
#include "location/tests/HistoryScreenTest.h"
#include "location/tests/ViewPicture.h"
#include "platform/core/Localization.h"
#include "platform/core/Timer.h"
#include "platform/map/MapView.h"
#include "platform/map/OverlayRenderer.h"
#include "platform/map/Polyline.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "platform/ui/Window.h"
#include "platform/ui/kit/MonthCalendar.h"
#include "screenkit/WatchRelease.h"
#include "simulator/FaultMode.h"
#include "store/DataManager.h"

namespace {

class HistoryReplayTest : public HistoryScreenTest {
protected:
    // Every test starts from the screen as the left menu opens it, on the demo day of 31 points;
    // worked numbers such as 1.55 s depend on that count.
    void SetUp() override {
        HistoryScreenTest::SetUp();
        screen = openFromLeftMenu();
        ASSERT_NE(screen, nullptr);
        n = screen->dataArray().size();
        ASSERT_EQ(n, 31u);
    }

    // Lets one tick of the running timer pass.
    void tick() { harness.advance(static_cast<double>(screen->interval()) + 1e-6); }
    // No bound check: the index must lie in 0..n-1 of the current dataArray.
    const HistoryPoint& point(long long index) const {
        return screen->dataArray()[static_cast<std::size_t>(index)];
    }
    // Compares both of the marker's coordinates exactly with the point's; false when there is no
    // marker.
    bool markerOn(long long index) const {
        const auto& marker = screen->marker();
        return marker && marker->coordinate().latitude == point(index).latitude &&
               marker->coordinate().longitude == point(index).longitude;
    }
    // The tests count each overlay as one drawn segment.
    std::size_t lines() const { return screen->mapView()->overlays().size(); }
    std::string startTitle() const {
        return screen->startButton()->titleForState(ui::ControlStateNormal).value_or("");
    }

    // A day of points 11 m apart, northwards.
    static std::vector<HistoryPoint> straightTrack(std::size_t points) {
        // Fields other than latitude and longitude keep HistoryPoint's defaults; each step of i
        // adds 0.0001 degree of latitude, the 11 m of the comment above.
        std::vector<HistoryPoint> track(points);
        for (std::size_t i = 0; i < points; ++i) {
            track[i].latitude = 22.5 + 0.0001 * static_cast<double>(i);
            track[i].longitude = 114;
        }
        return track;
    }

    std::shared_ptr<HistoryViewController> screen;
    // Point count of the opened day, set in SetUp.
    std::size_t n = 0;
};

TEST_F(HistoryReplayTest, TicksDrawASegmentEachAndTheEndStopsWithTheLineKept) {
    harness.tap(*screen->startButton());
    EXPECT_EQ(startTitle(), core::localized("pause"));
    EXPECT_TRUE(screen->isRunning());
    // 31 points at speed 20 give 1.55 s, the same as 31 / 20.
    EXPECT_FLOAT_EQ(screen->interval(), ReplayTiming::tickInterval(n, 20));
    EXPECT_FLOAT_EQ(screen->interval(), 1.55f) << "31 points at speed 20: one tick every 1.55 s";

    tick();
    // The first tick places the marker on point 0 and moves the index to 1; a segment needs two
    // placed points, so there is none yet.
    EXPECT_EQ(screen->index(), 1);
    EXPECT_TRUE(markerOn(0));
    EXPECT_EQ(lines(), 0u) << "the first point has no segment";
    // The placed point's latitude is stored in the defaults under hisLat.
    EXPECT_EQ(defaults().doubleValue("hisLat"), point(0).latitude);
    tick();
    EXPECT_EQ(screen->index(), 2);
    EXPECT_TRUE(markerOn(1));
    ASSERT_EQ(lines(), 1u);
    const auto segment = std::dynamic_pointer_cast<map::Polyline>(screen->mapView()->overlays().front());
    ASSERT_NE(segment, nullptr);
    EXPECT_EQ(segment->coordinates().front().latitude, point(0).latitude);
    EXPECT_EQ(segment->coordinates().back().latitude, point(1).latitude);
    const auto renderer = screen->mapView()->rendererForOverlay(segment);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->lineWidth(), 5);
    // Progress is the index over the point count: 2 / 31 after two ticks.
    EXPECT_FLOAT_EQ(screen->progressView()->progress(), 2.0f / 31);

    // Pause keeps the index; a new start goes on from it, its first segment from the last tick.
    harness.tap(*screen->startButton());
    EXPECT_EQ(startTitle(), core::localized("start"));
    // Pausing drops the timer, so the second of time below moves nothing.
    EXPECT_EQ(screen->timer(), nullptr);
    harness.advance(1.0);
    EXPECT_EQ(screen->index(), 2);
    harness.tap(*screen->startButton());
    tick();
    EXPECT_EQ(screen->index(), 3);
    EXPECT_EQ(lines(), 2u);
    const auto second = std::dynamic_pointer_cast<map::Polyline>(screen->mapView()->overlays().back());
    // The resumed replay's first segment starts at point 1, where the last tick before the pause
    // left the marker.
    EXPECT_EQ(second->coordinates().front().latitude, point(1).latitude);

    // Ticks until the index reaches 31, one past the last point.
    while (screen->index() < static_cast<long long>(n))
        tick();
    EXPECT_FLOAT_EQ(screen->progressView()->progress(), 1.0f) << "the last point shows the whole progress";
    EXPECT_TRUE(markerOn(30));
    // The tick past the end stops the replay and resets the index, marker and progress, but keeps
    // the 30 segments.
    tick();
    EXPECT_EQ(screen->index(), 0);
    EXPECT_FALSE(screen->isRunning());
    EXPECT_EQ(screen->timer(), nullptr);
    EXPECT_EQ(screen->marker(), nullptr);
    EXPECT_EQ(startTitle(), core::localized("start"));
    EXPECT_EQ(screen->progressView()->progress(), 0);
    EXPECT_EQ(lines(), n - 1) << "the line stays";

    harness.tap(*screen->startButton()); // a new start from point 0 clears it
    EXPECT_EQ(lines(), 0u);
    harness.tap(*screen->stopButton());
}

TEST_F(HistoryReplayTest, TheMarkersBubbleShowsThePointItWasPlacedOn) {
    // Five ticks leave the marker on point 4 with the index at 5; pausing keeps it there, and
    // runPending lets the map build the marker's view.
    harness.tap(*screen->startButton());
    for (int i = 0; i < 5; ++i)
        tick();
    harness.tap(*screen->startButton());
    harness.runPending();
    const auto view = std::dynamic_pointer_cast<HistoryAnntaionView>(
        screen->mapView()->viewForAnnotation(screen->marker()));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->reuseIdentifier(), HistoryViewController::kMarkerReuseIdentifier);
    EXPECT_EQ(view->nameLabel()->text(), "Lily");
    EXPECT_EQ(screen->index(), 5);
    EXPECT_EQ(view->timeLabel()->text(), point(4).time) << "the placed point, not the one index names";
    const int type = point(4).locationType;
    // The label maps locationType 1 to GPS, 2 to LBS and any other value to WIFI.
    EXPECT_EQ(view->typeLabel()->text(), type == 1 ? "GPS" : type == 2 ? "LBS" : "WIFI");
}

// With the map left where it is (follow off), a step that would put the marker's bubble under one
// of the controls over the map, or over its edge, brings the map to the marker instead.
TEST_F(HistoryReplayTest, TheMarkersBubbleNeverLiesUnderTheControlsOverTheMap) {
    ASSERT_FALSE(screen->followSwitch()->isOn());
    ASSERT_FALSE(screen->replayPanel()->isHidden());
    // Every control standing over the map; each one is tried in turn, and every part of the bubble
    // must stay clear of all of them.
    const std::vector<std::pair<const char*, std::shared_ptr<ui::View>>> controls{
        {"lbs-button", screen->lbsButton()},   {"lbs-switch", screen->lbsSwitch()},
        {"map-type", screen->mapTypeButton()}, {"zoom-in", screen->zoomInButton()},
        {"zoom-out", screen->zoomOutButton()}, {"replay-panel", screen->replayPanel()}};
    ui::View& area = *screen->view();
    const double width = area.bounds().width();
    const double height = area.bounds().height();
    for (const auto& [name, control] : controls) {
        SCOPED_TRACE(name);
        // Where the next point would stand for its bubble (wholly on the map) to meet the control.
        const ui::Rect frame = control->frame();
        // A point kept 53 from the left edge and 47 from the right, 27 below the control or, when
        // that does not fit, 40 below its top, and never less than 117 down; the assertion after
        // it checks that a bubble there really meets the control. Example: a control whose bottom
        // is at 100 gives y 127 on a screen at least 101 high.
        const double x = std::clamp(frame.center().x, 53.0, width - 47);
        const double below = frame.maxY() + 27;
        const double y = std::max(117.0, below - 26 <= height ? below : frame.minY() + 40);
        ASSERT_TRUE(HistoryAnntaionView::bubbleAt({x, y}).intersects(frame));
        const long long next = screen->index();
        map::MapView& map = *screen->mapView();
        const ui::Point centre = area.bounds().center();
        const map::Coordinate target{point(next).latitude, point(next).longitude};
        const ui::Point now = map.convertCoordinateToPointToView(target, &area);
        // Shifts the map's centre by the gap between where the next point now shows and (x, y), so
        // that the point lands at (x, y): a point at x 200 wanted at 150 moves the centre 50
        // further right.
        map.setCenterCoordinate(
            map.convertPointToCoordinateFromView({centre.x + now.x - x, centre.y + now.y - y}, &area));
        // The step that would put the bubble under the control; the screen must bring the map to
        // the marker instead.
        harness.tap(*screen->forwardButton());
        harness.runPending();
        ASSERT_TRUE(markerOn(next));

        const auto marker =
            std::dynamic_pointer_cast<HistoryAnntaionView>(map.viewForAnnotation(screen->marker()));
        ASSERT_NE(marker, nullptr);
        // The whole bubble, its picture and its texts, and not only the texts: a control over its
        // edge hides the bubble's frame where the texts may still show.
        const ui::View* bubble = harness.findImage("bg_infoWindow", marker.get());
        ASSERT_NE(bubble, nullptr);
        std::vector<std::pair<std::string, const ui::View*>> parts{{"the bubble", bubble}};
        for (const auto& label : {marker->nameLabel(), marker->typeLabel(), marker->timeLabel()})
            parts.emplace_back(label->text(), label.get());
        for (const auto& [what, part] : parts) {
            const ui::Rect shown = part->convertRectToView(part->bounds(), &area);
            // Each part, in the screen's coordinates, must lie wholly on the screen and under no
            // shown control.
            EXPECT_TRUE(area.bounds().contains(shown)) << what;
            for (const auto& [other, over] : controls)
                EXPECT_FALSE(!over->isHidden() && over->frame().intersects(shown))
                    << what << " under " << other;
        }
        // One picture per control, named after it.
        savePicture(std::string("history-marker-clear-of-") + name);
    }
}

// With the map left where it is (follow off), a parent who moved the map away from the replay keeps
// it there: a step whose marker lies off the map moves nothing.
TEST_F(HistoryReplayTest, AMapMovedAwayFromTheMarkerStaysWhereTheParentPutIt) {
    ASSERT_FALSE(screen->followSwitch()->isOn());
    map::MapView& map = *screen->mapView();
    // The centre is moved 0.05 degree north and east of the first point, so the replay's first
    // steps land off the map, as the loop asserts.
    const map::Coordinate away{point(0).latitude + 0.05, point(0).longitude + 0.05};
    map.setCenterCoordinate(away);
    const map::CoordinateRegion left = map.region();
    for (int step = 0; step < 3; ++step) {
        harness.tap(*screen->forwardButton());
        harness.runPending();
        ASSERT_NE(screen->marker(), nullptr);
        EXPECT_FALSE(
            map.bounds().contains(map.convertCoordinateToPointToView(screen->marker()->coordinate(), &map)))
            << "the marker stands off the map";
        EXPECT_EQ(map.region().center.latitude, left.center.latitude) << "step " << step;
        EXPECT_EQ(map.region().center.longitude, left.center.longitude) << "step " << step;
    }
    // Two ticks of a running replay must leave the centre there as well.
    harness.tap(*screen->startButton());
    tick();
    tick();
    EXPECT_EQ(map.region().center.latitude, left.center.latitude) << "a tick of the running replay";
}

// The watch whose day is replayed is released: the replay stops with it, and no tick moves the
// marker afterwards.
TEST_F(HistoryReplayTest, TheReplayStopsWhenItsWatchIsReleased) {
    harness.tap(*screen->startButton());
    tick();
    tick();
    ASSERT_EQ(screen->index(), 2);
    // The watch leaves the store and its release is announced; the timer must be gone at once.
    WatchListImport::removeDevice(DataManager::shareInstance(), "2001");
    WatchRelease::announce("2001");
    EXPECT_EQ(screen->timer(), nullptr);
    harness.advance(10 * static_cast<double>(screen->interval()));
    EXPECT_EQ(screen->index(), 2) << "no tick after the release";
}

TEST_F(HistoryReplayTest, TapsAndHoldsStepAndStepsBackComeToAStop) {
    // Forward places the marker on the point the index names and then moves the index on: after
    // one step, the marker is on point 0 and the index is 1.
    harness.tap(*screen->forwardButton());
    EXPECT_EQ(screen->index(), 1);
    EXPECT_TRUE(markerOn(0));
    EXPECT_FLOAT_EQ(screen->progressView()->progress(), 1.0f / 31) << "a step before any start";
    harness.tap(*screen->forwardButton());
    EXPECT_TRUE(markerOn(1));
    EXPECT_EQ(lines(), 0u) << "steps draw no line";
    // After two forwards the index is 2; the first back shows point 2 and moves the index to 1.
    harness.tap(*screen->backButton());
    EXPECT_TRUE(markerOn(2)) << "the first step back shows what a step forward would have";
    EXPECT_EQ(screen->index(), 1);
    harness.tap(*screen->backButton());
    // Two more backs reach point 0 with the index at -1; one further back resets the index to 0
    // and removes the marker.
    harness.tap(*screen->backButton());
    EXPECT_TRUE(markerOn(0));
    EXPECT_EQ(screen->index(), -1);
    EXPECT_EQ(screen->progressView()->progress(), 0);
    harness.tap(*screen->backButton());
    EXPECT_EQ(screen->index(), 0);
    EXPECT_EQ(screen->marker(), nullptr);

    // A tap on forward pauses a running replay.
    harness.tap(*screen->startButton());
    tick();
    harness.tap(*screen->forwardButton());
    EXPECT_FALSE(screen->isRunning());
    EXPECT_EQ(startTitle(), core::localized("start"));
    EXPECT_EQ(screen->timer(), nullptr);
    // Index 2: one for the tick, one for the step that the pausing tap still makes.
    EXPECT_EQ(screen->index(), 2);

    // Holding forward steps on a faster timer that goes on after the finger lifts.
    harness.longPress(*screen->forwardButton(), 0.5);
    ASSERT_NE(screen->timer(), nullptr);
    EXPECT_FLOAT_EQ(screen->interval(), ReplayTiming::holdInterval(n, 20));
    const long long before = screen->index();
    harness.advance(10 * static_cast<double>(screen->interval()));
    // Ten held periods move the index 9 to 11 on; the window allows for one tick more or less at
    // the edges.
    EXPECT_GE(screen->index(), before + 9);
    EXPECT_LE(screen->index(), before + 11);
    EXPECT_FALSE(screen->isRunning()) << "holding does not start the replay";
    harness.tap(*screen->stopButton());
    // Twenty steps forward first, so the held back has points to go back over.
    for (int i = 0; i < 20; ++i)
        harness.tap(*screen->forwardButton());
    harness.longPress(*screen->backButton(), 0.5);
    const long long held = screen->index();
    harness.advance(5 * static_cast<double>(screen->interval()));
    // Five held periods go back 4 to 6 points.
    EXPECT_LE(screen->index(), held - 4);
    EXPECT_GE(screen->index(), held - 6);
    harness.tap(*screen->stopButton());
    // Stop also ends the timer of the held pace.
    EXPECT_EQ(screen->timer(), nullptr);
}

TEST_F(HistoryReplayTest, FollowingCentresOnTheMarkerAndTheSpeedCountsOnlyWhileRunning) {
    harness.tap(*screen->followSwitch());
    ASSERT_TRUE(screen->followSwitch()->isOn());
    harness.tap(*screen->startButton());
    tick();
    tick();
    const auto region = screen->mapView()->region();
    // Following keeps the map's centre on the marker, on point 1 after two ticks, at a span near
    // 0.003 degree.
    EXPECT_NEAR(region.center.latitude, point(1).latitude, 1e-6);
    EXPECT_NEAR(std::min(region.span.latitudeDelta, region.span.longitudeDelta), 0.003, 1e-4);
    harness.runPending();
    savePicture("history_replay");

    harness.tap(*screen->startButton()); // pause
    // Slid to 100 while paused: the timer stays off and the period stays 1.55 s until the next
    // start.
    harness.slide(*screen->speedSlider(), 100);
    EXPECT_EQ(screen->timer(), nullptr) << "moving the slider while paused starts nothing";
    EXPECT_FLOAT_EQ(screen->interval(), 1.55f);
    harness.tap(*screen->startButton());
    // The start takes up the period of speed 100.
    EXPECT_FLOAT_EQ(screen->interval(), ReplayTiming::tickInterval(n, 100));
    harness.slide(*screen->speedSlider(), 10);
    // Compared with the slider's actual value, which a slide may not set to exactly 10.
    EXPECT_FLOAT_EQ(screen->interval(), ReplayTiming::tickInterval(n, screen->speedSlider()->value()));
    EXPECT_NE(screen->timer(), nullptr);

    // Cancel hides the panel and clears the replay: marker, index, segments and timer.
    harness.tap(*screen->cancelButton());
    EXPECT_TRUE(screen->replayPanel()->isHidden());
    EXPECT_EQ(screen->marker(), nullptr);
    EXPECT_EQ(screen->index(), 0);
    EXPECT_EQ(lines(), 0u);
    EXPECT_EQ(screen->timer(), nullptr);
}

TEST_F(HistoryReplayTest, ChoosingADayStopsTheReplay) {
    struct Row {
        const char* name;
        std::function<void()> begin;
    };
    // Three ways of leaving the replay under way; each must leave the index above 0, so that the
    // reset below shows.
    const std::vector<Row> rows = {
        {"a running replay",
         [&] {
             harness.tap(*screen->startButton());
             tick();
             tick();
         }},
        {"a paused replay",
         [&] {
             harness.tap(*screen->startButton());
             tick();
             harness.tap(*screen->startButton());
         }},
        {"a held step",
         [&] {
             harness.longPress(*screen->forwardButton(), 0.5);
             harness.advance(3 * static_cast<double>(screen->interval()));
         }},
    };
    // Each row picks a day one earlier than the last, so the wait for its first point's time can
    // end only with the new day's track.
    int day = 14;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.begin();
        ASSERT_GT(screen->index(), 0);
        harness.tap(*screen->dayButton());
        harness.tap(*screen->calendar().cellForDay(day));
        EXPECT_EQ(screen->timer(), nullptr);
        EXPECT_FALSE(screen->isRunning());
        EXPECT_FALSE(screen->replayStarted());
        EXPECT_EQ(screen->index(), 0);
        EXPECT_EQ(screen->progressView()->progress(), 0);
        EXPECT_EQ(startTitle(), core::localized("start"));
        char first[32];
        std::snprintf(first, sizeof first, "2026/12/%02d 07:00:00", day);
        ASSERT_TRUE(waitFor(
            [&] { return !screen->dataArray().empty() && screen->dataArray().front().time == first; }));
        // Ten seconds later the reset still holds: no timer is left from any of the three ways.
        harness.advance(10);
        EXPECT_EQ(screen->index(), 0) << "nothing goes on ticking";
        EXPECT_EQ(screen->marker(), nullptr);
        --day;
    }
}

// The association alert's OK pushes the relation screen over whatever is shown: back from it, the
// map is in the screen again with its delegate, draws what it drew, and the replay goes on over it.
TEST_F(HistoryReplayTest, AScreenPushedOverTheReplayAndPoppedLeavesTheMapAsItWas) {
    harness.tap(*screen->startButton());
    tick();
    tick();
    harness.tap(*screen->startButton()); // paused: the picture stands still
    harness.settle();
    const auto map = screen->mapView();
    const ui::Rect frame = map->frame();
    // The paused picture and the frame are kept for comparison once the covering screen is gone.
    const std::string before = viewPicture(*map);
    ASSERT_FALSE(before.empty());

    defaults().set("Type2", "1"); // as the start-up writes it: association entries are asked about
    const std::size_t polls = countOf("GetNotification");
    // The service is asked for an association request on watch 2001; after 5 s, the test waits for
    // a GetNotification poll and the alert it brings.
    ASSERT_TRUE(service.requestAssociation("2001", "1002"));
    harness.advance(5);
    ASSERT_TRUE(waitFor([&] { return countOf("GetNotification") > polls && harness.alert() != nullptr; }));
    harness.answerAlert(core::localized("OK"));
    harness.settle();
    ASSERT_NE(std::dynamic_pointer_cast<EditHeadAndNameViewController>(navigation->topViewController()),
              nullptr);
    // While covered, the map is out of the view tree and has no delegate; back again, both are
    // restored, down to the frame and the picture.
    EXPECT_EQ(map->superview(), nullptr) << "out of the screen while it is away";
    EXPECT_EQ(map->delegate(), nullptr);

    ui::View* back = harness.findImage("back_normal");
    ASSERT_NE(back, nullptr);
    harness.tap(*back);
    harness.advance(5); // any banner or toast of the way there is gone
    ASSERT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(map->superview(), screen->view());
    EXPECT_EQ(map->delegate(), std::dynamic_pointer_cast<map::MapViewDelegate>(screen));
    EXPECT_EQ(map->frame(), frame);
    EXPECT_EQ(viewPicture(*map), before);

    const std::size_t drawn = lines();
    harness.tap(*screen->startButton());
    tick();
    EXPECT_EQ(lines(), drawn + 1);
    harness.runPending();
    const auto marker = map->viewForAnnotation(screen->marker());
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->isVisibleInTree()) << "the marker walks on a map that is shown";
    harness.tap(*screen->stopButton());
}

// What reaches the map while a screen covers it is drawn, once back, as the screen draws it: the
// picture is the one of the same state reached uncovered.
TEST_F(HistoryReplayTest, WhatReachedTheMapWhileCoveredIsDrawnAsTheScreenDrawsIt) {
    const auto map = screen->mapView();
    // Pushing any screen over the history screen takes the map's delegate away; an ASSERT inside
    // these lambdas ends only the lambda, and the test goes on.
    const auto cover = [&] {
        navigation->pushViewController(std::make_shared<EditHeadAndNameViewController>(RelationStep{}), false);
        harness.settle();
        ASSERT_EQ(map->delegate(), nullptr);
    };
    const auto uncover = [&] {
        navigation->popViewController(false);
        harness.settle();
        ASSERT_EQ(navigation->topViewController(), screen);
    };
    // The marker must be drawn by HistoryAnntaionView, every other annotation by
    // HistoryAnnotationView, and every segment 5 wide, as the uncovered screen draws them.
    const auto expectDrawnAsTheScreenDrawsIt = [&] {
        for (const auto& annotation : map->annotations()) {
            const auto view = map->viewForAnnotation(annotation);
            if (annotation == screen->marker())
                EXPECT_NE(std::dynamic_pointer_cast<HistoryAnntaionView>(view), nullptr);
            else
                EXPECT_NE(std::dynamic_pointer_cast<HistoryAnnotationView>(view), nullptr);
        }
        for (const auto& line : map->overlays()) {
            const auto renderer = map->rendererForOverlay(line);
            ASSERT_NE(renderer, nullptr) << "every segment is drawn";
            EXPECT_EQ(renderer->lineWidth(), 5);
        }
    };

    // The replay runs on under the covering screen: ten segments drawn meanwhile.
    harness.tap(*screen->startButton());
    tick();
    tick();
    cover();
    for (int ticks = 0; ticks < 10; ++ticks)
        tick();
    uncover();
    harness.tap(*screen->startButton()); // paused: the picture stands still
    harness.settle();
    const long long reached = screen->index(); // the way back may take a tick or so more
    ASSERT_GE(reached, 12);
    // Each tick after the first drew one segment, so the count is the index less one.
    ASSERT_EQ(lines(), static_cast<std::size_t>(reached - 1));
    expectDrawnAsTheScreenDrawsIt();
    const std::string covered = viewPicture(*map);
    // Stopping, then a fresh uncovered run to the same index and a pause, must give the same
    // picture as the covered run.
    harness.tap(*screen->stopButton());
    harness.tap(*screen->startButton());
    while (screen->index() < reached)
        tick();
    harness.tap(*screen->startButton());
    harness.settle();
    EXPECT_EQ(viewPicture(*map), covered) << "the replay drawn under a covering screen";
    harness.tap(*screen->stopButton());

    // A day chosen just before the screen is covered: its track lands meanwhile.
    service.setFaults("GetDeviceHistory", simulator::FaultMode{.delay = core::seconds(2.0)});
    const std::size_t asked = countOf("GetDeviceHistory");
    harness.tap(*screen->dayButton());
    harness.tap(*screen->calendar().cellForDay(14));
    // The delay runs on the virtual clock from the request's arrival: time passes once it is there.
    ASSERT_TRUE(waitFor([&] { return countOf("GetDeviceHistory") > asked; }));
    cover();
    // The 2 s pass while covered, so the track lands under the covering screen.
    harness.advance(2);
    ASSERT_TRUE(waitFor([&] {
        return !screen->dataArray().empty() && screen->dataArray().front().time == "2026/12/14 07:00:00";
    }));
    harness.runPending();
    uncover();
    ASSERT_GT(pinCount(*screen), 0u);
    expectDrawnAsTheScreenDrawsIt();
    const std::string landed = viewPicture(*map);
    // Without the delay, the same day loads uncovered; its picture must match the one that landed
    // covered.
    service.clearFaults();
    const std::size_t before = countOf("GetDeviceHistory");
    harness.tap(*screen->dayButton());
    harness.tap(*screen->calendar().cellForDay(14));
    ASSERT_TRUE(waitFor([&] { return countOf("GetDeviceHistory") > before; }));
    ASSERT_TRUE(waitForTrack(*screen));
    harness.advance(5);
    EXPECT_EQ(viewPicture(*map), landed) << "the day's track landed under a covering screen";
}

TEST_F(HistoryReplayTest, TheTickPeriodFollowsTheTracksLengthUpTo300Points) {
    struct Row {
        std::size_t points;
        float speed;
        float interval; // seconds between two ticks
    };
    // Examples: 50 points at speed 20 tick every 2.5 s, but 51 points every 0.85 s; 100 points at
    // speed 10 every 100 / 30 s, 101 points every 2.02 s; 5000 points at speed 20 every 3.0 s; an
    // empty day gets period 0.
    for (const Row& row : {Row{50, 20, 2.5f}, Row{51, 20, 0.85f}, Row{50, 10, 5.0f},
                           Row{100, 10, 100.0f / 30}, Row{101, 10, 2.02f}, Row{300, 10, 6.0f},
                           Row{301, 10, 301.0f / 70}, Row{5000, 20, 3.0f}, Row{0, 20, 0}}) {
        SCOPED_TRACE(testing::Message() << row.points << " points at speed " << row.speed);
        // The track and the speed are set before the start, which is when the period read below is
        // taken.
        screen->setDataArray(straightTrack(row.points));
        screen->speedSlider()->setValue(row.speed);
        harness.tap(*screen->startButton());
        EXPECT_FLOAT_EQ(screen->interval(), row.interval);
        if (row.points) {
            // The first tick comes one period after the start, the next one period later.
            harness.advance(0.98 * static_cast<double>(row.interval));
            EXPECT_EQ(screen->index(), 0);
            harness.advance(0.04 * static_cast<double>(row.interval));
            EXPECT_EQ(screen->index(), 1);
            harness.advance(static_cast<double>(row.interval));
            EXPECT_EQ(screen->index(), 2);
            EXPECT_FLOAT_EQ(screen->progressView()->progress(), 2.0f / static_cast<float>(row.points));
        } else {
            // With period 0, tick advances the clock a millionth of a second; the first tick of an
            // empty day stops the replay.
            tick();
            EXPECT_FALSE(screen->isRunning()) << "an empty day ends at its first tick";
        }
        harness.tap(*screen->stopButton());
    }
}

TEST_F(HistoryReplayTest, HoldingAStepButtonOnALongDayStepsAtTheBoundedPace) {
    screen->setDataArray(straightTrack(5000));
    harness.longPress(*screen->forwardButton(), 0.5);
    // The expected 300 / 20 / 11, about 1.36 s, uses 300 and not the day's 5000 points.
    EXPECT_FLOAT_EQ(screen->interval(), 300.0f / 20 / 11);
    const long long before = screen->index();
    harness.advance(10 * static_cast<double>(screen->interval()));
    EXPECT_GE(screen->index(), before + 9);
    EXPECT_LE(screen->index(), before + 11);
    harness.tap(*screen->stopButton());
}

TEST_F(HistoryReplayTest, TheSliderChangesThePaceOfARunningReplay) {
    screen->setDataArray(straightTrack(51));
    harness.tap(*screen->startButton());
    // 51 points at speed 20: 0.85 s, as in the tick-period table.
    EXPECT_FLOAT_EQ(screen->interval(), 0.85f);
    harness.advance(0.86);
    ASSERT_EQ(screen->index(), 1);
    struct Move {
        float speed;
        double period;
    };
    long long expected = 1;
    // Speeds 40, 10 and 100 give 51 / 40 / 3 (about 0.425 s), then 1.7 s and 0.17 s; each slide
    // starts the new period from that moment, so no tick comes before 0.98 of it and one comes by
    // 1.02.
    for (const Move& move : {Move{40, 51.0 / 40 / 3}, Move{10, 1.7}, Move{100, 0.17}}) {
        SCOPED_TRACE(move.speed);
        harness.slide(*screen->speedSlider(), move.speed);
        ASSERT_NEAR(screen->speedSlider()->value(), move.speed, 0.01);
        const double period = static_cast<double>(screen->interval());
        EXPECT_NEAR(period, move.period, 1e-3);
        harness.advance(0.98 * period);
        EXPECT_EQ(screen->index(), expected) << "no tick before the new period";
        harness.advance(0.04 * period);
        EXPECT_EQ(screen->index(), ++expected) << "the next tick comes at the new pace";
    }
    EXPECT_TRUE(screen->isRunning());
    harness.tap(*screen->stopButton());
}

} // namespace

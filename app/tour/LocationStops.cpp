// The geofences and their editor, the day's track and its replay, the school guardian and the
// screens its setting sheet opens.
#include "app/tour/TourStops.h"
#include "location/ElectronicMapViewController.h"
#include "location/ElectronicViewController.h"
#include "location/HistoryViewController.h"
#include "location/SchoolGuardianViewController.h"
#include "location/SchoolGuarduanTableViewCell.h"
#include "location/SchoolListViewController.h"
#include "location/XiaoquSetViewController.h"
#include "platform/map/MapView.h"
#include "platform/ui/Button.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "platform/ui/kit/LoadingOverlay.h"
#include "platform/ui/kit/MonthCalendar.h"
#include "settings/TimePickerPanel.h"
#include "shell/SideslipViewController.h"

namespace {

// Yesterday on the calendar: a whole day of track, whatever the hour of today.
ui::kit::CalendarDate yesterday() {
    // Steps back one day within the month. Example: the 15th gives the 14th of the same month.
    ui::kit::CalendarDate day = ui::kit::CalendarDate::today();
    if (day.day > 1) {
        --day.day;
        return day;
    }
    // On the first of a month it moves one month back and takes that month's daysInMonth, read
    // after the shift; for example 1 May gives 30 April.
    day = day.addingMonths(-1);
    day.day = day.daysInMonth();
    return day;
}

// When the calendar shows another month than yesterday's, it taps previous once; only the month
// number is compared, and a single step back covers the case where today is the first.
void chooseYesterday(TourGuide& guide) {
    const auto history = guide.require<HistoryViewController>();
    const ui::kit::CalendarDate day = yesterday();
    ui::kit::MonthCalendar& calendar = history->calendar();
    if (calendar.shownMonth().month != day.month)
        guide.person().tap(*calendar.previousButton());
    const auto cell = calendar.cellForDay(day.day);
    // A day with no cell throws with the day's text instead of tapping nothing.
    if (!cell)
        throw ui::testing::HarnessError("the calendar shows no day " + day.text());
    guide.person().tap(*cell);
}

// True once the history screen is on top and no loading overlay is attached to its view; used both
// for today's track and, together with the replay panel, for yesterday's.
bool loaded(TourGuide& guide) {
    const auto history = guide.top<HistoryViewController>();
    return history && !ui::kit::LoadingOverlay::overlayForView(*history->view());
}

// The cell at a row of section 0 in the guardian's table, as the guardian cell type.
std::shared_ptr<SchoolGuarduanTableViewCell> guardianRow(TourGuide& guide, int row) {
    return guide.cellAt<SchoolGuarduanTableViewCell>(
        *guide.require<SchoolGuardianViewController>()->tableView(), {0, row});
}

// Three stops begin here under different picture names; the step waits until the school label has
// non-empty text.
TourStep openGuardian(const std::string& picture) {
    return {picture, [](TourGuide& guide) { guide.tapHomeButton("home_guard"); },
            [](TourGuide& guide) {
                const auto guardian = guide.top<SchoolGuardianViewController>();
                return guardian && !guardian->schoolLabel()->text().empty();
            },
            "the school guardian's report"};
}

// The setting sheet's choice: the class schedule (0) or the home area (1).
TourAction chooseSetting(int choice) {
    // Taps the setting key, then chooses the action-sheet entry by index; the two stops that use
    // it pass 0 and 1.
    return [choice](TourGuide& guide) {
        guide.tapKey("setting");
        guide.person().chooseInActionSheet(choice);
    };
}

} // namespace

std::vector<TourStop> locationStops() {
    // Shared count of geofences: the first step records the list's size and needs it above zero,
    // and the save step needs exactly one more, so a list that did not grow, or grew by two,
    // fails.
    auto fences = std::make_shared<std::size_t>(0);
    return {
        {"Geofences and the editor",
         {{"geofences", [](TourGuide& guide) { guide.chooseInLeftMenu("fence"); },
           [fences](TourGuide& guide) {
               const auto list = guide.top<ElectronicViewController>();
               *fences = list ? list->nameArr().size() : 0;
               return *fences > 0;
           },
           "the watch's geofences"},
          stepTo<ElectronicMapViewController>(
              "geofence-editor",
              [](TourGuide& guide) {
                  guide.person().tap(*guide.require<ElectronicViewController>()->addButton());
              }),
          stepShown("geofence-drawn",
                    [](TourGuide& guide) {
                        const auto editor = guide.require<ElectronicMapViewController>();
                        // Taps at 60% across and 40% down the map's bounds, converted to window
                        // coordinates with nullptr as the target; for a 300 by 200 map that is
                        // (180, 80) before conversion.
                        const ui::Rect map = editor->mapView()->bounds();
                        guide.person().tapAt(editor->mapView()->convertPointToView(
                            {map.width() * 0.6, map.height() * 0.4}, nullptr));
                        // Moves the slider to 80 after the tap, so the drawn fence has that
                        // setting.
                        guide.person().slide(*editor->slider(), 80);
                    }),
          stepShown("geofence-named",
                    [](TourGuide& guide) {
                        const auto editor = guide.require<ElectronicMapViewController>();
                        // Submit comes first, then the name is typed and confirmed with return;
                        // the confirm button in the next step saves.
                        guide.person().tap(*editor->submitButton());
                        guide.person().type(*editor->nameTextView(), "Park");
                        guide.person().pressReturn(*editor->nameTextView());
                    }),
          {"geofence-saved",
           [](TourGuide& guide) {
               guide.person().tap(*guide.require<ElectronicMapViewController>()->confirmButton());
           },
           [fences](TourGuide& guide) {
               const auto list = guide.top<ElectronicViewController>();
               // Needs the add_success toast since this step began, the list back on top, and its
               // size one above the count recorded at the first step.
               return guide.toastSinceStep("add_success") && list && list->nameArr().size() == *fences + 1;
           },
           "the list with the new fence"}}},
        {"History track and replay",
         {{"history", [](TourGuide& guide) { guide.chooseInLeftMenu("history_track"); }, loaded,
           "today's track loaded"},
          {"history-calendar",
           [](TourGuide& guide) { guide.person().tap(*guide.require<HistoryViewController>()->dayButton()); },
           [](TourGuide& guide) {
               // The calendar step is done once the calendar panel is no longer hidden.
               return !guide.require<HistoryViewController>()->calendarPanel()->isHidden();
           },
           "the calendar"},
          {"history-yesterday", chooseYesterday,
           [](TourGuide& guide) {
               // Yesterday's track needs the overlay gone and the replay panel shown, not just the
               // screen loaded.
               return loaded(guide) && !guide.require<HistoryViewController>()->replayPanel()->isHidden();
           },
           "yesterday's track"},
          {"replay-started",
           [](TourGuide& guide) {
               guide.person().tap(*guide.require<HistoryViewController>()->startButton());
           },
           [](TourGuide& guide) {
               const auto history = guide.require<HistoryViewController>();
               // Needs the replay running and its index past 1, so a replay that stays at its
               // start does not count.
               return history->isRunning() && history->index() > 1;
           },
           "the marker under way"}}},
        {"School guardian",
         {openGuardian("school-guardian"),
          {"guardian-expanded",
           [](TourGuide& guide) { guide.person().tap(*guardianRow(guide, 0)->tapBren()); },
           [](TourGuide& guide) { return guide.require<SchoolGuardianViewController>()->isExpanded(0); },
           "the row open"},
          stepShown("guardian-switch-asked",
                    [](TourGuide& guide) {
                        // The close button asks first; alert button 1 in the next step confirms
                        // and expects the edit_suc toast.
                        guide.person().tap(*guide.require<SchoolGuardianViewController>()->closeBtn());
                    }),
          stepToToast(
              "guardian-switched-off", [](TourGuide& guide) { guide.person().answerAlert(1); }, "edit_suc"),
          stepShown("guardian-switch-asked-again",
                    [](TourGuide& guide) {
                        // The same button is tapped a second time, so the second pair of steps
                        // switches the guardian back on.
                        guide.person().tap(*guide.require<SchoolGuardianViewController>()->closeBtn());
                    }),
          stepToToast(
              "guardian-switched-on", [](TourGuide& guide) { guide.person().answerAlert(1); }, "edit_suc")}},
        {"Class schedule",
         {openGuardian("school-guardian-for-schedule"),
          stepTo<SchoolListViewController>("class-schedule", chooseSetting(0)),
          stepShown("class-schedule-time-chosen",
                    [](TourGuide& guide) {
                        const auto schedule = guide.require<SchoolListViewController>();
                        // Taps the second time button (index 1), picks row 7 of component 0 and
                        // row 50 of component 1 in the panel's picker, then confirms the panel.
                        guide.person().tap(*schedule->timeButton(1));
                        const auto& panel = schedule->bgView();
                        guide.person().pickRow(*panel->pickView(), 7, 0);
                        guide.person().pickRow(*panel->pickView(), 50, 1);
                        guide.person().tap(*panel->confirmBtn());
                    }),
          stepSavedBackTo<SchoolGuardianViewController>(
              "class-schedule-saved",
              [](TourGuide& guide) {
                  // Saving expects the edit_suc toast with the guardian screen on top again.
                  guide.person().tap(*guide.require<SchoolListViewController>()->saveButton());
              },
              "edit_suc")}},
        {"Home area",
         {openGuardian("school-guardian-for-home"),
          stepTo<XiaoquSetViewController>("home-area", chooseSetting(1)),
          stepShown("home-area-time-chosen",
                    [](TourGuide& guide) {
                        const auto home = guide.require<XiaoquSetViewController>();
                        guide.person().tap(*home->timeButton());
                        // Picks row 19 of component 0 and row 5 of component 1, then confirms with
                        // the OK key.
                        guide.person().pickRow(*home->pickView(), 19, 0);
                        guide.person().pickRow(*home->pickView(), 5, 1);
                        guide.tapKey("OK");
                    }),
          stepSavedBackTo<SchoolGuardianViewController>(
              "home-area-saved",
              [](TourGuide& guide) {
                  // Saving expects the edit_suc toast with the guardian screen on top again.
                  guide.person().tap(*guide.require<XiaoquSetViewController>()->saveButton());
              },
              "edit_suc")}},
    };
}

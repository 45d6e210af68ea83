// The watch settings and their sub-screens, the health menu and its screens, the phone book.
#include "account/EditHeadAndNameViewController.h"
#include "app/tour/TourStops.h"
#include "platform/core/UserSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/kit/RefreshHeader.h"
#include "settings/AddNameViewController.h"
#include "settings/AlarmSetViewController.h"
#include "settings/BookViewController.h"
#include "settings/GotoSchoolViewController.h"
#include "settings/HealthTableViewCell.h"
#include "settings/HealthViewController.h"
#include "settings/LightTimeViewController.h"
#include "settings/OpenAndCloseViewController.h"
#include "settings/SleepViewController.h"
#include "settings/StepViewController.h"
#include "settings/TimePickerPanel.h"
#include "settings/WatchSetAlarmViewController.h"
#include "settings/WatchSetTwoTableViewCell.h"
#include "settings/WatchSetViewController.h"
#include "settings/WeekdayButtons.h"
#include "settings/heartViewController.h"
#include "shell/RightViewController.h"
#include "shell/SideslipViewController.h"
#include "store/DataManager.h"

namespace {

// Finds the switch inside the cell at row and taps it. A row without one throws, so the step fails
// with a reason rather than tapping nothing.
void tapSwitchOf(TourGuide& guide, ui::TableView& table, ui::IndexPath row) {
    const auto cell = guide.cellAt<ui::TableViewCell>(table, row);
    ui::Switch* toggle = guide.person().find<ui::Switch>(cell.get());
    if (!toggle)
        throw ui::testing::HarnessError("the row has no switch");
    guide.person().tap(*toggle);
}

// Rows of the settings screen of the demo's watches.
constexpr ui::IndexPath kClassTimesRow{1, 0};
// Power schedule and class times are opened through the row's own button (tapRowButton), light
// time and alarms by selecting the row, and refusing strangers by its switch.
constexpr ui::IndexPath kPowerScheduleRow{1, 1};
constexpr ui::IndexPath kRefusingStrangersRow{1, 2};
constexpr ui::IndexPath kLightTimeRow{2, 0};
constexpr ui::IndexPath kAlarmsRow{3, 0};

// Every watch-settings stop opens the screen afresh through the left menu's watch_setting entry,
// each under its own picture name so that no two pictures share one.
TourStep openWatchSettings(const std::string& picture) {
    return stepTo<WatchSetViewController>(picture,
                                          [](TourGuide& guide) { guide.chooseInLeftMenu("watch_setting"); });
}

// The sub-screen's two-switch row button, on the settings screen.
TourAction tapRowButton(ui::IndexPath row) {
    // The row is captured by value; the settings screen is looked up when the step runs, not when
    // the action is made.
    return [row](TourGuide& guide) {
        const auto settings = guide.require<WatchSetViewController>();
        guide.person().tap(*guide.cellAt<WatchSetTwoTableViewCell>(*settings->tableView(), row)->buuton());
    };
}

// A time picked on a time panel's two wheels and confirmed.
void pickTime(TourGuide& guide, TimePickerPanel& panel, int hour, int minute) {
    // Component 0 takes row hour and component 1 takes row minute; the confirm tap comes only
    // after both picks.
    guide.person().pickRow(*panel.pickView(), hour, 0);
    guide.person().pickRow(*panel.pickView(), minute, 1);
    guide.person().tap(*panel.confirmBtn());
}

// Rows are in section 0 of the health screen's table: row 0 opens steps, 1 sleep and 2 heart rate,
// as the stops below select them.
std::shared_ptr<HealthTableViewCell> healthRow(TourGuide& guide, int row) {
    return guide.cellAt<HealthTableViewCell>(*guide.require<HealthViewController>()->tableView(), {0, row});
}

// Reads what the store holds for the watch whose bind number is saved as binnumber. It returns the
// first record's StepCalculate, or an empty string when there is no record or no value; the empty
// string matches neither "0" nor "1".
std::string storedStepCounting() {
    const auto settings =
        DataManager::shareInstance().isSelectDeviceSetTable(core::UserSettings::shared().string("binnumber"));
    return settings.empty() ? std::string() : settings.front().StepCalculate.value_or("");
}

TourStep openHealth(const std::string& picture) {
    return stepTo<HealthViewController>(
        picture, [](TourGuide& guide) { guide.chooseInLeftMenu("health_management"); });
}

// Loaded means more than one row in section 0, not just the screen on top. It is false while
// another screen is on top.
bool bookLoaded(TourGuide& guide) {
    const auto book = guide.top<BookViewController>();
    return book && book->tableView()->numberOfRowsInSection(0) > 1;
}

// The step is spelled out in full so that it waits on bookLoaded, for the entries, instead of for
// the screen alone.
TourStep openBook(const std::string& picture) {
    return {picture, [](TourGuide& guide) { guide.chooseInLeftMenu("mail_list"); }, bookLoaded,
            "the phone book with its entries"};
}

} // namespace

// Four stops, each opening settings, changing one thing and saving it. Each save is awaited back
// on the screen the edit was opened from.
std::vector<TourStop> watchSettingsStops() {
    return {
        {"Watch settings",
         {openWatchSettings("watch-settings"),
          stepTo<LightTimeViewController>("light-time",
                                          [](TourGuide& guide) {
                                              guide.person().selectRow(
                                                  *guide.require<WatchSetViewController>()->tableView(),
                                                  kLightTimeRow);
                                          }),
          stepTo<WatchSetViewController>(
              "light-time-chosen",
              [](TourGuide& guide) {
                  // Selecting row 4 of section 0 is expected to close the light-time screen, so
                  // the step waits for settings again.
                  guide.person().selectRow(*guide.require<LightTimeViewController>()->tableVIew(), {0, 4});
              }),
          stepShown("watch-settings-switched",
                    [](TourGuide& guide) {
                        // The switch changes the settings in place; no other screen is awaited.
                        tapSwitchOf(guide, *guide.require<WatchSetViewController>()->tableView(),
                                    kRefusingStrangersRow);
                    }),
          stepSavedBackTo<SideslipViewController>(
              "watch-settings-saved",
              [](TourGuide& guide) {
                  // Saving leaves the settings screen; the step waits to be back on the sliding
                  // home screen it was opened from.
                  guide.person().tap(*guide.require<WatchSetViewController>()->saveBtn());
              })}},
        {"Power schedule",
         {openWatchSettings("watch-settings-for-power-schedule"),
          stepTo<OpenAndCloseViewController>("power-schedule", tapRowButton(kPowerScheduleRow)),
          {"power-schedule-picker",
           [](TourGuide& guide) {
               // Tapping the open-time label shows the panel; the check below waits until bgView
               // is no longer hidden.
               guide.person().tap(*guide.require<OpenAndCloseViewController>()->openTimeLabel());
           },
           [](TourGuide& guide) {
               return !guide.require<OpenAndCloseViewController>()->bgView()->isHidden();
           },
           "the time picker"},
          stepShown("power-schedule-time-chosen",
                    [](TourGuide& guide) {
                        // Uses the same bgView panel whose showing the previous step awaited.
                        pickTime(guide, *guide.require<OpenAndCloseViewController>()->bgView(), 6, 45);
                    }),
          stepSavedBackTo<WatchSetViewController>(
              "power-schedule-saved",
              [](TourGuide& guide) {
                  // Saving the schedule returns to settings rather than home, since this
                  // sub-screen was opened over it.
                  guide.person().tap(*guide.require<OpenAndCloseViewController>()->saveButton());
              })}},
        {"Alarms",
         {openWatchSettings("watch-settings-for-alarms"),
          stepTo<WatchSetAlarmViewController>("alarms",
                                              [](TourGuide& guide) {
                                                  guide.person().selectRow(
                                                      *guide.require<WatchSetViewController>()->tableView(),
                                                      kAlarmsRow);
                                              }),
          stepTo<AlarmSetViewController>(
              "alarm-editor",
              [](TourGuide& guide) {
                  // Row 2 of the alarm list, entered through its row button, opens the editor.
                  const auto alarms = guide.require<WatchSetAlarmViewController>();
                  guide.person().tap(
                      *guide.cellAt<WatchSetTwoTableViewCell>(*alarms->tableView(), {0, 2})->buuton());
              }),
          stepShown("alarm-edited",
                    [](TourGuide& guide) {
                        const auto editor = guide.require<AlarmSetViewController>();
                        // Row 20 on the first wheel, then the day button at index 5, change the
                        // alarm before it is confirmed.
                        guide.person().pickRow(*editor->pickView(), 20, 0);
                        guide.person().tap(*editor->dayButtons()->buttons()[5]);
                    }),
          stepTo<WatchSetAlarmViewController>(
              "alarm-confirmed",
              [](TourGuide& guide) {
                  // Confirming returns to the alarm list; the list's own save then returns to
                  // settings.
                  guide.person().tap(*guide.require<AlarmSetViewController>()->confirmButton());
              }),
          stepSavedBackTo<WatchSetViewController>(
              "alarms-saved",
              [](TourGuide& guide) {
                  guide.person().tap(*guide.require<WatchSetAlarmViewController>()->saveBtn());
              })}},
        {"Class-time disable",
         {openWatchSettings("watch-settings-for-class-times"),
          stepTo<GotoSchoolViewController>("class-times", tapRowButton(kClassTimesRow)),
          {"class-times-picker",
           [](TourGuide& guide) {
               // timeButton(1) shows the time panel this step waits for.
               guide.person().tap(*guide.require<GotoSchoolViewController>()->timeButton(1));
           },
           [](TourGuide& guide) { return !guide.require<GotoSchoolViewController>()->bgView()->isHidden(); },
           "the time picker"},
          stepShown("class-times-chosen",
                    [](TourGuide& guide) {
                        pickTime(guide, *guide.require<GotoSchoolViewController>()->bgView(), 7, 40);
                    }),
          stepSavedBackTo<WatchSetViewController>(
              "class-times-saved",
              [](TourGuide& guide) {
                  guide.person().tap(*guide.require<GotoSchoolViewController>()->saveButton());
              })}},
    };
}

// Step counting is switched off and on again. The first tap is awaited in the store as "0". The
// second tap only raises a question, shown in its own picture, and the OK key then stores "1". The
// sleep stop saves through the save key and waits for the edit_suc toast.
std::vector<TourStop> healthStops() {
    return {
        {"Health",
         {openHealth("health"),
          {"health-steps-off", [](TourGuide& guide) { guide.person().tap(*healthRow(guide, 0)->OnOff()); },
           [](TourGuide&) { return storedStepCounting() == "0"; }, "step counting stored as off"},
          stepShown("health-steps-asked",
                    [](TourGuide& guide) { guide.person().tap(*healthRow(guide, 0)->OnOff()); }),
          {"health-steps-on", [](TourGuide& guide) { guide.tapKey("OK"); },
           [](TourGuide&) { return storedStepCounting() == "1"; }, "step counting stored as on"},
          stepTo<StepViewController>(
              "steps",
              [](TourGuide& guide) {
                  guide.person().selectRow(*guide.require<HealthViewController>()->tableView(), {0, 0});
              })}},
        {"Sleep periods",
         {openHealth("health-for-sleep"),
          stepTo<SleepViewController>(
              "sleep",
              [](TourGuide& guide) {
                  guide.person().selectRow(*guide.require<HealthViewController>()->tableView(), {0, 1});
              }),
          {"sleep-picker",
           [](TourGuide& guide) { guide.person().tap(*guide.require<SleepViewController>()->timeButton(1)); },
           [](TourGuide& guide) { return !guide.require<SleepViewController>()->bgView()->isHidden(); },
           "the time picker"},
          stepShown("sleep-time-chosen",
                    [](TourGuide& guide) {
                        // Uses the sleep screen's own wheels, 21 and 30 in components 0 and 1,
                        // confirmed by the OK key rather than a panel's confirm button.
                        const auto sleep = guide.require<SleepViewController>();
                        guide.person().pickRow(*sleep->pickView(), 21, 0);
                        guide.person().pickRow(*sleep->pickView(), 30, 1);
                        guide.tapKey("OK");
                    }),
          stepToToast(
              "sleep-saved", [](TourGuide& guide) { guide.tapKey("save"); }, "edit_suc")}},
    };
}

std::vector<TourStop> heartRateStops() {
    return {
        {"Heart rate",
         {openHealth("health-with-heart-rate"),
          stepTo<heartViewController>(
              "heart-rate",
              [](TourGuide& guide) {
                  // Row 2 of the health table opens heart rate; the stop ends on that screen with
                  // nothing changed.
                  guide.person().selectRow(*guide.require<HealthViewController>()->tableView(), {0, 2});
              })}},
    };
}

// The first stop refreshes by pulling the table down and waits until the header stops refreshing.
// The second adds a contact: the add key opens the relation screen, the 下一步 text opens the form,
// and the save key returns to the book.
std::vector<TourStop> phoneBookStops() {
    return {
        {"Phone book",
         {openBook("phone-book"),
          {"phone-book-refreshed",
           [](TourGuide& guide) {
               guide.person().pullDown(*guide.require<BookViewController>()->tableView());
           },
           [](TourGuide& guide) {
               return !guide.require<BookViewController>()->refreshHeader()->isRefreshing();
           },
           "the refresh ended"}}},
        {"Adding a contact",
         {openBook("phone-book-for-adding"),
          stepTo<EditHeadAndNameViewController>("contact-relation",
                                                [](TourGuide& guide) { guide.tapKey("add"); }),
          stepTo<AddNameViewController>("contact-form",
                                        [](TourGuide& guide) { guide.person().tap("下一步"); }),
          stepShown("contact-typed",
                    [](TourGuide& guide) {
                        // Both fields are typed in one step, so one picture shows them filled
                        // before saving.
                        const auto adding = guide.require<AddNameViewController>();
                        guide.person().type(*adding->phoneLabel(), "13912345678");
                        guide.person().type(*adding->phoneshortLabel(), "6677");
                    }),
          stepSavedBackTo<BookViewController>("contact-added",
                                              [](TourGuide& guide) { guide.tapKey("save"); })}},
        {"Phone book from the right menu",
         {{"phone-book-right-menu",
           [](TourGuide& guide) { guide.useRightMenu(&RightViewController::showBookView); }, bookLoaded,
           "the phone book with its entries"}}},
    };
}

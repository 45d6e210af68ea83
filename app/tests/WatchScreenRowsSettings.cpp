// The rows of the screens of the watch's settings, phone book, friends and health. Lily and Tom
// come with the same settings and readings, so each row first gives Lily a value of her own (in her
// rows only) that the screen shows, and each save changes a value, so that storing it into Tom
// would show.
#include "account/EditHeadAndNameViewController.h"
#include "app/tests/WatchScreensTable.h"
#include "platform/core/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/kit/NotificationBanner.h"
#include "platform/ui/kit/Toast.h"
#include "settings/AddNameViewController.h"
#include "settings/AlarmSetViewController.h"
#include "settings/AlarmState.h"
#include "settings/BookViewController.h"
#include "settings/ClassTimeEditorViewController.h"
#include "settings/FriendListViewController.h"
#include "settings/HealthDetailViewController.h"
#include "settings/HealthTableViewCell.h"
#include "settings/HealthViewController.h"
#include "settings/ListChooserViewController.h"
#include "settings/OpenAndCloseViewController.h"
#include "settings/SleepViewController.h"
#include "settings/SoundAndVibrationViewController.h"
#include "settings/TimePickerPanel.h"
#include "settings/WatchSetAlarmViewController.h"
#include "settings/WatchSetTwoTableViewCell.h"
#include "settings/WatchSetViewController.h"
#include "settings/WeekdayButtons.h"
#include "store/DataManager.h"

namespace {

using Kind = WatchSetRow::Kind;

// The key for Lily's rows in the device-set, contact and friend tables; the location table is
// queried by kLilyId instead.
const std::string kLily = WatchScreensTest::kLily;

DataManager& store() {
    return DataManager::shareInstance();
}

// Lily's row of the table, as her screens would show it.
void giveLily(const char* table, const char* column, const std::string& value) {
    // Writes the value into the column of Lily's row only, so the screens opened next show a value
    // that Tom's row does not share.
    store().updataSQLAndTypeAndValueAndBindle(table, column, value, kLily);
}

DeviceSetModel lilysSettings() {
    // Returns the first stored settings row, or a default model when none is stored; the checks
    // then compare against empty fields and fail.
    const auto settings = store().isSelectDeviceSetTable(kLily);
    return settings.empty() ? DeviceSetModel{} : settings.front();
}

bool shows(WatchScreensTest& t, ui::ViewController& screen, const std::string& text) {
    // Searches for the text anywhere under the screen's view; null means it was not found.
    return t.person().findText(text, screen.view().get()) != nullptr;
}

// The first cell of the table whose row the predicate picks, scrolled into view.
ui::TableViewCell* cellWhere(WatchScreensTest& t, ui::TableView& table,
                             const std::function<bool(int section, int row)>& picks) {
    // Sections and rows are tried in order, so the first picked index wins. The row is scrolled in
    // and pending work run, so its cell exists before it is fetched. Returns null when no row is
    // picked.
    for (int section = 0; section < table.numberOfSections(); ++section) {
        for (int row = 0; row < table.numberOfRowsInSection(section); ++row) {
            if (!picks(section, row))
                continue;
            table.scrollToRowAtIndexPath({section, row});
            t.person().runPending();
            return table.cellForRowAtIndexPath({section, row}).get();
        }
    }
    return nullptr;
}

template <typename Screen> Screen& as(ui::ViewController& screen) {
    return dynamic_cast<Screen&>(screen);
}

// The settings screen in the stack (beneath its sub-screens).
WatchSetViewController& settingsIn(WatchScreensTest& t) {
    // Scans from the bottom of the stack, so the settings screen is found even with sub-screens
    // above it. Finding none throws, which fails the test.
    for (const auto& screen : t.stack().viewControllers()) {
        if (auto* settings = dynamic_cast<WatchSetViewController*>(screen.get()))
            return *settings;
    }
    throw std::runtime_error("no watch settings in the stack");
}

void commandRow(WatchScreensTest& t, WatchSetViewController& settings,
                ServiceActions::DeviceCommand command) {
    for (int section = 0; section < settings.tableView()->numberOfSections(); ++section) {
        for (int row = 0; row < settings.tableView()->numberOfRowsInSection(section); ++row) {
            // rows() is indexed by the same section and row as the table, so the command row found
            // here is the one selected.
            const WatchSetRow& shown = settings.rows()[section][row];
            if (shown.kind == WatchSetRow::Kind::Command && shown.command == command) {
                t.person().selectRow(*settings.tableView(), {section, row});
                t.person().settle();
                // After the row is selected and settled, the alert's button at index 1 is
                // answered. A missing row only adds a failure, and the step goes on.
                t.person().answerAlert(1);
                return;
            }
        }
    }
    ADD_FAILURE() << "no command row";
}

// Turns the first switch of the settings (automatic answer, stored on) off, and saves.
void saveASwitch(WatchScreensTest& t, WatchSetViewController& settings) {
    // The first row with a nonzero switchTag holds the switch. Its cell is scrolled in before the
    // switch is found and tapped, and the save is then tapped on the settings screen.
    ui::TableViewCell* cell = cellWhere(t, *settings.tableView(), [&](int section, int row) {
        return settings.rows()[section][row].switchTag != 0;
    });
    ASSERT_NE(cell, nullptr);
    t.person().tap(*t.person().find<ui::Switch>(cell));
    t.person().tap(*settings.saveBtn());
}

std::shared_ptr<ui::ViewController> openSettings(WatchScreensTest& t) {
    return t.openRoute("showWatchSet");
}

// The sub-screen that the settings row of that kind opens, from its row or its row's button.
std::shared_ptr<ui::ViewController> openFromSettings(WatchScreensTest& t, Kind kind) {
    // Opens the settings afresh each time, then acts on the first row of the requested kind.
    auto& settings = as<WatchSetViewController>(*openSettings(t));
    for (int section = 0; section < settings.tableView()->numberOfSections(); ++section) {
        for (int row = 0; row < settings.tableView()->numberOfRowsInSection(section); ++row) {
            if (settings.rows()[section][row].kind != kind)
                continue;
            // These two kinds open from the button inside a WatchSetTwoTableViewCell rather than
            // from the row itself. The reference cast throws if the cell is of another type.
            if (kind == Kind::ClassTimes || kind == Kind::PowerSchedule) {
                ui::TableViewCell* cell = cellWhere(t, *settings.tableView(),
                                                    [&](int s, int r) { return s == section && r == row; });
                t.person().tap(*dynamic_cast<WatchSetTwoTableViewCell&>(*cell).buuton());
            } else {
                t.person().selectRow(*settings.tableView(), {section, row});
            }
            // Returns whatever is on top after the tap. With no row of that kind, a failure is
            // added and null is returned.
            return t.topScreen();
        }
    }
    ADD_FAILURE() << "no settings row of that kind";
    return nullptr;
}

// The banner of the push that made Tom current lies over the navigation bar until it slides away.
void untilTheBannerIsGone(WatchScreensTest& t) {
    const auto& banners = ui::kit::NotificationBanner::shown();
    // Waits only when a banner is shown: the last banner's duration plus twice the slide time. A 3
    // s banner with 0.3 s slides costs 3.6 s of simulated time.
    if (!banners.empty())
        t.person().advance(banners.back().duration + 2 * ui::kit::NotificationBanner::kSlideDuration);
}

// Covered by another screen and shown again: what a screen reads at each appearance.
void coveredAndShownAgain(WatchScreensTest& t, ui::ViewController&) {
    // A blank screen is pushed over the current one and popped with animation. topScreen then
    // reaches the top again, so the covered screen has gone through its appearance once more.
    t.pushed(std::make_shared<ui::ViewController>());
    t.stack().popViewController(true);
    t.topScreen();
}

void back(WatchScreensTest& t) {
    // Pops the top screen with animation, then calls topScreen to reach the one beneath.
    t.stack().popViewController(true);
    t.topScreen();
}

void pickIn(WatchScreensTest& t, ui::PickerView& picker, int hour, int minute) {
    // The hour is the row of component 0 and the minute the row of component 1, so 21:45 picks row
    // 21 and row 45.
    t.person().pickRow(picker, hour, 0);
    t.person().pickRow(picker, minute, 1);
}

// The phone book's contact row showing the relation.
int bookRowOf(BookViewController& book, const std::string& relationship) {
    // Contacts start at table row 1, so the contact at index 0 sits in row 1. A result of -1 means
    // no contact has that relation; the checks test for > 0.
    for (std::size_t i = 0; i < book.conArray().size(); ++i) {
        if (book.conArray()[i].Relationship == relationship)
            return static_cast<int>(i) + 1;
    }
    return -1;
}

void tapBookRow(WatchScreensTest& t, BookViewController& book, int row) {
    // Scrolled in and settled before the select, since the row may lie below the visible part of
    // the list.
    book.tableView()->scrollToRowAtIndexPath({0, row});
    t.person().runPending();
    t.person().selectRow(*book.tableView(), {0, row});
}

// From the book's add button to the adding screen, the relation "father" chosen.
AddNameViewController& addingScreen(WatchScreensTest& t) {
    // The screen after the add button is passed through with its button titled 下一步, leaving the
    // adding screen on top. The cast throws if that screen is not one.
    t.person().tap(core::localized("add"));
    t.topScreen();
    t.person().tap("下一步");
    return as<AddNameViewController>(*t.topScreen());
}

void addContact(WatchScreensTest& t, AddNameViewController& adding, const std::string& phone) {
    // Types into the phone field and taps the localized save; no wait for the reply follows here.
    t.person().type(*adding.phoneLabel(), phone);
    t.person().tap(core::localized("save"));
}

bool storesContact(const std::string& phone) {
    // Reads Lily's stored contacts only, so a phone stored under Tom's key does not count.
    for (const ContactModel& contact : store().isSelectContactTable(kLily)) {
        if (contact.PhoneNumber == phone)
            return true;
    }
    return false;
}

// The switch of the health menu's row.
ui::Switch& healthSwitch(WatchScreensTest& t, HealthViewController& menu, HealthViewController::Row row) {
    const auto& rows = menu.rows();
    // The row's position in rows() is matched against the table row in any section. With rows
    // {Step, Sleep}, Sleep would get index 1.
    const auto at = static_cast<int>(std::find(rows.begin(), rows.end(), row) - rows.begin());
    ui::TableViewCell* cell = cellWhere(t, *menu.tableView(), [&](int, int shown) { return shown == at; });
    // The reference cast throws if the cell is not a health cell.
    return *dynamic_cast<HealthTableViewCell&>(*cell).OnOff();
}

std::shared_ptr<ui::ViewController> openHealthMenu(WatchScreensTest& t) {
    // Her last report, which the menu reads as it opens.
    std::vector<LocationModel> reports =
        store().isSelectLocationTable(std::string(WatchScreensTest::kLilyId));
    // A blank model is used when nothing is stored, so the menu gets a report with Step "4321"
    // either way.
    LocationModel report = reports.empty() ? LocationModel{} : reports.front();
    report.Device = WatchScreensTest::kLilyId;
    report.Step = "4321";
    // Deleted before re-adding, so this report is Lily's only stored one; the return values are
    // not checked here.
    store().deleteLocationWithDeviceID(std::string(WatchScreensTest::kLilyId));
    store().addLocationDeviceID(report);
    // The health checks expect the screen to show the periods after the leading field, and the
    // stored value to start "0|" once sleep is switched off.
    giveLily("device_set", "SleepCalculate", "1|21:00-07:00|13:00-14:00");
    return t.openRoute("showHealthManagement");
}

std::shared_ptr<ui::ViewController> openFromHealthMenu(WatchScreensTest& t, int row) {
    auto& menu = as<HealthViewController>(*openHealthMenu(t));
    // Row 0 of the menu opens the steps and row 1 the sleep periods, as the rows below use them.
    t.person().selectRow(*menu.tableView(), {0, row});
    return t.topScreen();
}

// Picks the time for the sleep button (1 to 4) and saves.
void saveASleepTime(WatchScreensTest& t, SleepViewController& sleep, int button, int hour, int minute) {
    // The button number picks which period time is edited. Button 1 at 22:10 makes the stored
    // value start "1|22:10-", as the sleep check expects.
    t.person().tap(*sleep.timeButton(button));
    pickIn(t, *sleep.pickView(), hour, minute);
    t.person().tap(core::localized("OK"));
    t.person().tap(core::localized("save"));
}

// Picks the time in the panel of the screen's time row and confirms it.
void pickATime(WatchScreensTest& t, ui::View& row, TimePickerPanel& panel, int hour, int minute) {
    // Tapping the row opens the panel, and its confirm button takes the picked time back to the
    // row.
    t.person().tap(row);
    pickIn(t, *panel.pickView(), hour, minute);
    t.person().tap(*panel.confirmBtn());
}

std::shared_ptr<ui::ViewController> openAlarms(WatchScreensTest& t) {
    // The shared alarm state is reset before Lily's alarms are seeded, so an earlier row's edits
    // do not carry into this screen.
    AlarmState::shared().reset();
    giveLily("device_set", "alarm1", "06:40");
    // The second alarm is seeded as "1:246". The alarms step later requires its switch to read on,
    // and the checks want the value unchanged.
    giveLily("device_set", "weekAlarm2", "1:246");
    return openFromSettings(t, Kind::Alarms);
}

bool alarmSwitchOn(WatchScreensTest& t, WatchSetAlarmViewController& alarms, int row) {
    ui::TableViewCell* cell =
        cellWhere(t, *alarms.tableView(), [row](int, int shown) { return shown == row; });
    // False when the row has no cell; otherwise the state of the first switch found in it.
    return cell && t.person().find<ui::Switch>(cell)->isOn();
}

} // namespace

std::vector<WatchScreenRow> settingsWatchScreenRows() {
    return {
        {"the watch settings",
         typeid(WatchSetViewController),
         [](WatchScreensTest& t) {
             // The 30 s value is Lily's alone. The check looks for "30" followed by the localized
             // seconds word.
             giveLily("device_set", "BrightScreen", "30");
             return openSettings(t);
         },
         {{"the save of a switch",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               // Turns automatic answer off and saves, in the step tied to "UpdateDeviceSet".
               saveASwitch(t, as<WatchSetViewController>(screen));
           },
           "UpdateDeviceSet"},
          {"the restart command",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               // Selects the restart command row and answers its alert.
               commandRow(t, as<WatchSetViewController>(screen), ServiceActions::DeviceCommand::DeviceReset);
           }},
          {"a sub-screen opened and closed",
           [](WatchScreensTest& t, ui::ViewController&) {
               // Opens the sound sub-screen from the settings and goes back, so the settings
               // screen reappears.
               openFromSettings(t, Kind::Sound);
               back(t);
           }}},
         [](WatchScreensTest& t, ui::ViewController& screen) {
             // The screen must show Lily's 30 s, and the store must hold her automatic answer as
             // off.
             return shows(t, screen, "30" + core::localized("second")) && lilysSettings().AutoAnswer == "0";
         }},

        {"a chooser of the watch settings",
         typeid(ListChooserViewController),
         [](WatchScreensTest& t) {
             giveLily("device_set", "BrightScreen", "30");
             // The light-time row opens the chooser while Lily holds 30 s.
             return openFromSettings(t, Kind::LightTime);
         },
         {{"shown again and left without a pick",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               // Covered, shown again, then popped with no value picked.
               coveredAndShownAgain(t, screen);
               back(t);
           }},
          {"the save of the settings beneath",
           [](WatchScreensTest& t, ui::ViewController&) { saveASwitch(t, settingsIn(t)); }}},
         [](WatchScreensTest&, ui::ViewController&) {
             // Left without a pick, the chooser set the light time back to Lily's stored 30 s.
             const DeviceSetModel lily = lilysSettings();
             // By the time of the save step the chooser had been popped, so that step reached the
             // settings through settingsIn. The stored automatic answer must also be off.
             return lily.BrightScreen == "30" && lily.AutoAnswer == "0";
         }},

        {"the sound of the watch settings",
         typeid(SoundAndVibrationViewController),
         [](WatchScreensTest& t) {
             // The call sound is seeded off for Lily, so switching it on shows as a change.
             giveLily("device_set", "WatchCallVoice", "0");
             return openFromSettings(t, Kind::Sound);
         },
         {{"the call sound switched on and the settings saved",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               auto& sound = as<SoundAndVibrationViewController>(screen);
               ui::TableViewCell* cell =
                   cellWhere(t, *sound.tableView(), [](int section, int) { return section == 0; });
               t.person().tap(*t.person().find<ui::Switch>(cell));
               back(t);
               // The sound screen is left first, and the save is tapped on the settings beneath;
               // the check then reads the stored value.
               t.person().tap(*settingsIn(t).saveBtn());
           }}},
         [](WatchScreensTest&, ui::ViewController&) {
             // Seeded off from Lily's record, switched on, saved for her.
             return lilysSettings().WatchCallVoice == "1";
         }},

        {"the power schedule",
         typeid(OpenAndCloseViewController),
         [](WatchScreensTest& t) {
             // The on time is seeded as 07:15 for Lily only.
             giveLily("device_set", "TimerOpen", "07:15");
             return openFromSettings(t, Kind::PowerSchedule);
         },
         {{"an off time saved",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               auto& schedule = as<OpenAndCloseViewController>(screen);
               // The close time row opens the bgView panel. The time 21:45 is confirmed and saved,
               // in the step tied to "UpdateDeviceSet".
               pickATime(t, *schedule.closeTime(), *schedule.bgView(), 21, 45);
               t.person().tap(*schedule.saveButton());
           },
           "UpdateDeviceSet"},
          {"shown again",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               coveredAndShownAgain(t, screen);
               // What a parent reads before saving again: Lily's stored on time.
               if (as<OpenAndCloseViewController>(screen).openTime()->text() != "07:15")
                   ADD_FAILURE() << "the power schedule shows another watch's on time";
           }},
          {"an on time saved",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               auto& schedule = as<OpenAndCloseViewController>(screen);
               // A second save picks 06:30 for the on time, yet the check still wants 07:15
               // stored.
               pickATime(t, *schedule.openTime(), *schedule.bgView(), 6, 30);
               t.person().tap(*schedule.saveButton());
           }}},
         [](WatchScreensTest&, ui::ViewController&) {
             // The late reply stores last what its request sent.
             const DeviceSetModel lily = lilysSettings();
             // TimerClose must be the first save's 21:45, and TimerOpen the seeded 07:15.
             return lily.TimerClose == "21:45" && lily.TimerOpen == "07:15";
         }},

        {"the class-time disable",
         typeid(ClassTimeEditorViewController),
         [](WatchScreensTest& t) {
             // The morning start is seeded for Lily and read back from timeButton(1) in the
             // shown-again step.
             giveLily("device_set", "ClassDisabled1", "07:50");
             return openFromSettings(t, Kind::ClassTimes);
         },
         {{"a morning end saved",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               auto& editor = as<ClassTimeEditorViewController>(screen);
               // timeButton(2) is stored as ClassDisabled2, the value the check expects to read
               // 11:10.
               pickATime(t, *editor.timeButton(2), *editor.bgView(), 11, 10);
               t.person().tap(*editor.saveButton());
           },
           "UpdateDeviceSet"},
          {"shown again",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               coveredAndShownAgain(t, screen);
               if (as<ClassTimeEditorViewController>(screen).timeButton(1)->currentTitle() != "07:50")
                   ADD_FAILURE() << "the class times show another watch's morning start";
           }},
          {"an afternoon end saved",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               auto& editor = as<ClassTimeEditorViewController>(screen);
               // The check reads only the first two times, so this afternoon end does not decide
               // the result.
               pickATime(t, *editor.timeButton(4), *editor.bgView(), 16, 40);
               t.person().tap(*editor.saveButton());
           }}},
         [](WatchScreensTest&, ui::ViewController&) {
             const DeviceSetModel lily = lilysSettings();
             // ClassDisabled1 stays at the seeded 07:50, and ClassDisabled2 holds the first save's
             // 11:10.
             return lily.ClassDisabled1 == "07:50" && lily.ClassDisabled2 == "11:10";
         }},

        {"the alarms",
         typeid(WatchSetAlarmViewController),
         openAlarms,
         {{"the first alarm switched off and saved",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               auto& alarms = as<WatchSetAlarmViewController>(screen);
               ui::TableViewCell* cell =
                   cellWhere(t, *alarms.tableView(), [](int, int row) { return row == 0; });
               t.person().tap(*t.person().find<ui::Switch>(cell));
               t.person().tap(*alarms.saveBtn());
           },
           "UpdateDeviceSet"},
          {"shown again and saved",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               coveredAndShownAgain(t, screen);
               auto& alarms = as<WatchSetAlarmViewController>(screen);
               // After the screen reappears, row 1 must still show the seeded second alarm as on.
               if (!alarmSwitchOn(t, alarms, 1))
                   ADD_FAILURE() << "the alarms show another watch's second alarm";
               // The save after the change is sent and answered (the first reply is still held).
               ui::kit::Toast::clearShown();
               // The requests are counted before the tap; an unchanged count afterwards means the
               // save sent nothing.
               const std::size_t sent = t.simulated().requests().size();
               t.person().tap(*alarms.saveBtn());
               t.answered();
               if (t.simulated().requests().size() == sent)
                   ADD_FAILURE() << "the save after the change sent nothing";
               // Only toasts shown since the clear count here. The first must be the localized
               // save_suc, shown for exactly 2.0 s.
               const auto& toasts = ui::kit::Toast::shown();
               if (toasts.empty() || toasts.front().text != core::localized("save_suc") ||
                   toasts.front().duration != 2.0)
                   ADD_FAILURE() << "the save after the change showed no \"save_suc\" for 2 s";
           }}},
         [](WatchScreensTest& t, ui::ViewController& screen) {
             const DeviceSetModel lily = lilysSettings();
             // weekAlarm1 starts with 0 because the first alarm was switched off, while weekAlarm2
             // and alarm1 keep their seeded values.
             return shows(t, screen, "06:40") && lily.weekAlarm1 == "0:12345" && lily.weekAlarm2 == "1:246" &&
                    lily.alarm1 == "06:40";
         }},

        {"the alarm editor",
         typeid(AlarmSetViewController),
         [](WatchScreensTest& t) {
             auto& alarms = as<WatchSetAlarmViewController>(*openAlarms(t));
             ui::TableViewCell* cell =
                 cellWhere(t, *alarms.tableView(), [](int, int row) { return row == 2; });
             t.person().tap(*dynamic_cast<WatchSetTwoTableViewCell&>(*cell).buuton());
             return t.topScreen();
         },
         {{"a time and a day confirmed, and the alarms saved",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               auto& editor = as<AlarmSetViewController>(screen);
               pickIn(t, *editor.pickView(), 7, 40);
               // The first day button is toggled before confirming. Confirming returns to the
               // alarms list, which is then saved.
               t.person().tap(*editor.dayButtons()->buttons()[0]);
               t.person().tap(*editor.confirmButton());
               auto& alarms = as<WatchSetAlarmViewController>(*t.topScreen());
               t.person().tap(*alarms.saveBtn());
           }}},
         [](WatchScreensTest&, ui::ViewController&) {
             // The list beneath kept Lily's alarms, and saved the edited one for her.
             const DeviceSetModel lily = lilysSettings();
             // The third alarm must hold 07:40 with weekAlarm3 "0:1", while the seeded alarm1 and
             // weekAlarm2 stay as openAlarms left them.
             return lily.alarm1 == "06:40" && lily.weekAlarm2 == "1:246" && lily.alarm3 == "07:40" &&
                    lily.weekAlarm3 == "0:1";
         }},

        {"the phone book",
         typeid(BookViewController),
         [](WatchScreensTest& t) { return t.openRoute("showBook"); },
         {{"a row's relation changed",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               auto& book = as<BookViewController>(screen);
               // The banner is waited out first, so the taps below reach the screen beneath it.
               untilTheBannerIsGone(t);
               // Mum's row is found by its relation. The action sheet's first choice opens the
               // relation editor, whose button 3 gives the relation the check finds as the
               // localized grandma.
               tapBookRow(t, book, bookRowOf(book, "Mum"));
               t.person().chooseInActionSheet(0);
               auto& relation = as<EditHeadAndNameViewController>(*t.topScreen());
               t.person().tap(*relation.relationButton(3));
               t.person().tap("下一步");
               t.topScreen();
               t.person().settle();
           }},
          {"a contact added",
           [](WatchScreensTest& t, ui::ViewController&) {
               // Adds a contact by phone number; the check later needs it among Lily's stored
               // contacts.
               addContact(t, addingScreen(t), "13955550001");
               t.topScreen();
               t.person().settle();
           }},
          {"a pull",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               t.person().pullDown(*as<BookViewController>(screen).tableView());
           }}},
         [](WatchScreensTest& t, ui::ViewController& screen) {
             auto& book = as<BookViewController>(screen);
             // Row 0 is scrolled back into view so that the host label can be found.
             book.tableView()->scrollToRowAtIndexPath({0, 0});
             t.person().runPending();
             return shows(t, screen, core::localized("watch_the_host") + ":Lily") &&
                    bookRowOf(book, core::localized("grandma")) > 0 && storesContact("13955550001");
         }},

        {"the phone book, a late refresh",
         typeid(BookViewController),
         [](WatchScreensTest& t) { return t.openRoute("showBook"); },
         {{"a pull",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               // The service lists a new entry the phone has not stored yet.
               t.simulated().withStore([](simulator::SimulatorStore& service) {
                   // The service's record of Lily's watch is copied, one contact entry is
                   // appended, and the record is saved back before the pull.
                   nlohmann::json lily = *service.device(WatchScreensTest::kLilyId);
                   lily["ContactArr"].push_back({{"DeviceContactId", "3009"},
                                                 {"Relationship", "Aunt"},
                                                 {"Photo", "7"},
                                                 {"PhoneNumber", "13955550009"},
                                                 {"PhoneShort", ""},
                                                 {"Type", "1"},
                                                 {"ObjectId", ""},
                                                 {"HeadImg", ""}});
                   service.saveDevice(lily);
               });
               // The pull is the step tied to "GetDeviceContact".
               t.person().pullDown(*as<BookViewController>(screen).tableView());
           },
           "GetDeviceContact"},
          {"shown again", coveredAndShownAgain}},
         [](WatchScreensTest& t, ui::ViewController& screen) {
             auto& book = as<BookViewController>(screen);
             book.tableView()->scrollToRowAtIndexPath({0, 0});
             t.person().runPending();
             // The Aunt entry must appear in the list and be stored under Lily.
             return shows(t, screen, core::localized("watch_the_host") + ":Lily") &&
                    bookRowOf(book, "Aunt") > 0 && storesContact("13955550009");
         }},

        {"the adding of a contact",
         typeid(AddNameViewController),
         [](WatchScreensTest& t) {
             // Opens the book and passes through to the adding screen, which topScreen returns.
             t.openRoute("showBook");
             addingScreen(t);
             return t.topScreen();
         },
         {{"the save, answered late",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               // Saves a new phone number, in the step tied to "AddContact".
               addContact(t, as<AddNameViewController>(screen), "13955550002");
           },
           "AddContact"},
          {"a save without a phone",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               auto& adding = as<AddNameViewController>(screen);
               // The phone is cleared and the toast record emptied, so the only toast checked is
               // the one for this save.
               t.person().clear(*adding.phoneLabel());
               ui::kit::Toast::clearShown();
               t.person().tap(core::localized("save"));
           }}},
         [](WatchScreensTest&, ui::ViewController&) {
             // Once added, the watch's phone book was fetched again and stored as Lily's.
             const auto& toasts = ui::kit::Toast::shown();
             // The first save's contact must be stored for Lily, and the empty-phone save must
             // show watch_number_null for 2.0 s.
             return storesContact("13955550002") && !toasts.empty() &&
                    toasts.front().text == core::localized("watch_number_null") &&
                    toasts.front().duration == 2.0;
         }},

        {"the friend list",
         typeid(FriendListViewController),
         [](WatchScreensTest& t) { return t.openRoute("showFriendList"); },
         {{"a friend renamed",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               auto& friends = as<FriendListViewController>(screen);
               // For the first friend, action sheet choice 0 opens a dialog whose text field takes
               // the new name.
               t.person().selectRow(*friends.tableView(), {0, 0});
               t.person().chooseInActionSheet(0);
               ui::AlertView& dialog = t.person().requireAlert();
               t.person().clear(*dialog.textFieldAtIndex(0));
               t.person().type(*dialog.textFieldAtIndex(0), "Maxi");
               // The new name is confirmed with OK, in the step tied to "UpdateBabyFriendName".
               t.person().answerAlert(core::localized("OK"));
           },
           "UpdateBabyFriendName"},
          {"shown again", coveredAndShownAgain}},
         [](WatchScreensTest& t, ui::ViewController& screen) {
             const auto lily = store().isSelectFriendListTable(kLily);
             // The screen must still show "Ella", while Lily's first stored friend is named
             // "Maxi".
             return shows(t, screen, "Ella") && !lily.empty() && lily.front().Name == "Maxi";
         }},

        {"the health menu",
         typeid(HealthViewController),
         openHealthMenu,
         {{"sleep monitoring switched off",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               auto& menu = as<HealthViewController>(screen);
               // Taps the sleep switch; the check expects the stored leading field to become 0.
               t.person().tap(healthSwitch(t, menu, HealthViewController::Row::Sleep));
           }},
          {"step counting switched off and on again, confirmed",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               auto& menu = as<HealthViewController>(screen);
               // Off, answered, then on again, confirmed with the alert's button 0; the check
               // expects StepCalculate "1" at the end.
               t.person().tap(healthSwitch(t, menu, HealthViewController::Row::Step));
               t.answered();
               t.person().tap(healthSwitch(t, menu, HealthViewController::Row::Step));
               t.person().answerAlert(0);
           }},
          {"the steps",
           [](WatchScreensTest& t, ui::ViewController&) {
               // The menu is taken from the top of the stack; its row 0 opens the steps screen,
               // which is left with back.
               auto& menu = as<HealthViewController>(*t.topScreen());
               t.person().selectRow(*menu.tableView(), {0, 0});
               t.topScreen();
               back(t);
           }}},
         [](WatchScreensTest& t, ui::ViewController& screen) {
             const DeviceSetModel lily = lilysSettings();
             // The periods shown are those after the leading field, and the stored field is 0 now
             // that sleep is switched off.
             return shows(t, screen, "21:00-07:00|13:00-14:00") &&
                    lily.SleepCalculate == "0|21:00-07:00|13:00-14:00" && lily.StepCalculate == "1";
         }},

        {"the health menu, a late switch",
         typeid(HealthViewController),
         openHealthMenu,
         {{"step counting switched off",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               // A single switch-off, in the step tied to "UpdateDeviceSet".
               t.person().tap(
                   healthSwitch(t, as<HealthViewController>(screen), HealthViewController::Row::Step));
           },
           "UpdateDeviceSet"},
          {"shown again", coveredAndShownAgain}},
         [](WatchScreensTest& t, ui::ViewController& screen) {
             // Lily's stored step counting must end up off, while the periods seeded by
             // openHealthMenu still show.
             return shows(t, screen, "21:00-07:00|13:00-14:00") && lilysSettings().StepCalculate == "0";
         }},

        {"the steps",
         typeid(HealthDetailViewController),
         [](WatchScreensTest& t) { return openFromHealthMenu(t, 0); },
         {{"back on the menu, step counting switched off",
           [](WatchScreensTest& t, ui::ViewController&) {
               // The steps screen is popped, and the switch is tapped on the menu beneath.
               back(t);
               auto& menu = as<HealthViewController>(*t.topScreen());
               t.person().tap(healthSwitch(t, menu, HealthViewController::Row::Step));
           }}},
         [](WatchScreensTest& t, ui::ViewController& screen) {
             // The check reads the steps screen's own view for the 4321 steps seeded in
             // openHealthMenu.
             return shows(t, screen, "4321" + core::localized("step_number")) &&
                    lilysSettings().StepCalculate == "0";
         }},

        {"the sleep periods",
         typeid(SleepViewController),
         [](WatchScreensTest& t) { return openFromHealthMenu(t, 1); },
         {{"a first start saved",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               // Button 1, the first period's start, set to 22:10.
               saveASleepTime(t, as<SleepViewController>(screen), 1, 22, 10);
           },
           "UpdateDeviceSet"},
          {"shown again", coveredAndShownAgain},
          {"a first end saved",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               // Button 2, the first period's end, set to 06:50; the check still wants the seeded
               // 07:00.
               saveASleepTime(t, as<SleepViewController>(screen), 2, 6, 50);
           }}},
         [](WatchScreensTest&, ui::ViewController&) {
             // The late reply stores last what its request sent, the periods read from Lily.
             return lilysSettings().SleepCalculate == "1|22:10-07:00|13:00-14:00";
         }},
    };
}

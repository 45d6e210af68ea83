// The rows of the location screens that work for a watch: each opened for Lily by the screen that
// opens it for a parent (the root container's route, the guardian's setting sheet, the class
// schedule and the home area, a picker's search button, the geofence list, the message record, the
// remote photos).
#include "app/tests/WatchScreensTable.h"
#include "location/CustomAnnotation.h"
#include "location/ElectronicMapViewController.h"
#include "location/ElectronicViewController.h"
#include "location/HistoryAnntaionView.h"
#include "location/HistoryViewController.h"
#include "location/LocationViewController.h"
#include "location/PhotoLocationViewController.h"
#include "location/PlacePickerViewController.h"
#include "location/SchoolGuardianViewController.h"
#include "location/SchoolListViewController.h"
#include "location/SearchViewController.h"
#include "location/XiaoquSetViewController.h"
#include "messages/MessageRecordViewController.h"
#include "messages/PhotoViewController.h"
#include "platform/core/Localization.h"
#include "platform/core/Text.h"
#include "platform/map/Annotation.h"
#include "platform/map/MapView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/kit/MonthCalendar.h"
#include "platform/ui/kit/NotificationBanner.h"
#include "settings/TimePickerPanel.h"
#include "simulator/SimulatorStore.h"
#include "store/DataManager.h"

#include <cmath>

namespace {

// Casts the screen a step receives to the type its row expects; the reference cast throws
// std::bad_cast on a mismatch.
template <typename Screen> Screen& as(ui::ViewController& screen) {
    return dynamic_cast<Screen&>(screen);
}

// Null when the top screen is missing or of another type, which lets callers assert on it.
template <typename Screen> std::shared_ptr<Screen> top(WatchScreensTest& t) {
    return std::dynamic_pointer_cast<Screen>(t.topScreen());
}

// With no local row this is a default DeviceModel whose optional fields are empty, so checks on it
// fail without a crash.
DeviceModel lilysRecord() {
    const auto rows = DataManager::shareInstance().isSelect(std::string(WatchScreensTest::kLily));
    return rows.empty() ? DeviceModel{} : rows.front();
}

// Lily's last position, as the store keeps it.
map::Coordinate lilysPosition() {
    // The location table is keyed by Lily's device id, while the record lookup above uses her name
    // constant.
    const auto rows =
        DataManager::shareInstance().isSelectLocationTable(std::string(WatchScreensTest::kLilyId));
    // Without a stored row the position is a default coordinate.
    if (rows.empty())
        return {};
    // Latitude and longitude are stored as text and turned into numbers by core::leadingDouble; a
    // missing value is passed as an empty string.
    return {core::leadingDouble(rows.front().Latitude.value_or("")),
            core::leadingDouble(rows.front().Longitude.value_or(""))};
}

// Values read back from text are compared with a tolerance: 22.5460 and 22.54600000004 differ by
// less than 1e-6 and count as the same.
bool near(double one, double other) {
    return std::abs(one - other) < 1e-6;
}

// The banner of the push that made Tom current lies over the navigation bar until it has slid away.
void afterTheBanner(WatchScreensTest& t) {
    // Nothing happens when no banner was recorded or none is in the view tree now. Otherwise the
    // clock advances by the last banner's duration plus twice the slide time; with a duration of 3
    // and a slide of 0.25 that is 3.5 seconds.
    const auto& banners = ui::kit::NotificationBanner::shown();
    if (banners.empty() || !t.person().find<ui::kit::NotificationBanner>())
        return;
    t.person().advance(banners.back().duration + 2 * ui::kit::NotificationBanner::kSlideDuration);
}

// Back from the screen on top to the one below it.
void back(WatchScreensTest& t) {
    // Popping animates here, and the top screen is read afterwards, as after every navigation in
    // this file, before the next step acts.
    t.stack().popViewController(true);
    t.topScreen();
}

// A cover pushed over the screen and taken away again: the screen appears once more.
void shownAgain(WatchScreensTest& t) {
    // A blank controller is pushed and popped so that the screen under test appears a second time,
    // now with Tom current, and runs its appear handling again.
    t.pushed(std::make_shared<ui::ViewController>());
    back(t);
}

// The guardian's setting sheet: 0 the class schedule, 1 the home area.
std::shared_ptr<ui::ViewController> settingChoice(WatchScreensTest& t, int choice) {
    // The setting button is in the navigation bar under the banner, so the banner is waited out
    // before the tap.
    afterTheBanner(t);
    t.person().tap(core::localized("setting"));
    t.person().chooseInActionSheet(choice);
    return t.topScreen();
}

// Lily's school and home get addresses of their own, at the service and in the store, and her class
// schedule a morning start of its own, so that the guardian's sub-screens and the pickers show whose
// they are (the demo's watches share theirs).
constexpr const char* kLilysSchool = "Lily's school";
constexpr const char* kLilysHome = "Lily's home";
// The morning start is stored in device_set's ClassDisabled1; showsLilysSchedule compares the
// schedule's tag-1 time button with it.
constexpr const char* kLilysMorningStart = "07:50";

// The places go to both the simulated service and the local favourite_info table, but the morning
// start goes only to the local device_set table. Every local row is keyed by Lily's name constant.
void giveLilyHerOwnPlaces(WatchScreensTest& t) {
    const nlohmann::json places = {{"SchoolAddress", kLilysSchool}, {"HomeAddress", kLilysHome}};
    t.simulated().withStore([&](simulator::SimulatorStore& store) {
        auto lily = store.device(WatchScreensTest::kLilyId);
        ASSERT_TRUE(lily.has_value());
        lily->merge_patch(places);
        store.saveDevice(*lily);
    });
    DataManager& store = DataManager::shareInstance();
    // Each JSON key is used as the favourite_info column name.
    for (const auto& [column, address] : places.items())
        store.updataSQLAndTypeAndValueAndBindle("favourite_info", column, address.get<std::string>(),
                                                std::string(WatchScreensTest::kLily));
    store.updataSQLAndTypeAndValueAndBindle("device_set", "ClassDisabled1", kLilysMorningStart,
                                            std::string(WatchScreensTest::kLily));
}

// Every guardian-based opening changes Lily's places first, so the guardian, schedule, home area
// and pickers read them on first load.
std::shared_ptr<ui::ViewController> openGuardian(WatchScreensTest& t) {
    giveLilyHerOwnPlaces(t);
    return t.openRoute("showSchool");
}

std::shared_ptr<ui::ViewController> openSchedule(WatchScreensTest& t) {
    // The schedule is reached only through the guardian's setting sheet, so the guardian opens
    // first and the sheet choice returns the new top screen.
    openGuardian(t);
    return settingChoice(t, 0);
}

std::shared_ptr<ui::ViewController> openHomeArea(WatchScreensTest& t) {
    openGuardian(t);
    return settingChoice(t, 1);
}

std::shared_ptr<ui::ViewController> openSchoolPicker(WatchScreensTest& t) {
    // Returns null instead of tapping an address button on a screen of the wrong type.
    const auto schedule = std::dynamic_pointer_cast<SchoolListViewController>(openSchedule(t));
    if (!schedule)
        return nullptr;
    // The schedule's address button opens the school's place picker.
    t.person().tap(*schedule->addressButton());
    return t.topScreen();
}

std::shared_ptr<ui::ViewController> openHomePicker(WatchScreensTest& t) {
    // Follows the same path for the home: the home area's address button opens the home's place
    // picker.
    const auto area = std::dynamic_pointer_cast<XiaoquSetViewController>(openHomeArea(t));
    if (!area)
        return nullptr;
    t.person().tap(*area->addressButton());
    return t.topScreen();
}

// A point tapped on the picker's map, its address looked up, and the place saved.
void tapAndSave(WatchScreensTest& t, ui::ViewController& screen) {
    PlacePickerViewController& picker = as<PlacePickerViewController>(screen);
    // The tapped latitude 22.5460 is what showsLilysPlaceAndStoresTheTapped later expects in
    // SchoolLat or HomeLat.
    picker.tapAt({22.5460, 114.0600});
    // The address lookup for the point must finish before saving; the save button's enabled state
    // is checked only after answered and runPending.
    t.answered();
    t.person().runPending();
    ASSERT_TRUE(picker.saveButton()->isEnabled()) << "the tapped point has its address";
    t.person().tap(*picker.saveButton());
}

// The picker's search button and back from the place search.
void searchAndBack(WatchScreensTest& t, ui::ViewController& screen) {
    afterTheBanner(t);
    // The right bar button opens the place search; the banner is waited out first because it
    // covers the bar.
    t.person().tap(*as<PlacePickerViewController>(screen).rightBtn());
    const auto search = top<SearchViewController>(t);
    ASSERT_NE(search, nullptr) << "the place search opened";
    search->setviewinfo();
    t.topScreen();
}

// The picker shows Lily's own place.
bool showsLilysPlace(ui::ViewController& screen, bool home) {
    const auto* picker = dynamic_cast<PlacePickerViewController*>(&screen);
    // An exact match with the home or school address, so any extra text in the label fails it.
    return picker && picker->addressLabel()->text() == (home ? kLilysHome : kLilysSchool);
}

// The picker showed Lily's own place when it appeared again, and her record keeps the tapped place
// once the save was accepted.
bool showsLilysPlaceAndStoresTheTapped(ui::ViewController& screen, bool home) {
    const DeviceModel lily = lilysRecord();
    // home picks HomeLat, otherwise SchoolLat. A value still holding the old place, or a save
    // written to another watch, does not match 22.5460.
    const auto latitude = home ? lily.HomeLat : lily.SchoolLat;
    return showsLilysPlace(screen, home) && near(core::leadingDouble(latitude.value_or("")), 22.5460);
}

// A day before today on the history's calendar.
void chooseAnotherDay(WatchScreensTest& t, HistoryViewController& history) {
    afterTheBanner(t);
    // The day button opens the calendar. On the first of a month the previous day is in the month
    // before, so the calendar pages back and picks that month's last day, e.g. 28 February from 1
    // March in a non-leap year. On any other day it picks the day before in the same month.
    t.person().tap(*history.dayButton());
    ui::kit::CalendarDate day = ui::kit::CalendarDate::today();
    if (day.day == 1) {
        t.person().tap(*history.calendar().previousButton());
        day = day.addingMonths(-1);
        day.day = day.daysInMonth();
    } else {
        --day.day;
    }
    t.person().tap(*history.calendar().cellForDay(day.day));
    t.topScreen();
}

// The watch's stored last position, its type taken away (as a watch that has reported no fix yet).
void withoutFixType(const std::string& deviceId) {
    // Replaces the stored last position with a copy whose LocationType is empty by deleting the
    // row and adding the copy; the step stops if any of the three store calls fails.
    DataManager& store = DataManager::shareInstance();
    const auto rows = store.isSelectLocationTable(deviceId);
    ASSERT_FALSE(rows.empty());
    LocationModel untyped = rows.front();
    untyped.LocationType = "";
    ASSERT_TRUE(store.deleteLocationWithDeviceID(deviceId));
    ASSERT_TRUE(store.addLocationDeviceID(untyped));
}

std::shared_ptr<ui::ViewController> openAlarmLocation(WatchScreensTest& t) {
    // A message carrying a position and a text is recorded for Lily, then the message record is
    // opened and its first row selected, which opens that message's location screen.
    EXPECT_TRUE(
        t.simulated().recordMessage(WatchScreensTest::kLilyId, 150, "22.5431-114.0579", "Lily pressed SOS"));
    const auto record =
        std::dynamic_pointer_cast<MessageRecordViewController>(t.openRoute("showMessageRecord"));
    // Null when the route opened another screen or the record lists no messages to select.
    if (!record || record->messageArray().empty())
        return nullptr;
    t.person().selectRow(*record->tableView(), {0, 0});
    return t.topScreen();
}

std::shared_ptr<ui::ViewController> openPhotoLocation(WatchScreensTest& t) {
    // A photo with Lily's device id and its own address is added to the local store before the
    // album opens, so the location screen has something of Lily's to show.
    PhotoModel photo;
    photo.DevicePhotoId = "901";
    photo.DeviceID = WatchScreensTest::kLilyId;
    photo.Source = "watch";
    photo.Latitude = "22.5431";
    photo.Longitude = "114.0579";
    photo.Path = "/Photo/901.jpg";
    photo.CreateTime = "2099-12-16 08:00:00";
    photo.Address = "Lily's photo";
    DataManager::shareInstance().addPhotoPhotoId(photo);
    const auto album = std::dynamic_pointer_cast<PhotoViewController>(t.openRoute("showPhotoView"));
    if (!album)
        return nullptr;
    // The album's location button opens the location screen for the photo.
    t.person().tap(*album->locationButton());
    return t.topScreen();
}

std::shared_ptr<ui::ViewController> openFenceEditor(WatchScreensTest& t) {
    const auto list = std::dynamic_pointer_cast<ElectronicViewController>(t.openRoute("showWeiLan"));
    if (!list)
        return nullptr;
    // The list's add button opens the editor for a new fence.
    t.person().tap(*list->addButton());
    return t.topScreen();
}

// The fence list's row opens the panel; the panel's button with the title acts on it.
void onFencePanel(WatchScreensTest& t, ui::ViewController& screen, int row, const char* titleKey) {
    // row must be below the number of listed fences. Selecting the row shows a panel in bgView,
    // and the button is found there by its localized title, so the same helper saves, deletes or
    // opens the editor.
    ElectronicViewController& list = as<ElectronicViewController>(screen);
    ASSERT_GT(list.nameArr().size(), static_cast<std::size_t>(row));
    t.person().selectRow(*list.tableView(), {0, row});
    ui::View* button = t.person().findTitle(core::localized(titleKey), list.bgView().get());
    ASSERT_NE(button, nullptr);
    t.person().tap(*button);
}

bool listsLilysFences(ui::ViewController& screen) {
    const auto& fences = as<ElectronicViewController>(screen).nameArr();
    // Passes only when the list's first fence is named School.
    return !fences.empty() && fences.front().fenceName() == "School";
}

// The editor of Lily's first fence, "School", from the list's panel.
std::shared_ptr<ui::ViewController> openFenceOfTheList(WatchScreensTest& t) {
    const auto list = t.openRoute("showWeiLan");
    if (!std::dynamic_pointer_cast<ElectronicViewController>(list))
        return nullptr;
    // Row 0's panel button check_fence opens the editor for that fence.
    onFencePanel(t, *list, 0, "check_fence");
    return t.topScreen();
}

// A time picked for the schedule's time button of that tag.
void pickAScheduleTime(WatchScreensTest& t, SchoolListViewController& schedule, int tag, int hour,
                       int minute) {
    // The tagged time button opens a picker in bgView. Component 0 takes the hour row and
    // component 1 the minute row, so tag 2 with 11 and 10 yields the "11:10" that the schedule
    // row's check reads from ClassDisabled2.
    t.person().tap(*schedule.timeButton(tag));
    t.person().pickRow(*schedule.bgView()->pickView(), hour, 0);
    t.person().pickRow(*schedule.bgView()->pickView(), minute, 1);
    t.person().tap(*schedule.bgView()->confirmBtn());
}

bool showsLilysSchedule(ui::ViewController& screen) {
    const auto* schedule = dynamic_cast<SchoolListViewController*>(&screen);
    // Both the tag-1 time button's title and a substring of the address label must be Lily's.
    return schedule && schedule->timeButton(1)->currentTitle() == kLilysMorningStart &&
           schedule->addressLabel()->text().find(kLilysSchool) != std::string::npos;
}

bool showsLilysHomeArea(ui::ViewController& screen) {
    const auto* area = dynamic_cast<XiaoquSetViewController*>(&screen);
    return area && area->addressLabel()->text().find(kLilysHome) != std::string::npos;
}

// The sub-screen that the step opened, once Tom is current, is opened for Lily as well.
void expectOpenedForLily(WatchScreensTest& t, bool (*showsLily)(ui::ViewController&), const char* what) {
    // The failure is non-fatal, so the step goes on, back still runs, and the row's later steps
    // start from the expected screen.
    const auto opened = t.topScreen();
    if (!opened || !showsLily(*opened))
        ADD_FAILURE() << what << " was not opened for Lily";
}

} // namespace

// Each row's opening function leaves a screen of the row's type on top with Lily shown. Its steps
// act on that screen, and its final check reads the local store or the screen to prove the work
// was done for Lily.
std::vector<WatchScreenRow> locationWatchScreenRows() {
    return {
        {"the history track",
         typeid(HistoryViewController),
         [](WatchScreensTest& t) { return t.openRoute("showHistory"); },
         {{"another day from the calendar",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               chooseAnotherDay(t, as<HistoryViewController>(screen));
           }},
          {"a step of the replay",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               t.person().tap(*as<HistoryViewController>(screen).forwardButton());
               t.person().runPending();
           }}},
         [](WatchScreensTest&, ui::ViewController& screen) {
             HistoryViewController& history = as<HistoryViewController>(screen);
             // Without a marker the check fails before asking the map for the marker's view.
             if (!history.marker())
                 return false;
             const auto bubble = std::dynamic_pointer_cast<HistoryAnntaionView>(
                 history.mapView()->viewForAnnotation(history.marker()));
             // The marker's view must carry Lily's name.
             return bubble && bubble->nameLabel()->text() == "Lily";
         }},
        {"the school guardian",
         typeid(SchoolGuardianViewController),
         openGuardian,
         {{"the guardian switched off",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               t.person().tap(*as<SchoolGuardianViewController>(screen).closeBtn());
               // The alert raised by the close button is answered with button index 1; the final
               // check then expects IsGuard "0" and the defind_on title.
               t.person().answerAlert(1);
           },
           "UpdateGuard"},
          {"the class schedule, and back",
           [](WatchScreensTest& t, ui::ViewController&) {
               // The sheet is opened from the guardian screen, and back returns to it, so the next
               // step starts there.
               settingChoice(t, 0);
               expectOpenedForLily(t, showsLilysSchedule, "the class schedule");
               back(t);
           }},
          {"the home area, and back",
           [](WatchScreensTest& t, ui::ViewController&) {
               settingChoice(t, 1);
               expectOpenedForLily(t, showsLilysHomeArea, "the home area");
               back(t);
           }}},
         [](WatchScreensTest&, ui::ViewController& screen) {
             return lilysRecord().IsGuard == "0" &&
                    as<SchoolGuardianViewController>(screen).closeBtn()->currentTitle() ==
                        core::localized("defind_on");
         }},
        {"the class schedule",
         typeid(ClassTimeEditorViewController),
         openSchedule,
         {{"a morning end saved",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               auto& schedule = as<SchoolListViewController>(screen);
               // Tag 2 is the time the final check reads from ClassDisabled2, here 11:10.
               pickAScheduleTime(t, schedule, 2, 11, 10);
               t.person().tap(*schedule.saveButton());
           },
           "UpdateDeviceSet"},
          {"the school place picker, and back",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               t.person().tap(*as<SchoolListViewController>(screen).addressButton());
               expectOpenedForLily(
                   t, [](ui::ViewController& picker) { return showsLilysPlace(picker, false); },
                   "the school place picker");
               back(t);
               // After the picker is closed, the schedule must still show Lily's start and school.
               if (!showsLilysSchedule(screen))
                   ADD_FAILURE() << "the schedule shows another watch's times or school";
           }}},
         [](WatchScreensTest&, ui::ViewController& screen) {
             const auto settings =
                 DataManager::shareInstance().isSelectDeviceSetTable(std::string(WatchScreensTest::kLily));
             // ClassDisabled1 must still hold Lily's own start, so saving the end did not bring in
             // another watch's value.
             return !settings.empty() && settings.front().ClassDisabled1 == kLilysMorningStart &&
                    settings.front().ClassDisabled2 == "11:10" && showsLilysSchedule(screen);
         }},
        {"the home area",
         typeid(XiaoquSetViewController),
         openHomeArea,
         {{"the save of a new latest time",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               XiaoquSetViewController& area = as<XiaoquSetViewController>(screen);
               t.person().tap(*area.timeButton());
               // The picker takes 19 in component 0 and 45 in component 1; after OK and save the
               // record's LatestTime must read "19:45".
               t.person().pickRow(*area.pickView(), 19, 0);
               t.person().pickRow(*area.pickView(), 45, 1);
               t.person().tap(core::localized("OK"));
               t.person().tap(*area.saveButton());
           },
           "UpdateDevice"},
          {"the home place picker, and back",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               t.person().tap(*as<XiaoquSetViewController>(screen).addressButton());
               expectOpenedForLily(
                   t, [](ui::ViewController& picker) { return showsLilysPlace(picker, true); },
                   "the home place picker");
               back(t);
           }}},
         [](WatchScreensTest&, ui::ViewController&) { return lilysRecord().LatestTime == "19:45"; }},
        {"the school place picker",
         typeid(PlacePickerViewController),
         openSchoolPicker,
         {{"a tapped place saved", tapAndSave, "UpdateDevice"},
          {"the place search, and back", searchAndBack}},
         [](WatchScreensTest&, ui::ViewController& screen) {
             return showsLilysPlaceAndStoresTheTapped(screen, false);
         }},
        {"the home place picker",
         typeid(PlacePickerViewController),
         openHomePicker,
         {{"a tapped place saved", tapAndSave, "UpdateDevice"},
          {"the place search, and back", searchAndBack}},
         [](WatchScreensTest&, ui::ViewController& screen) {
             return showsLilysPlaceAndStoresTheTapped(screen, true);
         }},
        {"the place search",
         typeid(SearchViewController),
         openHomePicker,
         {{"the watch's position chosen and saved",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               // This row opens the home picker, so the step's screen is the picker and the search
               // is reached from it.
               PlacePickerViewController& picker = as<PlacePickerViewController>(screen);
               afterTheBanner(t);
               t.person().tap(*picker.rightBtn());
               const auto search = top<SearchViewController>(t);
               ASSERT_NE(search, nullptr) << "the place search opened";
               // Choosing the watch's address fills the picker with the watch's position, which
               // the save then writes as the home.
               t.person().tap(*search->watchAddressLabel());
               t.topScreen();
               ASSERT_TRUE(picker.saveButton()->isEnabled()) << "the watch's position has its address";
               t.person().tap(*picker.saveButton());
           }}},
         [](WatchScreensTest&, ui::ViewController&) {
             // HomeLat and HomeLng must match Lily's stored last position within 1e-6.
             const DeviceModel lily = lilysRecord();
             const map::Coordinate position = lilysPosition();
             return near(core::leadingDouble(lily.HomeLat.value_or("")), position.latitude) &&
                    near(core::leadingDouble(lily.HomeLng.value_or("")), position.longitude);
         }},
        {"the alarm's location",
         typeid(LocationViewController),
         openAlarmLocation,
         {{"shown again once Tom's last fix has no type",
           [](WatchScreensTest& t, ui::ViewController&) {
               // Tom's last fix loses its type before the screen shows again, and the map must
               // still hold an annotation afterwards.
               withoutFixType(WatchScreensTest::kTomId);
               shownAgain(t);
           }}},
         [](WatchScreensTest&, ui::ViewController& screen) {
             return !as<LocationViewController>(screen).mapVIew()->annotations().empty();
         }},
        {"the photo's location",
         typeid(PhotoLocationViewController),
         openPhotoLocation,
         {{"shown again", [](WatchScreensTest& t, ui::ViewController&) { shownAgain(t); }}},
         [](WatchScreensTest&, ui::ViewController& screen) {
             // Compared with the address stored with the photo that openPhotoLocation added.
             return as<PhotoLocationViewController>(screen).addressLabel()->text() == "Lily's photo";
         }},
        {"the geofence list",
         typeid(ElectronicViewController),
         [](WatchScreensTest& t) { return t.openRoute("showWeiLan"); },
         {{"the panel's save of a fence",
           [](WatchScreensTest& t, ui::ViewController& screen) { onFencePanel(t, screen, 0, "OK"); },
           "SaveGeoFence"},
          {"the fence's editor, and back",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               // The editor opened from the panel is read as the top screen, then popped, so the
               // list is on top for the deletion step.
               onFencePanel(t, screen, 0, "check_fence");
               t.topScreen();
               back(t);
           }},
          {"the panel's deletion of a fence",
           [](WatchScreensTest& t, ui::ViewController& screen) { onFencePanel(t, screen, 1, "del"); }}},
         [](WatchScreensTest&, ui::ViewController& screen) { return listsLilysFences(screen); }},
        {"the geofence editor",
         typeid(ElectronicMapViewController),
         openFenceEditor,
         {{"the save of a new fence",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               // Submit, a name, then confirm saves a new fence named Park.
               ElectronicMapViewController& editor = as<ElectronicMapViewController>(screen);
               t.person().tap(*editor.submitButton());
               t.person().type(*editor.nameTextView(), "Park");
               t.person().tap(*editor.confirmButton());
           }}},
         [](WatchScreensTest&, ui::ViewController& screen) {
             // A new fence's editor must be centred on Lily's last stored position, not on Tom's.
             const map::Coordinate centre = as<ElectronicMapViewController>(screen).coordinate();
             const map::Coordinate lily = lilysPosition();
             return near(centre.latitude, lily.latitude) && near(centre.longitude, lily.longitude);
         }},
        {"the geofence editor of a fence",
         typeid(ElectronicMapViewController),
         openFenceOfTheList,
         {{"the deletion of the fence",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               // Deleting the fence returns to the list; the check expects one fence left, named
               // Home.
               t.person().tap(*as<ElectronicMapViewController>(screen).deleteButton());
               t.topScreen();
           }}},
         [](WatchScreensTest& t, ui::ViewController&) {
             // Back on the list, which shows what is left of Lily's fences.
             const auto list = top<ElectronicViewController>(t);
             return list && list->nameArr().size() == 1 && list->nameArr().front().fenceName() == "Home";
         }},
    };
}

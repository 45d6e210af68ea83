// The rows of the account screens that work for a watch.
#include "account/AboutWatchViewController.h"
#include "account/BabyListViewController.h"
#include "account/EditHeadAndNameViewController.h"
#include "app/tests/WatchScreensTable.h"
#include "location/SchoolListViewController.h"
#include "location/XiaoquSetViewController.h"
#include "platform/core/Localization.h"
#include "platform/net/Json.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "screenkit/PendingAssociationRow.h"
#include "simulator/SimulatorStore.h"
#include "store/DataManager.h"
#include "widgets/PickerSheetView.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace {

// The login id that asks to follow Lily's watch; the relation row's check expects this id to
// follow Lily's watch and no other.
constexpr const char* kRequester = "1002";
// The number typed into the phone prompt; the final check reads it back from Lily's stored record,
// so a save that went to another watch fails the row.
constexpr const char* kTypedPhone = "13700000009";

// Each step receives the screen as a plain view controller; this reference cast throws
// std::bad_cast if the row opened a screen of another type.
BabyListViewController& profile(ui::ViewController& screen) {
    return dynamic_cast<BabyListViewController&>(screen);
}

// Pending work runs before the scroll so the table has its rows, and again after it so the
// scrolled cell is laid out. Only then is the row selected, and settle lets whatever the selection
// pushes or presents be in place before the caller looks at the top screen.
void tapProfileRow(WatchScreensTest& t, BabyListViewController& shown, int section, int row) {
    t.person().runPending();
    shown.tableView()->scrollToRowAtIndexPath({section, row});
    t.person().runPending();
    t.person().selectRow(*shown.tableView(), {section, row});
    t.person().settle();
}

// Lily's school and home get addresses of their own, at the service and in the store (the demo's
// watches share theirs), so that the profile's sub-screens show whose they are.
constexpr const char* kLilysSchool = "Lily's school";
constexpr const char* kLilysHome = "Lily's home";

// The places are written to the simulated service's device record through a JSON merge patch,
// which sets only the two keys, and to the local favourite_info table, keyed by Lily's name
// constant.
void giveLilyHerOwnPlaces(WatchScreensTest& t) {
    const nlohmann::json places = {{"SchoolAddress", kLilysSchool}, {"HomeAddress", kLilysHome}};
    t.simulated().withStore([&](simulator::SimulatorStore& store) {
        auto lily = store.device(WatchScreensTest::kLilyId);
        ASSERT_TRUE(lily.has_value());
        lily->merge_patch(places);
        store.saveDevice(*lily);
    });
    // Each JSON key doubles as the favourite_info column name, so a key must match a column of
    // that table.
    for (const auto& [column, address] : places.items())
        DataManager::shareInstance().updataSQLAndTypeAndValueAndBindle(
            "favourite_info", column, address.get<std::string>(), std::string(WatchScreensTest::kLily));
}

// The profile's row of the places section opens its sub-screen, which must be Lily's; then back.
template <typename SubScreen>
void openPlace(WatchScreensTest& t, ui::ViewController& screen, int row, const char* lilys) {
    // Section 3 of the profile's table holds the places; the rows below pass 0 for the school's
    // sub-screen and 1 for the home's.
    tapProfileRow(t, profile(screen), 3, row);
    const auto opened = std::dynamic_pointer_cast<SubScreen>(t.topScreen());
    ASSERT_NE(opened, nullptr);
    // This is a substring match, so the label may carry text around the address.
    EXPECT_NE(opened->addressLabel()->text().find(lilys), std::string::npos)
        << "the sub-screen was not opened for Lily";
    // Popping without animation and reading the top screen leaves the profile on top again, so the
    // next step of the row starts from it.
    t.stack().popViewController(false);
    t.topScreen();
}

// The first local row keyed by Lily's name constant, or nullopt when there is none; the release
// check relies on the nullopt.
std::optional<DeviceModel> storedLily() {
    const auto rows = DataManager::shareInstance().isSelect(std::string(WatchScreensTest::kLily));
    return rows.empty() ? std::nullopt : std::optional<DeviceModel>(rows.front());
}

// A watch entry without a DeviceID text adds an empty string instead of being skipped.
std::vector<std::string> watchesFollowedBy(WatchScreensTest& t, const std::string& loginId) {
    std::vector<std::string> ids;
    t.simulated().withStore([&](simulator::SimulatorStore& store) {
        for (const nlohmann::json& watch : store.devicesOf(loginId))
            ids.push_back(net::jsonText(watch, "DeviceID").value_or(""));
    });
    return ids;
}

} // namespace

// Each row gives a screen's name, its expected type, how to open it with Lily shown, its steps
// (some carrying a request name such as UpdateDevice), and a final check that returns true when
// the work landed on Lily.
std::vector<WatchScreenRow> accountWatchScreenRows() {
    return {
        {"the child's profile",
         typeid(BabyListViewController),
         [](WatchScreensTest& t) {
             // The places change before the route opens, so the profile and its sub-screens load
             // Lily's own addresses on first show.
             giveLilyHerOwnPlaces(t);
             return t.openRoute("showBabyList");
         },
         {{"the save of a phone number",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               // Section 1 row 0 raises an alert with a text field; clearing it before typing
               // makes the stored value exactly kTypedPhone.
               tapProfileRow(t, profile(screen), 1, 0);
               ui::AlertView& prompt = t.person().requireAlert();
               t.person().clear(*prompt.textFieldAtIndex(0));
               t.person().type(*prompt.textFieldAtIndex(0), kTypedPhone);
               t.person().answerAlert(core::localized("OK"));
               t.person().settle();
               // The alert's OK only fills the form; the save button is what sends the change.
               t.person().tap(*profile(screen).saveBtn());
           },
           "UpdateDevice"},
          {"the birthday sheet",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               // Section 2 row 1 opens the birthday sheet, whose model must be preset from Lily's
               // record.
               tapProfileRow(t, profile(screen), 2, 1);
               const auto& sheet = profile(screen).pickerSheet();
               ASSERT_NE(sheet, nullptr);
               ASSERT_TRUE(sheet->model().has_value());
               EXPECT_EQ(sheet->model()->BabyName, std::optional<std::string>("Lily"))
                   << "the sheet is preset from another watch";
               // Cancelling leaves the record as it was, so the final check sees only the phone
               // save.
               t.person().tap(core::localized("ui_cancel"));
               t.person().settle();
           }},
          {"the school's sub-screen",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               openPlace<SchoolListViewController>(t, screen, 0, kLilysSchool);
           }},
          {"the home's sub-screen",
           [](WatchScreensTest& t, ui::ViewController& screen) {
               openPlace<XiaoquSetViewController>(t, screen, 1, kLilysHome);
           }}},
         [](WatchScreensTest&, ui::ViewController&) {
             // A missing record, another name, or a phone other than kTypedPhone fails the row.
             const auto lily = storedLily();
             return lily && lily->BabyName == std::optional<std::string>("Lily") &&
                    lily->PhoneNumber == std::optional<std::string>(kTypedPhone);
         }},
        {"about the watch",
         typeid(AboutWatchViewController),
         [](WatchScreensTest& t) { return t.openRoute("showAboutWatch"); },
         {{"the release",
           [](WatchScreensTest& t, ui::ViewController&) {
               // The release asks for confirmation, answered with OK.
               t.person().tap(core::localized("unbound"));
               t.person().answerAlert(core::localized("OK"));
               t.person().settle();
           }}},
         [](WatchScreensTest& t, ui::ViewController& screen) {
             // The firmware it showed is Lily's (Tom's changed); Lily is released, Tom kept.
             auto& about = dynamic_cast<AboutWatchViewController&>(screen);
             // Every cell of every section is built through cellForRowAtIndexPath and searched for
             // the firmware label, so the check does not depend on which row holds it or whether
             // that row is on screen.
             bool lilysFirmware = false;
             for (int section = 0; section < about.tableView()->numberOfSections(); ++section) {
                 for (int row = 0; row < about.tableView()->numberOfRowsInSection(section); ++row) {
                     const auto cell = about.cellForRowAtIndexPath(*about.tableView(), {section, row});
                     for (const ui::Label* label : t.person().findAll<ui::Label>(cell.get()))
                         lilysFirmware = lilysFirmware || label->text() == "K3_V2.1.4";
                 }
             }
             // The release must drop only Lily from login 1001: her local record is gone and her
             // id is no longer followed, while Tom's id still is.
             const auto followed = watchesFollowedBy(t, "1001");
             return lilysFirmware && !storedLily() &&
                    std::find(followed.begin(), followed.end(), WatchScreensTest::kLilyId) ==
                        followed.end() &&
                    std::find(followed.begin(), followed.end(), WatchScreensTest::kTomId) != followed.end();
         }},
        {"the relation screen answering a request to follow Lily",
         typeid(EditHeadAndNameViewController),
         [](WatchScreensTest& t) -> std::shared_ptr<ui::ViewController> {
             // The simulated service sends the follow request. The app answers with an alert, and
             // OK opens the relation screen, taken as whatever is on top. A null result means the
             // screen was not reached.
             if (!t.simulated().requestAssociation(WatchScreensTest::kLilyId, kRequester))
                 return nullptr;
             if (!t.waitForAlert())
                 return nullptr;
             t.person().answerAlert(core::localized("OK"));
             return t.topScreen();
         },
         {{"next",
           [](WatchScreensTest& t, ui::ViewController&) {
               // The banner of the push that made Tom current lies over the bar for its time.
               t.person().advance(3.5);
               // Settling after the clock advance lets the banner's removal run before the tap.
               t.person().settle();
               // The button is found by its title text.
               t.person().tap("下一步");
           }}},
         [](WatchScreensTest& t, ui::ViewController&) {
             // The requester follows Lily, her pending row is gone and her phone book was fetched.
             const auto book =
                 DataManager::shareInstance().isSelectContactTable(std::string(WatchScreensTest::kLily));
             // Any row still pending in Lily's contact table fails the check.
             const bool pendingLeft = std::any_of(book.begin(), book.end(), PendingAssociationRow::isPending);
             // The last GetDeviceContact request must have named Lily's id, so her phone book was
             // fetched and not Tom's.
             const auto fetched = t.lastNamed("GetDeviceContact");
             return watchesFollowedBy(t, kRequester) == std::vector<std::string>{WatchScreensTest::kLilyId} &&
                    !pendingLeft && fetched == std::optional<std::string>(WatchScreensTest::kLilyId);
         }},
    };
}

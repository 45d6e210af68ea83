/*
 * Runs every screen that pops or dismisses itself on a service reply through one scenario. The
 * screen is opened over a known screen, its request is sent with a reply delayed three seconds,
 * and a blank cover screen is pushed while the reply is pending. Once the reply lands, the cover
 * must still be on top with the closing screen waiting beneath it, and popping the cover must take
 * the closing screen away too, leaving the recorded return screen on top. The rows share one
 * fixture and one navigation stack, so they run in list order, and each returns to the root
 * container at its end.
 */
#include "account/AboutWatchViewController.h"
#include "account/AddWatchTextViewController.h"
#include "account/BabyListViewController.h"
#include "account/EditHeadAndNameViewController.h"
#include "account/LoginViewController.h"
#include "account/QRCodeViewController.h"
#include "account/ResignThreeViewController.h"
#include "location/ElectronicMapViewController.h"
#include "location/ElectronicViewController.h"
#include "location/HomeViewController.h"
#include "location/PlacePickerViewController.h"
#include "location/SchoolListViewController.h"
#include "location/ScoolMapViewController.h"
#include "location/XiaoquSetViewController.h"
#include "messages/EditPhoneViewController.h"
#include "messages/MessageNotiViewController.h"
#include "platform/core/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "settings/AddNameViewController.h"
#include "settings/BookViewController.h"
#include "settings/ClassTimeEditorViewController.h"
#include "settings/GotoSchoolViewController.h"
#include "settings/HealthViewController.h"
#include "settings/OpenAndCloseViewController.h"
#include "settings/SleepViewController.h"
#include "settings/WatchSetAlarmViewController.h"
#include "settings/WatchSetViewController.h"
#include "settings/tests/ContactsScreenTest.h"
#include "shell/SideslipViewController.h"
#include "simulator/FaultMode.h"
#include "store/ContactModel.h"
#include "store/DataManager.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace {

// The watch bound from the relation screen; that row counts a non-empty lookup of this number in
// the store as the landing of its reply.
constexpr const char* kUnboundWatch = "860000000000004"; // 2004, nobody administers it

// A screen that closes on a reply closes itself, never the screen on top: the parent may have
// gone on to another screen (the association alert's OK pushes the relation screen over whatever
// is shown) while the reply was on its way.
class ScreensCloseThemselvesTest : public ContactsScreenTest {
protected:
    void SetUp() override {
        ContactsScreenTest::SetUp();
        // Each row goes back to this container at its end, and two rows use it as the screen a
        // close returns to, so the test stops if it is not on top after the base setup.
        container = top<SideslipViewController>();
        ASSERT_NE(container, nullptr);
    }

    // The screen whose reply closes, and the screen its close leaves on top.
    struct Opened {
        // Must be on top when its row's request is sent, or the later checks would not show that
        // it closed itself.
        std::shared_ptr<ui::ViewController> closing;
        // Compared by pointer once the cover is popped, so a different screen of the same type
        // does not pass.
        std::shared_ptr<ui::ViewController> closedTo;
    };

    // A new screen of that kind over the top one, which its close returns to.
    template <typename Screen> Opened pushed(std::shared_ptr<Screen> screen = made<Screen>()) {
        // The top is read before the push, so closedTo is the screen directly beneath the new one.
        // The default argument makes a fresh screen through made<Screen>() on each call.
        Opened opened{screen, navigation->topViewController()};
        navigation->pushViewController(screen, false);
        // Lets the push finish so the row's top-of-stack check sees the new screen.
        harness.settle();
        return opened;
    }

    bool inStack(const std::shared_ptr<ui::ViewController>& screen) const {
        const auto& stack = navigation->viewControllers();
        // Matches by shared_ptr identity, not by type.
        return std::find(stack.begin(), stack.end(), screen) != stack.end();
    }

    // The first fence of the current watch's list, open on the map; its close returns to the list.
    Opened fenceOnTheMap() {
        const auto list = open<ElectronicViewController>("showWeiLan");
        // The list is filled from the service. Waiting for at least one name makes sure row 0 of
        // section 0 exists before it is selected.
        EXPECT_TRUE(waitFor([&] { return !list->nameArr().empty(); }));
        // Flushes work queued by the load before the row is tapped.
        harness.runPending();
        harness.selectRow(*list->tableView(), {0, 0});
        harness.tap(core::localized("check_fence"));
        // The fence's screen returns to the list, so a delete or save has the list as its expected
        // top.
        return Opened{top<ElectronicMapViewController>(), list};
    }

    static ContactModel firstContact() {
        // Reads the current child's contacts from the local store. at(0) throws on an empty book,
        // so a row that needs a contact fails instead of reading past the end.
        return DataManager::shareInstance().isSelectContactTable(std::string(kLily)).at(0);
    }

    // Held from SetUp so that each row can pop back to it and the container rows can name it as
    // closedTo.
    std::shared_ptr<SideslipViewController> container;
};

// Every screen that closes on a reply, found by searching the screen folders (account, location,
// settings, messages, shell) for popViewController, popToViewController, popToFirst,
// popToRootViewController, dismissViewController, CloseOnTop, closeOnTop and the calls of
// setviewinfo() and leaveForRootContainer, and keeping those a reply handler reaches (the back
// buttons and the pickers' dismissals are the parent's own taps; a return to the sign-in screen
// ends the session and leaves every screen). A screen that closes the scanner it opened (the root
// container, registration, sign-in) closes it through the scanner.
TEST_F(ScreensCloseThemselvesTest, AReplyLandingUnderAnotherScreenClosesItsScreenOnceBackOnIt) {
    struct Row {
        const char* name;
        const char* action; // the request whose reply closes
        std::function<Opened()> open;
        std::function<void(ui::ViewController&)> send;    // the parent's step that sends it
        // Left empty, the service's own result is used. The refused rows pass kNoSuchWatch as the
        // result text of the check.
        std::optional<std::string> answer = std::nullopt; // the service's result, when not its own
        // Counted beyond the number seen right after sending. The notification preferences and the
        // root container's scanner need 2, and the rows that use landed set 0.
        std::size_t toasts = 1;                           // how many toasts tell that the reply has landed
        // When set, it is polled in place of the toast count.
        std::function<bool()> landed = {}; // in place of the toasts, for a reply that shows none
    };
    const auto tapSave = [this](ui::ViewController&) { harness.tap(core::localized("save")); };
    // Opens the time picker, picks row 21 in column 0 and row 35 in column 1, confirms, and then
    // saves the home area.
    const auto pickHomeTime = [this](ui::ViewController& screen) {
        auto& homeArea = dynamic_cast<XiaoquSetViewController&>(screen);
        harness.tap(*homeArea.timeButton());
        harness.pickRow(*homeArea.pickView(), 21, 0);
        harness.pickRow(*homeArea.pickView(), 35, 1);
        harness.tap(core::localized("OK"));
        harness.tap(*homeArea.saveButton());
    };
    const auto placePicker = [this](auto screen, const char* addressColumn) {
        // Writes an empty string into that address column of the current child's favourite row
        // before the picker opens. An enabled save button then shows that the picker has filled in
        // a place with an address.
        DataManager::shareInstance().updataSQLAndTypeAndValueAndBindle("favourite_info", addressColumn,
                                                                       std::string(), std::string(kLily));
        const Opened opened = pushed(screen);
        EXPECT_TRUE(waitFor([&] {
            // The save button is enabled by queued work, so pending tasks run on every poll.
            harness.runPending();
            return screen->saveButton()->isEnabled();
        })) << "a place with its address to save";
        return opened;
    };
    const auto savePlace = [this](ui::ViewController& screen) {
        harness.tap(*dynamic_cast<PlacePickerViewController&>(screen).saveButton());
    };
    const auto scanned = [this](ui::ViewController& scanner) {
        // Scans a bind number. The row's answer decides how the check replies.
        scan(dynamic_cast<QRCodeViewController&>(scanner), "860000000000009");
    };
    constexpr const char* kNoSuchWatch = R"({"Code":3,"Message":"device_no_exist"})";

    // Order matters: the release row changes the current watch, and the sign-in row runs only
    // after it.
    const std::vector<Row> rows = {
        {"the sleep periods", "UpdateDeviceSet",
         [&] {
             const auto menu = open<HealthViewController>("showHealthManagement");
             // Row 1 of section 0 in the health menu opens the sleep periods. Their close returns
             // to the menu.
             harness.selectRow(*menu->tableView(), {0, 1});
             return Opened{top<SleepViewController>(), menu};
         },
         tapSave},
        {"the power schedule", "UpdateDeviceSet", [&] { return pushed<OpenAndCloseViewController>(); },
         tapSave},
        {"the alarms", "UpdateDeviceSet", [&] { return pushed<WatchSetAlarmViewController>(); },
         [&](ui::ViewController& screen) {
             harness.tap(*dynamic_cast<WatchSetAlarmViewController&>(screen).saveBtn());
         }},
        {"the watch settings", "UpdateDeviceSet", [&] { return pushed<WatchSetViewController>(); },
         [&](ui::ViewController& screen) {
             // A switch turned over: the screen saves only a change.
             ui::Switch* control = harness.find<ui::Switch>(screen.view().get());
             ASSERT_NE(control, nullptr);
             harness.tap(*control);
             harness.tap(*dynamic_cast<WatchSetViewController&>(screen).saveBtn());
         }},
        {"the class-time disable", "UpdateDeviceSet", [&] { return pushed<GotoSchoolViewController>(); },
         [&](ui::ViewController& screen) {
             harness.tap(*dynamic_cast<ClassTimeEditorViewController&>(screen).saveButton());
         }},
        {"the class schedule", "UpdateDeviceSet", [&] { return pushed<SchoolListViewController>(); },
         [&](ui::ViewController& screen) {
             harness.tap(*dynamic_cast<ClassTimeEditorViewController&>(screen).saveButton());
         }},
        {"the home time", "UpdateDevice", [&] { return pushed<XiaoquSetViewController>(); }, pickHomeTime},
        {"the school picker", "UpdateDevice",
         [&] { return placePicker(made<ScoolMapViewController>(), "SchoolAddress"); }, savePlace},
        {"the home picker", "UpdateDevice",
         [&] { return placePicker(made<HomeViewController>(), "HomeAddress"); }, savePlace},
        {"the adding of a contact, back to the phone book", "GetDeviceContact",
         [&] {
             const auto book = open<BookViewController>("showBook");
             // Defaults for the head and the relation are set before the relation screen is built
             // in new-contact mode.
             defaults().set("headType", 1);
             defaults().set("Chenghu", "Uncle");
             navigation->pushViewController(
                 std::make_shared<EditHeadAndNameViewController>(RelationStep{
                     RelationStep::kNewContact, WatchArgument::withBindNumber(defaults().string("binnumber"))}),
                 false);
             // The name screen is pushed over the relation screen, but closedTo is the phone book.
             // Its close must therefore pass over the relation screen as well.
             return Opened{pushed<AddNameViewController>().closing, book};
         },
         [&](ui::ViewController& screen) {
             harness.type(*dynamic_cast<AddNameViewController&>(screen).phoneLabel(), "13912345670");
             harness.tap(core::localized("save"));
         },
         std::nullopt, 0,
         [&] {
             // No toast marks this reply. It has landed once the stored book for the child holds
             // the typed number.
             const auto book = DataManager::shareInstance().isSelectContactTable(std::string(kLily));
             return std::any_of(book.begin(), book.end(), [](const ContactModel& contact) {
                 return contact.PhoneNumber == std::optional<std::string>("13912345670");
             });
         }},
        {"a contact's relation", "EditRelation",
         [&] {
             const auto book = open<BookViewController>("showBook");
             // The relation is stored as "Neighbour" first, so any other value after the reply
             // shows that it has landed.
             DataManager::shareInstance().updataCONTACTSQLAndTypeAndValueAndDeviceConID(
                 "contact_tal", "Relationship", std::string("Neighbour"), firstContact().DeviceContactId);
             return Opened{pushed(std::make_shared<EditHeadAndNameViewController>(RelationStep{
                               RelationStep::kChangeRelation,
                               WatchArgument::withBindNumber(defaults().string("binnumber")), firstContact()}))
                               .closing,
                           book};
         },
         [&](ui::ViewController&) { harness.tap("下一步"); }, std::nullopt, 0,
         [&] { return firstContact().Relationship != std::optional<std::string>("Neighbour"); }},
        {"the fare editor", "UpdateSmsOrder", [&] { return pushed<EditPhoneViewController>(); },
         [&](ui::ViewController& screen) {
             harness.tap(*dynamic_cast<EditPhoneViewController&>(screen).saveBtn());
         }},
        {"the notification preferences", "UpdateNotification",
         [&] { return pushed<MessageNotiViewController>(); },
         [&](ui::ViewController& screen) {
             harness.tap(*dynamic_cast<MessageNotiViewController&>(screen).save_Btn());
         },
         std::nullopt, 2},
        {"the child's profile", "UpdateDevice", [&] { return pushed<BabyListViewController>(); },
         [&](ui::ViewController& screen) {
             defaults().set("babyName", "Lily Rose");
             harness.tap(*dynamic_cast<BabyListViewController&>(screen).saveBtn());
         }},
        {"the typed bind number refused", "LinkDeviceCheck",
         [&] { return pushed(std::make_shared<AddWatchTextViewController>(RelationStep::kBindFurtherWatch)); },
         [&](ui::ViewController& screen) {
             harness.type(*dynamic_cast<AddWatchTextViewController&>(screen).IMEITextField(),
                          "860000000000009");
             harness.tap(core::localized("OK"));
         },
         kNoSuchWatch},
        {"the root container's scanner refused", "LinkDeviceCheck",
         [&] {
             // Opens the scanner over the root container, which its close returns to.
             container->showAddView();
             harness.settle();
             return Opened{top<QRCodeViewController>(), container};
         },
         scanned, kNoSuchWatch, 2},
        {"the registration's scanner refused", "LinkDeviceCheck",
         [&] {
             const auto registration = pushed<ResignThreeViewController>().closing;
             // The registration screen's bound_watch button opens the scanner above it.
             harness.tap(core::localized("bound_watch"));
             harness.settle();
             return Opened{top<QRCodeViewController>(), registration};
         },
         scanned, kNoSuchWatch},
        {"a fence saved", "SaveGeoFence", [&] { return fenceOnTheMap(); },
         [&](ui::ViewController& screen) {
             auto& editor = dynamic_cast<ElectronicMapViewController&>(screen);
             harness.tap(*editor.submitButton());
             // The fence is submitted, then confirmed.
             harness.tap(*editor.confirmButton());
         }},
        {"a fence deleted, back to the list", "DeleteGeoFence", [&] { return fenceOnTheMap(); },
         [&](ui::ViewController& screen) {
             harness.tap(*dynamic_cast<ElectronicMapViewController&>(screen).deleteButton());
         }},
        {"a binding from the relation screen, back to the root container", "GetDeviceList",
         [&] {
             // The bind number is set in defaults before the relation screen opens in bind-further
             // mode. Its close is expected to leave the root container on top.
             defaults().set("bindNumber", kUnboundWatch);
             return Opened{pushed(std::make_shared<EditHeadAndNameViewController>(
                                      RelationStep{RelationStep::kBindFurtherWatch}))
                               .closing,
                           container};
         },
         [&](ui::ViewController&) { harness.tap("下一步"); }, std::nullopt, 0,
         [&] { return !DataManager::shareInstance().isSelect(std::string(kUnboundWatch)).empty(); }},
        // Last: the release makes another watch current.
        {"the release of a watch", "ReleaseBound", [&] { return pushed<AboutWatchViewController>(); },
         [&](ui::ViewController&) {
             harness.tap(core::localized("unbound"));
             // The release is confirmed through its alert.
             harness.answerAlert(core::localized("OK"));
         }},
        // After it the session ends: an account without a watch scans from the sign-in screen.
        {"the sign-in's scanner refused", "LinkDeviceCheck",
         [&] {
             // The sign-in screen is taken from the bottom of the stack before the stack is popped
             // to it, so closedTo still points at it after the session changes.
             const auto login =
                 std::dynamic_pointer_cast<LoginViewController>(navigation->viewControllers().at(0));
             navigation->popToRootViewController(false);
             harness.settle();
             signIn(kEmptyAccount, kDemoPassword);
             // Signing in to an account with no watch raises an alert, and its OK opens the
             // scanner checked by this row.
             EXPECT_TRUE(waitFor([&] { return harness.alert() != nullptr; }));
             harness.answerAlert(core::localized("OK"));
             harness.settle();
             return Opened{top<QRCodeViewController>(), login};
         },
         scanned, kNoSuchWatch},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Opened opened = row.open();
        ASSERT_NE(opened.closing, nullptr);
        // Stops the row before any fault is set if opening left another screen on top.
        ASSERT_EQ(navigation->topViewController(), opened.closing);
        service.setResultText(row.action, row.answer);
        // The fault is keyed by the row's action. Each reply comes three seconds late, which
        // leaves time to push the cover.
        service.setFaults(row.action, simulator::FaultMode{.delay = std::chrono::seconds(3)});
        ASSERT_TRUE(waitForAction(row.action, [&] { row.send(*opened.closing); }));
        // The baseline is taken after the send step, so any toasts shown while sending are not
        // counted as the reply.
        const std::size_t toasts = harness.toasts().size();

        // Another screen over it while the reply is on its way, as the association alert's OK
        // pushes the relation screen; the parent leaves it with the back button once it has landed.
        const auto cover = std::make_shared<ui::ViewController>();
        navigation->pushViewController(cover, true);
        // Moves the clock 4 seconds, past the 3-second delay, so the reply can land while the
        // cover is shown.
        harness.advance(4);
        ASSERT_TRUE(waitFor([&] {
            harness.runPending();
            // Either the row's own test or at least row.toasts new toasts. For example, with 1
            // toast before sending, a row needing 2 waits for 3.
            return row.landed ? row.landed() : harness.toasts().size() >= toasts + row.toasts;
        }));
        harness.settle();
        EXPECT_EQ(navigation->topViewController().get(), cover.get()) << "the screen on top was never popped";
        EXPECT_TRUE(inStack(opened.closing)) << "it waits beneath";

        // Popping the cover puts the closing screen back on top, where it is expected to close
        // itself.
        navigation->popViewController(true);
        harness.settle();
        // Settles a second time, so the cover's pop and the close that follows it can both finish.
        harness.settle();
        EXPECT_FALSE(inStack(opened.closing));
        EXPECT_EQ(navigation->topViewController().get(), opened.closedTo.get());

        // The faults and the result text are cleared so the next row sharing this action gets the
        // service's normal reply.
        service.clearFaults();
        service.setResultText(row.action, std::nullopt);
        // Brings the stack back to the root container, where the next row's opening step starts.
        navigation->popToViewController(container.get(), false);
        harness.settle();
    }
}

} // namespace

/*
 * Tests the watch's phone book screen (BookViewController) and the relation screen and adding
 * screen that it opens. The fixture seeds contacts in the local table through DataManager and in
 * the simulated service's device record "2001". It then opens the book and drives rows through
 * action sheets, number dialogs and alerts. Each change is checked three ways: in the request
 * parameters, in the local table (stored()) and in the service's ContactArr (serviceBook()).
 * Refreshes come from a pull-down or a posted refreshBook notification. Delays, stalls and other
 * reply codes are set with setFaults and setResultText, so the tests cover replies that arrive out
 * of order, time out or refuse.
 */
#include "account/EditHeadAndNameViewController.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"
#include "platform/gfx/Image.h"
#include "platform/media/ImagePickerController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/ui/kit/ActionSheet.h"
#include "platform/ui/kit/ImageCropperViewController.h"
#include "platform/ui/kit/RefreshHeader.h"
#include "platform/ui/kit/Toast.h"
#include "settings/AddNameViewController.h"
#include "settings/BookTwoTableViewCell.h"
#include "settings/BookViewController.h"
#include "settings/tests/ContactsScreenTest.h"
#include "simulator/JpegPicture.h"
#include "store/DataManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

class PhoneBookTest : public ContactsScreenTest {
protected:
    // Uses EXPECT, not ASSERT, so a failed open still returns (null) to the caller; most callers
    // then ASSERT on it.
    std::shared_ptr<BookViewController> openBook() {
        auto book = open<BookViewController>("showBook");
        EXPECT_TRUE(book);
        return book;
    }
    // Reads the local contact table for the selected watch each time it is called, so it always
    // reflects the latest writes.
    std::vector<ContactModel> stored() {
        return DataManager::shareInstance().isSelectContactTable(std::string(kLily));
    }
    // Returns the first stored contact with that DeviceContactId, or nullopt when none matches.
    std::optional<ContactModel> storedContact(const std::string& id) {
        for (const ContactModel& contact : stored())
            if (contact.DeviceContactId == id)
                return contact;
        return std::nullopt;
    }
    // Adds a local row carrying the localized "to_agree_with_associated_equipment" text. The tests
    // treat it as the pending row: it has no menu, shows the head_8 picture, asks for approval and
    // counts toward the 50-row limit.
    void addPendingRow() {
        DataManager::shareInstance().addContactTable(
            {std::string(kLily), std::string("100000000"), std::string("Grandma"), std::string("8"),
             core::localized("to_agree_with_associated_equipment"), std::string(""), std::string(""),
             std::string(""), std::string("")});
    }
    // An approval's refreshBook, which names the watch whose phone book changed by its DeviceID.
    void refreshBookFor(const std::string& deviceId) {
        // Running pending work lets the book's observer act before the test goes on.
        core::NotificationCenter::shared().post("refreshBook", deviceId);
        harness.runPending();
    }
    // Scrolls the row into view before selecting it. Pending work runs around the scroll, so the
    // table has reloaded and its cell exists when the selection happens.
    void tapRow(BookViewController& book, int row) {
        harness.runPending();
        book.tableView()->scrollToRowAtIndexPath({0, row});
        harness.runPending();
        harness.selectRow(*book.tableView(), {0, row});
    }
    // Row 0 of section 0 is the watch row, so contact rows start at index 1. The cast yields null
    // for a row that is not a BookTwoTableViewCell.
    std::shared_ptr<BookTwoTableViewCell> cell(BookViewController& book, int row) {
        harness.runPending();
        return std::dynamic_pointer_cast<BookTwoTableViewCell>(
            book.tableView()->cellForRowAtIndexPath({0, row}));
    }
    // Types into the dialog's field and taps OK.
    void answerNumberDialog(const std::string& text) {
        ui::AlertView& dialog = harness.requireAlert();
        const auto field = dialog.textFieldAtIndex(0);
        // Clears the prefilled number first. An empty answer leaves the field blank, which the
        // short-number dialog sends as "-1".
        harness.clear(*field);
        if (!text.empty())
            harness.type(*field, text);
        harness.answerAlert(core::localized("OK"));
    }
    // The book after a refresh that lists the account's own entry as an application user: the
    // administrator's own row, whose menu offers a picture.
    std::shared_ptr<BookViewController> openBookWithTheOwnRowAsAUser() {
        // Sets Type "2" on the service's first contact. A pull-down then fetches the list, and the
        // wait holds until the local table has taken the new Type for contact 3001.
        service.withStore([](simulator::SimulatorStore& store) {
            json watch = *store.device("2001");
            watch["ContactArr"][0]["Type"] = "2";
            store.saveDevice(watch);
        });
        auto book = openBook();
        EXPECT_TRUE(waitForAction("GetDeviceContact", [&] { harness.pullDown(*book->tableView()); }));
        EXPECT_TRUE(waitFor([&] { return storedContact("3001")->Type == "2"; }));
        return book;
    }
    // The adding screen, as the add button and the relation screen's next button reach it.
    std::shared_ptr<AddNameViewController> openAddingScreen() {
        // Leaves the relation screen without choosing a relation, so the adding screen opens with
        // the relation screen's default.
        harness.tap(core::localized("add"));
        top<EditHeadAndNameViewController>();
        harness.tap("下一步");
        return top<AddNameViewController>();
    }
    // The watch's phone book as the service keeps it.
    json serviceBook() {
        // An empty json when the device record has no ContactArr.
        json book;
        service.withStore([&](simulator::SimulatorStore& store) {
            book = store.device("2001")->value("ContactArr", json());
        });
        return book;
    }
};

TEST_F(PhoneBookTest, ShowsTheWatchThenItsEntriesWithAPendingRowAndPictures) {
    // Four rows: the watch row, Dad (3001), Mum (3002) and the pending row.
    addPendingRow();
    DataManager::shareInstance().updataCONTACTSQLAndTypeAndValueAndDeviceConID(
        "contact_tal", "HeadImg", std::string("/Head/2001.png"), std::string("3002"));
    // The parent is signed in as the account of the second row, a user of the watch the first row's
    // account administers.
    DataManager::shareInstance().updataCONTACTSQLAndTypeAndValueAndDeviceConID(
        "contact_tal", "ObjectId", std::string("1002"), std::string("3002"));
    service.withStore([](simulator::SimulatorStore& store) {
        json watch = *store.device("2001");
        watch["ContactArr"][1]["ObjectId"] = "1002";
        store.saveDevice(watch);
    });
    // Signing in as user 1002 makes the second contact row the parent's own row, which gets
    // me_icon.
    defaults().set("UserId", "1002");
    auto book = openBook();
    ASSERT_TRUE(book);
    EXPECT_EQ(book->title(), core::localized("mail_list"));
    EXPECT_EQ(book->tableView()->numberOfRowsInSection(0), 4);
    EXPECT_TRUE(book->isShowPersonHead()) << "the demo watch's seventh feature character is 1";
    EXPECT_NE(harness.findText(core::localized("watch_the_host") + ":Lily"), nullptr);
    EXPECT_NE(harness.findText(core::localized("watch_no") + ":13700000001"), nullptr);
    const auto dad = cell(*book, 1);
    EXPECT_EQ(dad->nameLabel()->text(), "Dad");
    EXPECT_FALSE(dad->govenImage()->isHidden()) << "the administrator's row";
    EXPECT_EQ(dad->govenImage()->image()->name(), "govenment_icon");
    EXPECT_EQ(cell(*book, 2)->typeImage()->image()->name(), "APP_type");
    ASSERT_FALSE(cell(*book, 2)->govenImage()->isHidden()) << "the parent's own row";
    EXPECT_EQ(cell(*book, 2)->govenImage()->image()->name(), "me_icon");
    const auto pending = cell(*book, 3);
    EXPECT_TRUE(pending->phoneShortLabel()->isHidden());
    EXPECT_EQ(pending->headImage()->image()->name(), "head_8");
    // An image with an empty name is one loaded from the stored /Head/ path rather than a bundled
    // picture. The wait lets that load finish before the screenshot.
    waitFor([&] {
        return cell(*book, 2)->headImage()->image() && cell(*book, 2)->headImage()->image()->name().empty();
    });
    savePicture("phone-book");
}

TEST_F(PhoneBookTest, EditsANumberFromTheMenuAndShowsTheServicesMessage) {
    auto book = openFromLeftMenu<BookViewController>("mail_list");
    ASSERT_TRUE(book);
    tapRow(*book, 1);
    ASSERT_NE(harness.actionSheet(), nullptr);
    // Tag 5 marks the administrator's menu for a plain number; that menu has four choices.
    EXPECT_EQ(harness.actionSheet()->tag(), 5) << "a plain number, seen by the administrator";
    EXPECT_EQ(harness.actionSheet()->numberOfChoices(), 4);
    harness.chooseInActionSheet(1);
    ASSERT_EQ(harness.requireAlert().textFieldAtIndex(0)->text(), "13800000001") << "prefilled";
    // Choice 1 edits the phone number. The dialog is prefilled with the current number, and the
    // request carries loginId, deviceContactId and phoneNumber in that order.
    ASSERT_TRUE(waitForAction("EditRelation", [&] { answerNumberDialog("13912345678"); }));
    EXPECT_EQ(lastParameters("EditRelation"),
              (std::vector<std::pair<std::string, std::string>>{
                  {"loginId", "1001"}, {"deviceContactId", "3001"}, {"phoneNumber", "13912345678"}}));
    ASSERT_TRUE(waitFor([&] { return storedContact("3001")->PhoneNumber == "13912345678"; }));
    EXPECT_EQ(cell(*book, 1)->phoneLabel()->text(), "13912345678");
    // The toast lasts 3 seconds.
    EXPECT_EQ(harness.lastToast(), core::localized("contact_changed"))
        << "the service's message, in the account's words";
    EXPECT_EQ(ui::kit::Toast::shown().back().duration, 3.0);

    // Clearing the short number sends "-1"; the row shows the prompt to add one.
    tapRow(*book, 1);
    harness.chooseInActionSheet(2);
    ASSERT_TRUE(waitForAction("EditRelation", [&] { answerNumberDialog(""); }));
    // An empty short number is sent as "-1". The service then stores it as empty text, and the row
    // shows the prompt to add one.
    EXPECT_EQ(sent("EditRelation", "phoneShort"), "-1");
    ASSERT_TRUE(waitFor([&] { return serviceBook()[0]["PhoneShort"] == ""; }));
    EXPECT_EQ(cell(*book, 1)->phoneShortLabel()->text(), core::localized("add_the_cornet_the_family_number"));
}

TEST_F(PhoneBookTest, RefusedNumbersAndCancelSendNothing) {
    auto book = openBook();
    const std::size_t before = countOf("EditRelation");
    tapRow(*book, 1);
    harness.chooseInActionSheet(1);
    // "12345" is rejected as a phone number with a 5-second toast. "12a" is rejected as a short
    // number. Neither rejection sends anything.
    answerNumberDialog("12345");
    EXPECT_EQ(harness.lastToast(), core::localized("input_right_no"));
    EXPECT_EQ(ui::kit::Toast::shown().back().duration, 5.0);
    tapRow(*book, 1);
    harness.chooseInActionSheet(2);
    answerNumberDialog("12a");
    EXPECT_EQ(harness.lastToast(), core::localized("input_right_cornet"));
    tapRow(*book, 1);
    harness.chooseInActionSheet(1);
    harness.answerAlert(core::localized("cancel"));
    tapRow(*book, 1);
    harness.cancelActionSheet();
    // Advances one second so that any request a cancel might have queued would show up in the
    // count.
    harness.advance(1);
    EXPECT_EQ(countOf("EditRelation"), before);
}

// The short-number dialog in the wording of the watch's family.
TEST_F(PhoneBookTest, TheShortNumberDialogTakesTheWordingOfTheWatch) {
    const struct {
        const char* deviceType;
        const char* title;
        const char* message;
    } cases[] = {{"1", "phone_num_cornet", "set_phone_num_cornet"},
                 {"2", "phone_num_cornet_k4", "set_phone_num_cornet_k4"}};
    // DeviceType "1" uses the plain title and message keys; DeviceType "2" uses the _k4 ones. The
    // book is popped between cases so the next case reopens it with the new type.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deviceType);
        DataManager::shareInstance().updataSQLAndTypeAndValueAndBindle(
            "favourite_info", "DeviceType", std::string(c.deviceType), std::string(kLily));
        auto book = openBook();
        tapRow(*book, 1);
        harness.chooseInActionSheet(2);
        ui::AlertView& dialog = harness.requireAlert();
        EXPECT_EQ(dialog.title(), core::localized(c.title));
        EXPECT_EQ(dialog.message(), core::localized(c.message));
        harness.answerAlert(core::localized("cancel"));
        navigation->popViewController(false);
        harness.settle();
    }
}

TEST_F(PhoneBookTest, EachEditStoresTheNumberItsOwnRequestCarried) {
    auto book = openBook();
    // Both edits are delayed by 2 seconds, so both requests are in flight together. Advancing 3
    // seconds lets both replies arrive.
    simulator::FaultMode slow;
    slow.delay = core::seconds(2);
    service.setFaults("EditRelation", slow);
    tapRow(*book, 1);
    harness.chooseInActionSheet(2);
    answerNumberDialog("111");
    tapRow(*book, 2);
    harness.chooseInActionSheet(1); // the other user's row: relation, short number, delete
    answerNumberDialog("222");
    ASSERT_TRUE(waitFor([&] { return countOf("EditRelation") == 2; }));
    harness.advance(3);
    ASSERT_TRUE(waitFor([&] { return storedContact("3002")->PhoneShort == "222"; }));
    waitFor([&] { return storedContact("3001")->PhoneShort == "111"; });
    // Each reply stores the number its own request carried. Contact 3001 must keep "111", not the
    // "222" typed afterwards.
    EXPECT_EQ(storedContact("3001")->PhoneShort, "111") << "not the number typed last";
}

TEST_F(PhoneBookTest, DeletesAContactAfterTheConfirmation) {
    auto book = openBook();
    tapRow(*book, 2);
    // Tag 4 marks the administrator's menu for another application user. In that menu, choice 2
    // deletes.
    ASSERT_EQ(harness.actionSheet()->tag(), 4)
        << "another user of the application, seen by the administrator";
    harness.chooseInActionSheet(2);
    ui::AlertView& confirm = harness.requireAlert();
    EXPECT_EQ(confirm.title(), core::localized("delete_members"));
    // The confirmation reads "<question>:<name>(<phone text>:<number>)".
    EXPECT_EQ(confirm.message(), core::localized("whether_delete_members") + ":Mum(" +
                                     core::localized("phone") + ":13900000002)");
    ASSERT_TRUE(waitForAction("DeleteContact", [&] { harness.answerAlert(core::localized("OK")); }));
    EXPECT_EQ(sent("DeleteContact", "deviceContactId"), "3002");
    ASSERT_TRUE(waitFor([&] { return stored().size() == 1; }));
    // With one contact left, the table has two rows: the watch row and that contact.
    EXPECT_EQ(book->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(serviceBook().size(), 1u);
}

TEST_F(PhoneBookTest, AddsAContactThroughTheRelationScreen) {
    auto book = openBook();
    harness.tap(core::localized("add"));
    auto relation = top<EditHeadAndNameViewController>();
    ASSERT_TRUE(relation);
    // editWatch 0 marks the relation screen as opened from the add button. Tapping the pending row
    // sets 100, and editing a relation sets 3.
    EXPECT_EQ(defaults().integer("editWatch"), 0);
    // The custom-relation button asks for a name in an alert; the typed "Aunt May" becomes the
    // contact's name.
    harness.tap(*relation->relationButton(EditHeadAndNameViewController::kCustomTag));
    harness.type(*harness.requireAlert().textFieldAtIndex(0), "Aunt May");
    harness.answerAlert(core::localized("OK"));
    harness.tap("下一步");
    auto adding = top<AddNameViewController>();
    ASSERT_TRUE(adding);
    EXPECT_EQ(adding->contactLabel()->text(), core::localized("contact") + ": Aunt May");

    const std::size_t before = countOf("AddContact");
    // Only the short number is filled in. Save then shows watch_number_null and sends nothing.
    harness.type(*adding->phoneshortLabel(), "6677");
    harness.tap(core::localized("save"));
    EXPECT_EQ(harness.lastToast(), core::localized("watch_number_null"));
    harness.advance(1);
    EXPECT_EQ(countOf("AddContact"), before) << "an empty phone is refused";
    savePicture("adding-a-contact");

    // The adding screen accepts a phone number containing a letter and sends it unchanged.
    harness.type(*adding->phoneLabel(), "1391234567x");
    ASSERT_TRUE(waitForAction("AddContact", [&] { harness.tap(core::localized("save")); }));
    EXPECT_EQ(lastParameters("AddContact"),
              (std::vector<std::pair<std::string, std::string>>{{"loginId", "1001"},
                                                                {"deviceId", "2001"},
                                                                {"type", "1"},
                                                                {"name", "Aunt May"},
                                                                {"photo", "7"},
                                                                {"phoneNum", "1391234567x"},
                                                                {"phoneShort", "6677"}}));
    // After the reply the screen goes back to the book. The book then holds three contacts plus
    // the watch row, and the new row's name label shows only "Aunt ", its first five characters.
    ASSERT_TRUE(waitFor([&] { return navigation->topViewController() == book; }));
    harness.settle();
    EXPECT_EQ(stored().size(), 3u);
    EXPECT_EQ(book->tableView()->numberOfRowsInSection(0), 4);
    EXPECT_EQ(cell(*book, 3)->nameLabel()->text(), "Aunt ") << "the first five characters";
    const auto toasts = harness.toasts();
    // Looks through all toasts, because contact_added need not be the last one shown.
    EXPECT_NE(std::find(toasts.begin(), toasts.end(), core::localized("contact_added")), toasts.end());
}

// The adding screen sends both numbers as typed, without the dialogs' rules: an empty short number
// goes as the empty text (the dialog sends "-1" for it), a short number with a letter goes as it is.
TEST_F(PhoneBookTest, TheAddingScreenSendsTheShortNumberAsTyped) {
    const struct {
        const char* phone;
        const char* shortNumber;
    } cases[] = {{"13911112222", ""}, {"13911112223", "66a"}};
    auto book = openBook();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shortNumber);
        auto adding = openAddingScreen();
        ASSERT_TRUE(adding);
        harness.type(*adding->phoneLabel(), c.phone);
        // For an empty short number the field is never typed into, so it is sent as empty text.
        if (*c.shortNumber)
            harness.type(*adding->phoneshortLabel(), c.shortNumber);
        ASSERT_TRUE(waitForAction("AddContact", [&] { harness.tap(core::localized("save")); }));
        EXPECT_EQ(sent("AddContact", "phoneNum"), c.phone);
        EXPECT_EQ(sent("AddContact", "phoneShort"), c.shortNumber);
        ASSERT_TRUE(waitFor([&] { return navigation->topViewController() == book; }));
        harness.settle();
    }
}

TEST_F(PhoneBookTest, AddingStopsAtFiftyRowsThePendingRowIncluded) {
    // 46 added rows plus the 2 seeded contacts plus one pending row make the 49 rows of conArray.
    for (int i = 0; i < 46; ++i)
        DataManager::shareInstance().addContactTable(
            {std::string(kLily), std::to_string(4000 + i), std::string("C"), std::string("1"),
             std::string("1"), std::string(""), std::string("1"), std::string(""), std::string("")});
    addPendingRow();
    auto book = openBook();
    ASSERT_EQ(book->conArray().size(), 49u);
    // At 49 rows the add button still opens the relation screen.
    harness.tap(core::localized("add"));
    ASSERT_TRUE(top<EditHeadAndNameViewController>());
    navigation->popViewController(false);
    // A second pending row brings the count to 50. viewWillAppear reloads the rows, and add then
    // shows addressbook_limit and stays on the book.
    addPendingRow();
    book->viewWillAppear(false);
    harness.tap(core::localized("add"));
    EXPECT_EQ(harness.lastToast(), core::localized("addressbook_limit"));
    EXPECT_EQ(top<BookViewController>(), book);
}

// The book refreshes on a refreshBook about its own watch alone: one about another watch, or one
// that names none, asks nothing.
// (The home screen beneath fetches the phone book of the watch an approval names, whichever it is:
// only the requests naming Lily's watch are the book's.)
TEST_F(PhoneBookTest, ARefreshAboutAnotherWatchAsksNothing) {
    auto book = openBook();
    harness.advance(1);
    // Counts only the GetDeviceContact requests whose parameters include deviceId 2001. Fetches
    // made for other watches by screens underneath are left out.
    const auto lilysBookAsked = [&] {
        std::size_t count = 0;
        for (const auto& request : service.requests())
            count += request.action == "GetDeviceContact" &&
                     std::find(request.parameters.begin(), request.parameters.end(),
                               std::pair<std::string, std::string>{"deviceId", "2001"}) !=
                         request.parameters.end();
        return count;
    };
    const std::size_t before = lilysBookAsked();
    refreshBookFor("2002");
    // A refreshBook that names no watch.
    core::NotificationCenter::shared().post("refreshBook");
    harness.runPending();
    harness.advance(1);
    // Waits for every reply, so a late request would already be in the count.
    ASSERT_TRUE(waitForEveryReply());
    EXPECT_EQ(lilysBookAsked(), before);
    ASSERT_TRUE(waitForAction("GetDeviceContact", [&] { refreshBookFor("2001"); }));
    EXPECT_EQ(sent("GetDeviceContact", "deviceId"), "2001");
}

TEST_F(PhoneBookTest, RefreshReplacesTheRowsAndDropsThePendingRowOnlyOnAList) {
    addPendingRow();
    // Deleting 3002 locally leaves 3001 and the pending row, which are the two rows of conArray.
    DataManager::shareInstance().deleContactItem(std::string("3002"), std::string(kLily));
    auto book = openBook();
    ASSERT_EQ(book->conArray().size(), 2u);

    // A ContactArr that is not a list, and a reply with no ContactArr at all, both leave the rows
    // unchanged.
    service.setResultText("GetDeviceContact", R"({"Code": 1, "Message": "", "ContactArr": "none"})");
    ASSERT_TRUE(waitForAction("GetDeviceContact", [&] { harness.pullDown(*book->tableView()); }));
    ASSERT_TRUE(waitFor([&] { return !book->refreshHeader()->isRefreshing(); }));
    EXPECT_EQ(book->conArray().size(), 2u) << "no list, no change";
    service.setResultText("GetDeviceContact", R"({"Code": 1, "Message": ""})");
    ASSERT_TRUE(waitForAction("GetDeviceContact", [&] { harness.pullDown(*book->tableView()); }));
    ASSERT_TRUE(waitFor([&] { return !book->refreshHeader()->isRefreshing(); }));
    EXPECT_EQ(book->conArray().size(), 2u);

    // nullopt restores the service's own answer, delayed by 2 seconds so the header can be seen
    // refreshing.
    service.setResultText("GetDeviceContact", std::nullopt);
    simulator::FaultMode slow;
    slow.delay = core::seconds(2);
    service.setFaults("GetDeviceContact", slow);
    const std::size_t toastsBefore = harness.toasts().size();
    ASSERT_TRUE(waitForAction("GetDeviceContact", [&] { harness.pullDown(*book->tableView()); }));
    EXPECT_TRUE(book->refreshHeader()->isRefreshing()) << "until the reply";
    harness.advance(3);
    ASSERT_TRUE(waitFor([&] { return !book->refreshHeader()->isRefreshing(); }));
    ASSERT_EQ(book->conArray().size(), 2u);
    // The service's list replaces the rows: 3001 and 3002, with the pending row gone.
    EXPECT_EQ(book->conArray()[1].DeviceContactId, "3002") << "the service's rows, the pending one gone";
    EXPECT_EQ(harness.toasts().size(), toastsBefore) << "a refresh shows no message";

    service.clearFaults();
    service.setResultText("GetDeviceContact", R"({"Code": 1, "Message": "", "ContactArr": []})");
    ASSERT_TRUE(waitForAction("GetDeviceContact", [&] { harness.pullDown(*book->tableView()); }));
    // Only a real empty list clears the book. That leaves one table row, the watch row.
    ASSERT_TRUE(waitFor([&] { return book->conArray().empty(); })) << "only an empty list empties the book";
    EXPECT_EQ(book->tableView()->numberOfRowsInSection(0), 1);
}

// A pull whose request fails, or whose reply is empty, ends as a reply would: the next pull asks again.
TEST_F(PhoneBookTest, APullThatGetsNoReplyEndsAndTheNextPullAsksAgain) {
    auto book = openBook();
    // A closed connection and an empty result end the refresh at once. A stalled request is ended
    // only by advancing 21 seconds, after which the refresh must have stopped.
    const struct {
        const char* name;
        simulator::FaultMode fault;
        double wait;
    } cases[] = {
        {"the connection closed", {.closeWithoutReply = true}, 0},
        {"no answer within the time-out", {.stall = true}, 21},
        {"an empty result", {.emptyResult = true}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service.setFaults("GetDeviceContact", c.fault);
        ASSERT_TRUE(waitForAction("GetDeviceContact", [&] { harness.pullDown(*book->tableView()); }));
        if (c.wait > 0) {
            EXPECT_TRUE(book->refreshHeader()->isRefreshing()) << "until the time-out";
            harness.advance(c.wait);
        }
        EXPECT_TRUE(waitFor([&] { return !book->refreshHeader()->isRefreshing(); }));
        service.clearFaults();
        ASSERT_TRUE(waitForAction("GetDeviceContact", [&] { harness.pullDown(*book->tableView()); }))
            << "the next pull asks";
        ASSERT_TRUE(waitFor([&] { return !book->refreshHeader()->isRefreshing(); }));
    }
    // None of the failed pulls changed the two rows.
    EXPECT_EQ(book->conArray().size(), 2u);
}

TEST_F(PhoneBookTest, ThePendingRowAsksToApproveTheAssociation) {
    addPendingRow();
    auto book = openBook();
    // Row 3 is the pending row. Tapping it shows the approval alert instead of a menu, and OK
    // opens the relation screen with editWatch 100.
    tapRow(*book, 3);
    EXPECT_EQ(harness.actionSheet(), nullptr) << "no menu on the pending row";
    EXPECT_EQ(harness.requireAlert().message(), core::localized("agree_add_user"));
    harness.answerAlert(core::localized("OK"));
    EXPECT_TRUE(top<EditHeadAndNameViewController>());
    EXPECT_EQ(defaults().integer("editWatch"), 100);
}

TEST_F(PhoneBookTest, GivesTheOwnRowAPicture) {
    auto book = openBookWithTheOwnRowAsAUser();
    tapRow(*book, 1);
    // Tag 3 marks the administrator's own row, whose choice 1 is edit_photo and leads to a second
    // sheet for the picture's source.
    ASSERT_EQ(harness.actionSheet()->tag(), 3) << "the administrator's own row";
    EXPECT_EQ(harness.actionSheet()->choiceTitleAtIndex(1), core::localized("edit_photo"));
    harness.chooseInActionSheet(1);
    ASSERT_EQ(harness.actionSheet()->title(), core::localized("select_photo"));
    // Points the photo library at a folder that does not exist, so choosing the album presents
    // nothing.
    usePhotoLibrary(core::Paths::tmp() / "no-such-folder");
    harness.chooseInActionSheet(1); // the album is not available: nothing opens
    EXPECT_EQ(harness.actionSheet(), nullptr);
    EXPECT_EQ(book->presentedViewController(), nullptr);

    // The cropper hands back its square.
    ASSERT_TRUE(waitForAction("EditHeadImg", [&] {
        // Calls the cropper's callback directly with a 120x80 image. The row shows the
        // 50-pixel-wide result at once, before the service replies.
        book->cropperDidFinishCroppingImage(
            gfx::Image::filled({120, 80}, 1.0, gfx::Color::fromRGB255(30, 120, 220)));
        EXPECT_TRUE(waitFor([&] { return cell(*book, 1)->headImage()->image()->pixelWidth() == 50; }))
            << "shown before the service answers";
    }));
    EXPECT_TRUE(sent("EditHeadImg", "headImg").starts_with("89504e47"));
    // The headImg parameter is the same hex text the controller keeps in imgHex.
    EXPECT_EQ(sent("EditHeadImg", "headImg"), book->imgHex());
    EXPECT_EQ(sent("EditHeadImg", "deviceContactId"), "3001");
    ASSERT_TRUE(waitFor([&] { return !storedContact("3001")->HeadImg.value_or("").empty(); }));
    const std::string path = *storedContact("3001")->HeadImg;
    EXPECT_TRUE(path.starts_with("/Head/"));
    EXPECT_EQ(serviceBook()[0]["HeadImg"], path);
    EXPECT_TRUE(waitFor([&] {
        const auto head = cell(*book, 1)->headImage()->image();
        // An alpha of 0 in the top-left pixel means a transparent corner, i.e. the rounded picture
        // fetched from the stored path.
        return head && head->pixelWidth() == 50 && (head->pixelARGB(0, 0) >> 24) == 0;
    })) << "the rounded picture from the file server";
}

// The picture waiting for its upload stays with its contact when a refresh moves the rows, and a
// refused upload leaves the contact's own picture.
TEST_F(PhoneBookTest, APictureWaitingForItsUploadFollowsItsContactAndARefusalDropsIt) {
    auto book = openBookWithTheOwnRowAsAUser();
    const auto headOf = [&](int row) {
        // Returns a bundled picture's name, the pixel width for an unnamed (loaded or uploaded)
        // image, or "none".
        const auto head = cell(*book, row)->headImage()->image();
        return head ? (head->name().empty() ? std::to_string(head->pixelWidth()) : head->name()) : "none";
    };

    simulator::FaultMode slow;
    slow.delay = core::seconds(2);
    // The upload is delayed by 2 seconds and refused with Code 3, so a refresh can land while it
    // is still waiting.
    service.setFaults("EditHeadImg", slow);
    service.setResultText("EditHeadImg", R"({"Code": 3, "Message": "The picture was refused"})");
    tapRow(*book, 1);
    // Tapping the row records it as the selected contact even though the menu is cancelled. The
    // cropped picture therefore goes to contact 3001.
    harness.cancelActionSheet();
    ASSERT_TRUE(waitForAction("EditHeadImg", [&] {
        book->cropperDidFinishCroppingImage(gfx::Image::filled({120, 80}, 1.0, gfx::Color::white()));
    }));
    EXPECT_EQ(headOf(1), "50");

    // The service now lists the other entry first.
    service.withStore([](simulator::SimulatorStore& store) {
        json watch = *store.device("2001");
        // Swaps the service's two contacts, so after the refresh Mum (3002) is row 1 and 3001 is
        // row 2.
        watch["ContactArr"] = json::array({watch["ContactArr"][1], watch["ContactArr"][0]});
        store.saveDevice(watch);
    });
    ASSERT_TRUE(waitForAction("GetDeviceContact", [&] { refreshBookFor("2001"); }));
    ASSERT_TRUE(waitFor([&] { return book->conArray().at(0).DeviceContactId == "3002"; }));
    EXPECT_EQ(headOf(1), "head_2") << "Mum's row keeps her own picture";
    EXPECT_EQ(headOf(2), "50") << "the picture moved with its contact";

    harness.advance(3);
    ASSERT_TRUE(waitFor([&] { return harness.lastToast() == "The picture was refused"; }));
    // After the refusal, row 2 shows its own head_1 again, and the stored HeadImg is empty.
    EXPECT_EQ(headOf(2), "head_1") << "refused: the contact's own picture again";
    EXPECT_EQ(headOf(1), "head_2");
    EXPECT_EQ(storedContact("3001")->HeadImg, "");
}

// Once the upload's reply has come, the own row shows what the store holds: the picture at the path
// an accepted upload named, else the row's own picture, whatever the reply's Code.
TEST_F(PhoneBookTest, AfterTheUploadsReplyTheRowShowsWhatIsStored) {
    // Only an accepted reply that carries a non-empty HeadImg path stores a path. A reply without
    // a path, an empty path or a refusal each leave the stored HeadImg empty and the row on its
    // head_1 picture.
    const struct {
        const char* name;
        std::optional<std::string> resultText; // none: the service's own answer
        const char* message;
        bool stored;
    } cases[] = {
        {"accepted with its path", std::nullopt, "Picture saved", true},
        {"accepted without a path", R"({"Code": 1, "Message": "Saved, no path"})", "Saved, no path", false},
        {"accepted with an empty path", R"({"Code": 1, "Message": "Saved, empty path", "HeadImg": ""})",
         "Saved, empty path", false},
        {"refused", R"({"Code": 3, "Message": "The picture was refused"})", "The picture was refused", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto book = openBookWithTheOwnRowAsAUser();
        DataManager::shareInstance().updataCONTACTSQLAndTypeAndValueAndDeviceConID("contact_tal", "HeadImg",
                                                                                   "", std::string("3001"));
        book->viewWillAppear(false);
        service.setResultText("EditHeadImg", c.resultText);
        tapRow(*book, 1);
        harness.cancelActionSheet();
        ASSERT_TRUE(waitForAction("EditHeadImg", [&] {
            book->cropperDidFinishCroppingImage(gfx::Image::filled({120, 80}, 1.0, gfx::Color::white()));
        }));
        ASSERT_TRUE(waitFor([&] { return harness.lastToast() == c.message; }));
        const std::string path = storedContact("3001")->HeadImg.value_or("");
        EXPECT_EQ(!path.empty(), c.stored);
        if (c.stored) {
            EXPECT_TRUE(waitFor([&] {
                const auto head = cell(*book, 1)->headImage()->image();
                return head && head->name().empty() && (head->pixelARGB(0, 0) >> 24) == 0;
            })) << "the rounded picture from the file server";
        } else {
            const auto head = cell(*book, 1)->headImage()->image();
            ASSERT_TRUE(head);
            EXPECT_EQ(head->name(), "head_1") << "the row's own picture";
        }
        // Restores the service's own answer and pops back to the second controller; the next case
        // reopens the book.
        service.setResultText("EditHeadImg", std::nullopt);
        navigation->popToViewController(navigation->viewControllers().at(1).get(), false);
        harness.settle();
    }
}

TEST_F(PhoneBookTest, TheOwnRowsPictureIsPickedFromTheAlbumAndCropped) {
    // A 400x300 JPEG in the photo library. Choices 1 and 1 pick edit_photo and then the album.
    photoLibraryWith("garden.jpg", simulator::jpegPicture(400, 300, 7));
    auto book = openBookWithTheOwnRowAsAUser();
    tapRow(*book, 1);
    harness.chooseInActionSheet(1);
    harness.chooseInActionSheet(1);
    harness.settle();
    ASSERT_NE(std::dynamic_pointer_cast<media::ImagePickerController>(book->presentedViewController()), nullptr);
    savePicture("book-picker");

    // Taps the picker's view tagged 1. The cropper then replaces the picker.
    harness.tap(*harness.findTag(1));
    harness.settle();
    ASSERT_NE(std::dynamic_pointer_cast<ui::kit::ImageCropperViewController>(book->presentedViewController()),
              nullptr)
        << "the cropper follows the picker";
    savePicture("book-cropper");
    ASSERT_TRUE(waitForAction("EditHeadImg", [&] { harness.tap(core::localized("OK")); }));
    harness.settle();
    EXPECT_EQ(book->presentedViewController(), nullptr);
    // Decodes the hex as PNG: the uploaded picture is 50 pixels wide, and OK has closed the
    // cropper.
    EXPECT_EQ(gfx::Image::fromPNGData(core::bytesFromHex(book->imgHex()).value_or(""))->pixelWidth(), 50);
}

TEST_F(PhoneBookTest, ARefusedAdditionKeepsTheNumbersAndAnEndedSignInLeavesWithoutItsToast) {
    auto book = openBook();
    auto adding = openAddingScreen();
    ASSERT_TRUE(adding);
    // Code 4: the adding screen shows the service's Message, stays open and keeps the typed
    // number.
    service.setResultText("AddContact", R"({"Code": 4, "Message": "The phone book is full"})");
    harness.type(*adding->phoneLabel(), "13911112222");
    ASSERT_TRUE(waitForAction("AddContact", [&] { harness.tap(core::localized("save")); }));
    ASSERT_TRUE(waitFor([&] { return harness.lastToast() == "The phone book is full"; }));
    EXPECT_EQ(adding->phoneLabel()->text(), "13911112222");
    EXPECT_EQ(top<AddNameViewController>(), adding);
    navigation->popToViewController(book.get(), false);
    harness.settle();

    // Code 0 on a deletion shows the service's Message rather than abnormal_login, leaves for the
    // single root controller, and keeps both stored contacts.
    service.setResultText("DeleteContact", R"({"Code": 0, "Message": "signed out"})");
    tapRow(*book, 2);
    harness.chooseInActionSheet(2);
    ASSERT_TRUE(waitForAction("DeleteContact", [&] { harness.answerAlert(core::localized("OK")); }));
    ASSERT_TRUE(waitFor([&] { return harness.lastToast() == "signed out"; }));
    harness.settle();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    const auto toasts = harness.toasts();
    EXPECT_EQ(std::count(toasts.begin(), toasts.end(), core::localized("abnormal_login")), 0);
    EXPECT_EQ(stored().size(), 2u);
}

// A refused edit or deletion shows the service's Message and leaves the stored entry as it was.
TEST_F(PhoneBookTest, RefusedEditsAndDeletionsLeaveTheStoreAsItWas) {
    auto book = openBook();
    // Snapshot of the stored rows, compared field by field after each refusal.
    const std::vector<ContactModel> before = stored();
    const struct {
        const char* name;
        const char* action;
        std::function<void()> step;
    } cases[] = {
        {"the short number", "EditRelation",
         [&] {
             tapRow(*book, 2);
             harness.chooseInActionSheet(1); // the administrator's menu of a user: relation, short, delete
             answerNumberDialog("55");
         }},
        {"the phone number", "EditRelation",
         [&] {
             tapRow(*book, 1);
             harness.chooseInActionSheet(1);
             answerNumberDialog("13911112222");
         }},
        {"the relation", "EditRelation",
         [&] {
             tapRow(*book, 2);
             harness.chooseInActionSheet(0);
             auto relation = top<EditHeadAndNameViewController>();
             ASSERT_TRUE(relation);
             harness.tap(*relation->relationButton(3));
             harness.tap("下一步");
         }},
        {"the deletion", "DeleteContact",
         [&] {
             tapRow(*book, 2);
             harness.chooseInActionSheet(2);
             harness.answerAlert(core::localized("OK"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service.setResultText(c.action, R"({"Code": 3, "Message": "Not allowed for this watch"})");
        const std::size_t toasts = harness.toasts().size();
        ASSERT_TRUE(waitForAction(c.action, c.step));
        // Waits for a new toast and not just for the last one, since earlier cases showed the same
        // text.
        ASSERT_TRUE(waitFor([&] { return harness.toasts().size() > toasts; }));
        EXPECT_EQ(harness.lastToast(), "Not allowed for this watch");
        harness.settle();
        const std::vector<ContactModel> after = stored();
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].PhoneNumber, before[i].PhoneNumber) << i;
            EXPECT_EQ(after[i].PhoneShort, before[i].PhoneShort) << i;
            EXPECT_EQ(after[i].Relationship, before[i].Relationship) << i;
            EXPECT_EQ(after[i].Photo, before[i].Photo) << i;
        }
        // Pops back to the book. This also leaves the relation screen after the relation case.
        navigation->popToViewController(book.get(), false);
        harness.settle();
        EXPECT_EQ(book->conArray().size(), before.size());
    }
}

// An ended sign-in on the adding screen leaves with the service's Message alone.
TEST_F(PhoneBookTest, CodeZeroOnTheAddingScreenLeavesWithTheServicesMessageOnly) {
    auto book = openBook();
    auto adding = openAddingScreen();
    ASSERT_TRUE(adding);
    service.setResultText("AddContact", R"({"Code": 0, "Message": "Signed in on another phone"})");
    harness.type(*adding->phoneLabel(), "13911112222");
    const std::size_t toasts = harness.toasts().size();
    const std::size_t fetches = countOf("GetDeviceContact");
    ASSERT_TRUE(waitForAction("AddContact", [&] { harness.tap(core::localized("save")); }));
    ASSERT_TRUE(waitFor([&] { return harness.toasts().size() > toasts; }));
    harness.settle();
    // Exactly one new toast: the Message, with no abnormal_login added.
    EXPECT_EQ(harness.toasts().size(), toasts + 1);
    EXPECT_EQ(harness.lastToast(), "Signed in on another phone");
    EXPECT_EQ(navigation->viewControllers().size(), 1u) << "back to the sign-in screen";
    // No GetDeviceContact follows the Code 0 reply.
    EXPECT_EQ(countOf("GetDeviceContact"), fetches) << "nothing fetched after a refusal";
    EXPECT_EQ(stored().size(), 2u);
}

TEST_F(PhoneBookTest, TheWatchRowNamesTheChildAndTheFeatureStringDecidesPictures) {
    const struct {
        const char* babyName;
        const char* modelId;
        std::string shown;
        bool pictures;
    } cases[] = {
        {"Sophi", "1111011101", core::localized("watch_the_host") + ":Sophi", true},
        {"Sophia", "10000010", "Sophi", true},
        {"", "", core::localized("baby"), false}, // the default "10000000"
        {"Lily", "111111", core::localized("watch_the_host") + ":Lily", false},
    };
    auto book = openBook();
    for (const auto& c : cases) {
        DataManager& manager = DataManager::shareInstance();
        manager.updataSQLAndTypeAndValueAndBindle("favourite_info", "BabyName", std::string(c.babyName),
                                                  std::string(kLily));
        manager.updataSQLAndTypeAndValueAndBindle("favourite_info", "DeviceModelID", std::string(c.modelId),
                                                  std::string(kLily));
        book->viewWillAppear(false);
        harness.runPending();
        EXPECT_NE(harness.findText(c.shown), nullptr) << c.babyName;
        EXPECT_EQ(book->isShowPersonHead(), c.pictures) << c.modelId;
    }
}

TEST_F(PhoneBookTest, WithoutACurrentWatchNothingIsAskedAndNothingOpens) {
    // An empty binnumber leaves no current watch: only the watch row, no fetch on pull-down, and
    // no screen behind the add button.
    defaults().set("binnumber", "");
    auto book = openBook();
    ASSERT_TRUE(book);
    EXPECT_EQ(book->tableView()->numberOfRowsInSection(0), 1) << "the watch row alone";
    EXPECT_NE(harness.findText(core::localized("baby")), nullptr);
    const std::size_t before = countOf("GetDeviceContact");
    harness.pullDown(*book->tableView());
    EXPECT_FALSE(book->refreshHeader()->isRefreshing()) << "nothing to wait for";
    harness.tap(core::localized("add"));
    harness.advance(1);
    EXPECT_EQ(top<BookViewController>(), book);
    EXPECT_EQ(countOf("GetDeviceContact"), before);
}

TEST_F(PhoneBookTest, EditingARelationHandsTheTappedRowToTheRelationScreen) {
    auto book = openBook();
    tapRow(*book, 2);
    // Tapping row 2 stores selectIndex 1 (the row minus the watch row) and DeviceContactId 3002
    // before any menu choice.
    EXPECT_EQ(defaults().integer("selectIndex"), 1);
    EXPECT_EQ(defaults().string("DeviceContactId"), "3002");
    harness.chooseInActionSheet(0);
    auto relation = top<EditHeadAndNameViewController>();
    ASSERT_TRUE(relation);
    EXPECT_EQ(defaults().integer("editWatch"), 3);
    harness.tap(*relation->relationButton(1));
    // Relation button 1 followed by the next button sends EditRelation for 3002. The row's name
    // then reads the localized mother.
    ASSERT_TRUE(waitForAction("EditRelation", [&] { harness.tap("下一步"); }));
    EXPECT_EQ(sent("EditRelation", "deviceContactId"), "3002");
    ASSERT_TRUE(waitFor([&] { return navigation->topViewController() == book; }));
    harness.settle();
    EXPECT_EQ(cell(*book, 2)->nameLabel()->text(), core::localized("mother"));
}

} // namespace

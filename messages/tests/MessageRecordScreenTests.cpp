/*
 * Tests the message record screen against the simulated service. The screen asks GetMessage for
 * the signed-in user and current watch, stores the replies, lists them newest first with a title
 * and an icon per message type, and acts on a selected row. open() pushes a fresh screen and waits
 * for a GetMessage newer than any before it, a stopped refresh header and every reply handled, so
 * each test starts from a settled list. refreshUntilRows() posts refreshMessage from another
 * thread, as the home poll does. The cases cover binding requests through the relation screen,
 * alarm rows opening the map, deletion by time, failed or odd replies and an ended sign-in.
 */
#include "account/EditHeadAndNameViewController.h"
#include "location/LocationViewController.h"
#include "messages/MessageRecordTableViewCell.h"
#include "messages/MessageRecordViewController.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "platform/ui/kit/RefreshHeader.h"
#include "shell/tests/ScreenTest.h"
#include "store/DataManager.h"

#include <thread>

namespace {

// The watch's device id, which GetMessage must send as deviceId; kBindNumber is the bind number
// stored for user 1001.
constexpr const char* kWatch = "2001";
constexpr const char* kBindNumber = "860000000000001";

class MessageRecordScreenTest : public ScreenTest {
protected:
    // Every test starts with user 1001 signed in and this watch stored, so GetMessage has a login
    // id and a device id to send.
    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_TRUE(storeWatchesAsSignedIn("1001", kBindNumber));
    }
    void TearDown() override {
        // Alerts are dismissed and the screen is released before the base tear-down, so neither
        // outlives the test into the next one.
        ui::AlertView::dismissAll();
        record.reset();
        ScreenTest::TearDown();
    }

    void open() {
        // Counting first lets the wait tell this screen's own GetMessage from earlier ones; the
        // header must also have stopped, so the first load is complete.
        const std::size_t before = countOf("GetMessage");
        record = made<MessageRecordViewController>();
        record->setTitle(core::localized("msg_record"));
        navigation = harness.showInNavigation(record);
        harness.settle();
        ASSERT_TRUE(waitFor(
            [&] { return countOf("GetMessage") > before && !record->refreshHeader()->isRefreshing(); }));
        ASSERT_TRUE(waitForEveryReply());
    }
    // Posts refreshMessage as the home poll does, from its own thread, and waits for that many rows.
    bool refreshUntilRows(std::size_t rows) {
        // Posting from a separate thread and joining it checks that the screen handles a
        // notification that does not arrive on the main thread; the wait then asks for at least,
        // not exactly, that many rows.
        std::thread poll([] { core::NotificationCenter::shared().post("refreshMessage"); });
        poll.join();
        return waitFor([&] { return record->messageArray().size() >= rows; });
    }
    std::shared_ptr<MessageRecordTableViewCell> cell(int row) {
        // Pending work runs first so the table has reloaded before the cell is asked for; the cast
        // gives null for any other kind of cell.
        harness.runPending();
        return std::dynamic_pointer_cast<MessageRecordTableViewCell>(
            record->tableView()->cellForRowAtIndexPath({0, row}));
    }

    std::shared_ptr<MessageRecordViewController> record;
};

TEST_F(MessageRecordScreenTest, EntriesArriveOnRefreshNewestFirstWithTheirTitlesAndIcons) {
    open();
    const auto asked = lastRequest("GetMessage");
    ASSERT_TRUE(asked);
    // The request carries exactly two parameters, loginId then deviceId, in that order.
    ASSERT_EQ(asked->parameters.size(), 2u);
    EXPECT_EQ(asked->parameters[0].first, "loginId");
    EXPECT_EQ(asked->parameters[0].second, "1001");
    EXPECT_EQ(asked->parameters[1].first, "deviceId");
    EXPECT_EQ(asked->parameters[1].second, kWatch);
    EXPECT_EQ(asked->problem, "");
    // The service holds no messages yet, so the first load leaves the list empty.
    EXPECT_TRUE(record->messageArray().empty());

    ASSERT_TRUE(service.recordMessage(kWatch, 5, "", "Lily's watch was updated"));
    ASSERT_TRUE(service.recordMessage(kWatch, 150, "22.54-114.05", "Lily pressed SOS"));
    ASSERT_TRUE(service.recordMessage(kWatch, 206, "",
                                      "Holiday notice: the school is closed from Monday to Wednesday"));
    ASSERT_TRUE(refreshUntilRows(3));

    struct Row {
        const char* message;
        const char* titleKey;
        const char* icon;
    };
    // The expected rows run in reverse order of recording, each with the title key and icon of its
    // message type.
    const Row rows[] = {
        {"Holiday notice: the school is closed from Monday to Wednesday", "new_announcement", "gonggao_icon"},
        {"Lily pressed SOS", "alarm_to_remind", "alert"},
        {"Lily's watch was updated", "watch_updata", "update_watch"}};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const auto shown = cell(row);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->title3Label()->text(), rows[row].message);
        EXPECT_EQ(shown->title2Label()->text(), core::localized(rows[row].titleKey));
        ASSERT_TRUE(shown->coadImage()->image());
        EXPECT_EQ(shown->coadImage()->image()->name(), rows[row].icon);
        // Only the length of the time text is checked against the yyyy/MM/dd HH:mm:ss pattern,
        // since the value depends on when the simulator recorded the entry.
        EXPECT_EQ(shown->timeLabel()->text().size(), std::string("yyyy/MM/dd HH:mm:ss").size());
    }
    for (const auto& stored : record->messageArray()) {
        EXPECT_EQ(stored.DeviceID, kWatch);
        EXPECT_EQ(stored.AddDevice, kWatch);
    }
    savePicture("message-record");

    // Each entry comes once: asking again adds nothing.
    const std::size_t before = countOf("GetMessage");
    // Calling getMessage() directly brings back the same three entries, and none may be appended a
    // second time.
    record->getMessage();
    ASSERT_TRUE(waitFor([&] { return countOf("GetMessage") > before; }));
    ASSERT_TRUE(waitForEveryReply());
    EXPECT_EQ(record->messageArray().size(), 3u);
}

TEST_F(MessageRecordScreenTest, ABindingRequestAsksAndOpensTheRelationScreenOnOK) {
    open();
    ASSERT_TRUE(service.requestAssociation(kWatch, "1002"));
    // The content holds the requester's user id first, then a name and an extra field; selecting
    // the row must store only 1002 as NOUseID.
    ASSERT_TRUE(service.recordMessage(kWatch, 2, "1002,Grandma,extra", "Grandma asks to follow Lily"));
    ASSERT_TRUE(refreshUntilRows(1));
    // editWatch starts at 1, so the test can tell that cancelling leaves it alone and OK changes
    // it.
    defaults().set("editWatch", 1);

    harness.selectRow(*record->tableView(), {0, 0});
    auto& alert = harness.requireAlert();
    EXPECT_EQ(alert.title(), core::localized("prompt"));
    EXPECT_EQ(alert.message(), "Grandma asks to follow Lily");
    EXPECT_EQ(alert.buttonTitleAtIndex(0), core::localized("cancel"));
    EXPECT_EQ(alert.buttonTitleAtIndex(1), core::localized("OK"));
    // The requester and the watch are stored as soon as the alert shows, before any answer is
    // given.
    EXPECT_EQ(defaults().string("NOUseID"), "1002");
    EXPECT_EQ(defaults().string("NODeviceID"), kWatch);
    // Button 0 is cancel: the record stays on top and editWatch keeps its value.
    harness.answerAlert(0);
    harness.settle();
    EXPECT_EQ(navigation->topViewController(), record);
    EXPECT_EQ(defaults().integer("editWatch"), 1);

    harness.selectRow(*record->tableView(), {0, 0});
    // Selecting the row again and answering with button 1 pushes the relation screen and sets
    // editWatch to kApproveBindingMode.
    harness.answerAlert(1);
    harness.settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<EditHeadAndNameViewController>(navigation->topViewController()));
    EXPECT_EQ(defaults().integer("editWatch"), MessageRecordViewController::kApproveBindingMode);

    // The relation screen approves the request the row named.
    ASSERT_TRUE(waitForRequests(1, [&] { harness.tap("下一步"); }));
    ASSERT_TRUE(waitFor([&] { return watchesBoundTo("1002") == std::vector<std::string>{kWatch}; }));
    const auto confirm = lastRequest("LinkDeviceConfirm");
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->value("deviceId"), kWatch);
    EXPECT_EQ(confirm->value("userId"), "1002");
}

TEST_F(MessageRecordScreenTest, AnAlarmOpensTheMapAtItsPositionAndABadPositionOpensNothing) {
    struct Case {
        const char* content;
        const char* latitude; // nullptr: nothing opens
        const char* longitude;
    };
    // Content is latitude, a dash, then longitude, and a leading minus belongs to the latitude, so
    // "-33.86-151.2" splits into -33.86 and 151.2. A single number or a lone dash has no pair and
    // opens nothing.
    const Case cases[] = {{"22.54-114.05", "22.54", "114.05"},
                          {"-33.86-151.2", "-33.86", "151.2"},
                          {"22.54", nullptr, nullptr},
                          {"-", nullptr, nullptr}};
    open();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.content);
        // MapLat and MapLng are reset to a marker value, so a case that opens nothing can prove
        // they were not written.
        defaults().set("MapLat", "unset");
        defaults().set("MapLng", "unset");
        const std::size_t rows = record->messageArray().size();
        ASSERT_TRUE(service.recordMessage(kWatch, 120, test.content, "SOS"));
        ASSERT_TRUE(refreshUntilRows(rows + 1));
        // Row 0 is the newest entry, the one just recorded.
        harness.selectRow(*record->tableView(), {0, 0});
        harness.settle();
        if (!test.latitude) {
            EXPECT_EQ(navigation->topViewController(), record);
            EXPECT_EQ(defaults().string("MapLat"), "unset");
            continue;
        }
        const auto map = std::dynamic_pointer_cast<LocationViewController>(navigation->topViewController());
        ASSERT_TRUE(map);
        EXPECT_EQ(map->title(), core::localized("positioning"));
        EXPECT_EQ(defaults().string("MapLat"), test.latitude);
        EXPECT_EQ(defaults().string("MapLng"), test.longitude);
        // MapTime must equal the CreateTime of the last entry in messageArray.
        EXPECT_EQ(defaults().string("MapTime"), record->messageArray().back().CreateTime);
        navigation->popViewController(false);
        harness.settle();
        ASSERT_EQ(navigation->topViewController(), record);
    }
}

TEST_F(MessageRecordScreenTest, DeletingARowRemovesThisWatchsRowsOfThatTimeOnly) {
    auto& store = DataManager::shareInstance();
    // Three entries of this watch are stored directly, two of them sharing one time, plus one of
    // watch 2002 at that same time.
    const std::string time = "2026/05/01 08:00:00";
    ASSERT_TRUE(store.addMessageDeviceIDAndTypeAndAddDeviceAndContentAndMessageAndCreateTime(
        std::string(kWatch), std::string("5"), std::string(kWatch), std::string(""), std::string("first"),
        time));
    ASSERT_TRUE(store.addMessageDeviceIDAndTypeAndAddDeviceAndContentAndMessageAndCreateTime(
        std::string(kWatch), std::string("6"), std::string(kWatch), std::string(""), std::string("second"),
        time));
    ASSERT_TRUE(store.addMessageDeviceIDAndTypeAndAddDeviceAndContentAndMessageAndCreateTime(
        std::string(kWatch), std::string("7"), std::string(kWatch), std::string(""), std::string("later"),
        std::string("2026/05/01 09:00:00")));
    ASSERT_TRUE(store.addMessageDeviceIDAndTypeAndAddDeviceAndContentAndMessageAndCreateTime(
        std::string("2002"), std::string("5"), std::string("2002"), std::string(""),
        std::string("other watch"), time));
    open();
    ASSERT_TRUE(waitFor([&] { return !record->messageArray().empty(); }));
    // Only the current watch's entries are listed, so three of the four stored ones.
    ASSERT_EQ(record->messageArray().size(), 3u) << "another watch's message is not shown";

    EXPECT_EQ(record->rightBtn()->currentTitle(), core::localized("edit"));
    // The right button toggles editing: its title switches between edit and finish, and isShow
    // follows the table's editing state.
    harness.tap(*record->rightBtn());
    EXPECT_TRUE(record->isShow());
    EXPECT_TRUE(record->tableView()->isEditing());
    EXPECT_EQ(record->rightBtn()->currentTitle(), core::localized("finish"));

    // Row 1 is "second"; "first" shares its time and goes with it.
    harness.swipeToDelete(*record->tableView(), {0, 1});
    // Deletion goes by watch and time, so both entries at that time go and one remains; the other
    // watch's entry with the same time stays in the store.
    ASSERT_EQ(record->messageArray().size(), 1u);
    EXPECT_EQ(record->messageArray()[0].Message, "later");
    EXPECT_EQ(record->tableView()->numberOfRowsInSection(0), 1);
    const auto other = store.isSelectWithDeviceID(std::string("2002"));
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0].Message, "other watch");

    harness.tap(*record->rightBtn());
    EXPECT_FALSE(record->isShow());
    EXPECT_FALSE(record->tableView()->isEditing());
    EXPECT_EQ(record->rightBtn()->currentTitle(), core::localized("edit"));
}

TEST_F(MessageRecordScreenTest, APullDownAsksAgainAndEveryReplyEndsTheHeader) {
    open();
    ASSERT_TRUE(service.recordMessage(kWatch, 3, "", "Agreed"));
    std::size_t before = countOf("GetMessage");
    // A pull-down sends GetMessage again; the one recorded entry arrives and the header stops.
    harness.pullDown(*record->tableView());
    ASSERT_TRUE(waitFor([&] { return countOf("GetMessage") > before; }));
    ASSERT_TRUE(waitFor([&] { return !record->refreshHeader()->isRefreshing(); }));
    EXPECT_EQ(record->messageArray().size(), 1u);

    struct Case {
        const char* result;
        bool endsHeader;
    };
    // A refusal is silent; a missing or odd List stores nothing; no JSON ends the header too, so that
    // the next pull can ask.
    const Case cases[] = {
        {R"({"Code":2,"Message":"device_not_found"})", true}, {R"({"Code":1,"Message":""})", true},
        {R"({"Code":1,"List":{"Type":"5"}})", true},          {R"({"Code":1,"List":"x"})", true},
        {R"({"Code":1,"List":[5,"x",null]})", true},          {"not json", true}};
    // For each reply the header must stop, no entry may be added and no toast may appear;
    // endRefreshing() runs afterwards so the next case starts from a stopped header whatever
    // happened.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.result);
        service.setResultText("GetMessage", std::string(test.result));
        const std::size_t toasts = harness.toasts().size();
        before = countOf("GetMessage");
        harness.pullDown(*record->tableView());
        ASSERT_TRUE(waitFor([&] { return countOf("GetMessage") > before; }));
        if (test.endsHeader) {
            EXPECT_TRUE(waitFor([&] { return !record->refreshHeader()->isRefreshing(); }));
        }
        ASSERT_TRUE(waitForEveryReply());
        EXPECT_EQ(record->refreshHeader()->isRefreshing(), !test.endsHeader);
        EXPECT_EQ(record->messageArray().size(), 1u);
        EXPECT_EQ(harness.toasts().size(), toasts);
        record->refreshHeader()->endRefreshing();
    }
}

// A pull-down whose request fails, or whose reply is no JSON, ends too: the next pull asks again and
// brings what the failed one missed.
TEST_F(MessageRecordScreenTest, APullDownThatGetsNoReplyEndsAndTheNextOneAsksAgain) {
    open();
    const struct {
        const char* name;
        simulator::FaultMode fault;
        double wait;
    } cases[] = {
        {"the connection closed", {.closeWithoutReply = true}, 0},
        {"no answer within the time-out", {.stall = true}, 21},
        {"a body that is no reply (told by the time-out)", {.forgedBody = std::string("not gzip")}, 21},
    };
    // rows counts the entries brought by the pulls that follow each failure; a failed pull must
    // leave the count unchanged.
    std::size_t rows = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service.setFaults("GetMessage", c.fault);
        std::size_t before = countOf("GetMessage");
        harness.pullDown(*record->tableView());
        ASSERT_TRUE(waitFor([&] { return countOf("GetMessage") > before; }));
        // A stall or an unreadable body keeps the header spinning until the clock moves on by the
        // case's wait, while a closed connection ends it without any wait.
        if (c.wait > 0) {
            EXPECT_TRUE(record->refreshHeader()->isRefreshing()) << "until the time-out";
            harness.advance(c.wait);
        }
        EXPECT_TRUE(waitFor([&] { return !record->refreshHeader()->isRefreshing(); }));
        EXPECT_EQ(record->messageArray().size(), rows);

        // With the faults cleared, a new entry is recorded and the next pull must fetch it, which
        // shows the failed pull left the screen able to ask again.
        service.clearFaults();
        ASSERT_TRUE(service.recordMessage(kWatch, 6, "", "Synchronised"));
        before = countOf("GetMessage");
        harness.pullDown(*record->tableView());
        ASSERT_TRUE(waitFor([&] { return countOf("GetMessage") > before; })) << "the next pull asks";
        ASSERT_TRUE(waitFor([&] { return record->messageArray().size() == rows + 1; }));
        EXPECT_FALSE(record->refreshHeader()->isRefreshing());
        ++rows;
    }
}

// A binding request another parent sends enters the record of its administrator, who approves it
// from there: the relation screen confirms the requester the entry names.
TEST_F(MessageRecordScreenTest, ABindingRequestOfAnotherParentIsApprovedFromTheRecord) {
    open();
    // requestAssociation alone records the entry here, so one row appears, with the
    // ask_binding_watch title.
    ASSERT_TRUE(service.requestAssociation(kWatch, "1002"));
    ASSERT_TRUE(refreshUntilRows(1));
    ASSERT_EQ(record->messageArray().size(), 1u);
    EXPECT_EQ(cell(0)->title2Label()->text(), core::localized("ask_binding_watch"));

    harness.selectRow(*record->tableView(), {0, 0});
    EXPECT_EQ(harness.requireAlert().message(), "New parent asks to be associated with Lily");
    harness.answerAlert(1);
    harness.settle();
    ASSERT_TRUE(std::dynamic_pointer_cast<EditHeadAndNameViewController>(navigation->topViewController()));
    ASSERT_TRUE(waitForRequests(1, [&] { harness.tap("下一步"); }));
    ASSERT_TRUE(waitFor([&] { return watchesBoundTo("1002") == std::vector<std::string>{kWatch}; }));
    EXPECT_EQ(lastRequest("LinkDeviceConfirm")->value("userId"), "1002");
}

// Signed in, the root container opens the record on showMessageRecord; the home poll's refreshMessage
// (from its own thread) brings a new entry while it is shown.
TEST_F(MessageRecordScreenTest, TheContainerOpensTheRecordAndThePollsRefreshFillsIt) {
    showSignIn();
    signInAsDemo();
    // Opening the record on showMessageRecord also sets showRight to 1 and showLeft to 0 in the
    // defaults.
    core::NotificationCenter::shared().post("showMessageRecord");
    harness.settle();
    const auto opened =
        std::dynamic_pointer_cast<MessageRecordViewController>(navigation->topViewController());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->title(), core::localized("msg_record"));
    EXPECT_EQ(defaults().string("showRight"), "1");
    EXPECT_EQ(defaults().string("showLeft"), "0");
    // The watch is this one only when binnumber matches kBindNumber; otherwise it is empty and the
    // test stops.
    const std::string watch = defaults().string("binnumber") == kBindNumber ? kWatch : "";
    ASSERT_FALSE(watch.empty());
    ASSERT_TRUE(service.recordMessage(watch, 206, "", "New parent asks to be associated with Lily"));
    // Each check moves the clock on by one, so the home poll runs and its refreshMessage brings
    // the new entry without a pull.
    EXPECT_TRUE(waitFor([&] {
        harness.advance(1);
        return opened->messageArray().size() == 1;
    }));
    navigation->popViewController(false);
    harness.settle();
}

TEST_F(MessageRecordScreenTest, EntriesOfOtherWatchesAreKeptButShownOnlyForTheirWatch) {
    // All three entries are stored with DeviceID set to the current watch, yet only the one sent
    // for 2001 is listed, and a lookup by 2002 still finds one stored entry.
    service.setResultText("GetMessage", std::string(R"({"Code":1,"List":[
        {"Type":"5","DeviceID":"2001","Content":"","Message":"mine","CreateTime":"2026/05/01 08:00:00"},
        {"Type":"5","DeviceID":"2002","Content":"","Message":"second","CreateTime":"2026/05/01 08:00:01"},
        {"Type":"5","DeviceID":"2003","Content":"","Message":"third","CreateTime":"2026/05/01 08:00:02"}]})"));
    open();
    ASSERT_TRUE(waitFor([&] { return record->messageArray().size() == 1; }));
    EXPECT_EQ(record->messageArray()[0].Message, "mine");
    const auto stored = DataManager::shareInstance().getAllMessageTable();
    ASSERT_EQ(stored.size(), 3u);
    for (const auto& row : stored)
        EXPECT_EQ(row.DeviceID, kWatch) << "the watch current when the reply came";
    EXPECT_EQ(DataManager::shareInstance().isSelectWithDeviceID(std::string("2002")).size(), 1u);
}

TEST_F(MessageRecordScreenTest, AK4WatchTakesTheK4Titles) {
    // Setting DeviceType to "2" for the bound watch gives the binding entry the
    // ask_binding_watch_k4 title instead of ask_binding_watch.
    ASSERT_TRUE(DataManager::shareInstance().updataSQLAndTypeAndValueAndBindle("favourite_info", "DeviceType",
                                                                               "2", kBindNumber));
    ASSERT_TRUE(service.recordMessage(kWatch, 2, "1002,Grandma", "Grandma asks to follow Lily"));
    open();
    ASSERT_TRUE(waitFor([&] { return record->messageArray().size() == 1; }));
    EXPECT_EQ(cell(0)->title2Label()->text(), core::localized("ask_binding_watch_k4"));
}

TEST_F(MessageRecordScreenTest, AnEndedSignInShowsItsToast) {
    open();
    // A reply with Code 0 makes the screen show the abnormal_login toast.
    service.setResultText("GetMessage", std::string(R"({"Code":0,"Message":""})"));
    record->getMessage();
    ASSERT_TRUE(waitFor([&] { return harness.lastToast() == core::localized("abnormal_login"); }));
}

} // namespace

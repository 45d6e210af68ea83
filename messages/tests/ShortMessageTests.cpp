/*
 * Screen tests of the short-message list (WatchPhoneViewController) and its editor
 * (EditPhoneViewController) against the simulated service. ShortMessageTest opens the list through
 * the showWatchPhone notification and waits until its first GetDeviceSMS is answered, and row
 * builds stored rows directly in DataManager. The tests then compare what SaveDeviceSMS,
 * GetDeviceSMS and UpdateSmsOrder received, what the store holds and what the cells show. Several
 * tests push and pop a blank controller so the list appears again and is expected to show what was
 * just stored or changed.
 */
#include "messages/EditPhoneViewController.h"
#include "messages/WatchPhoneSendTableViewCell.h"
#include "messages/WatchPhoneTableViewCell.h"
#include "messages/WatchPhoneViewController.h"
#include "messages/tests/MessagesTest.h"
#include "platform/core/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/kit/LoadingOverlay.h"
#include "simulator/actions/ShortMessages.h"
#include "store/DataManager.h"

namespace {

using Parameters = std::vector<std::pair<std::string, std::string>>;

// kWatch is the device id expected in every deviceId parameter and in stored rows; kBindNumber
// selects that watch's favourite_info row in updates and in DataManager::isSelect.
constexpr const char* kWatch = "2001";
constexpr const char* kBindNumber = "860000000000001";

class ShortMessageTest : public MessagesTest {
protected:
    // Waits first for the request to be logged, then for every reply, so the list has handled its
    // first load before the test goes on. The cast result is only EXPECTed, so each caller asserts
    // it is not null.
    std::shared_ptr<WatchPhoneViewController> openList() {
        auto screen = std::dynamic_pointer_cast<WatchPhoneViewController>(openFromRootContainer("showWatchPhone"));
        EXPECT_NE(screen, nullptr);
        // Its first "GetDeviceSMS" has been answered.
        EXPECT_TRUE(waitFor([&] { return countOf("GetDeviceSMS") >= 1; }));
        EXPECT_TRUE(waitForEveryReply());
        return screen;
    }
    std::vector<ShortMessageModel> stored(const char* device = kWatch) {
        return DataManager::shareInstance().isSelectShortMessageWithDeviceID(std::string(device));
    }
    // A null smsId leaves DeviceSMSID unset, as on a query row the app stores itself; Device and
    // deviceID both get the device id.
    static ShortMessageModel row(const char* device, const char* type, const char* smsId, const char* createTime,
                                 const char* text) {
        ShortMessageModel model;
        model.Device = device;
        model.deviceID = device;
        model.Type = type;
        if (smsId)
            model.DeviceSMSID = smsId;
        model.SMS = text;
        model.CreateTime = createTime;
        return model;
    }
};

TEST_F(ShortMessageTest, WithAnOperatorSettingMissingAQueryOpensTheEditorAndSendsNothing) {
    for (const char* column : {"SmsNumber", "SmsBalanceKey", "SmsFlowKey"}) {
        SCOPED_TRACE(column);
        // Each pass signs in afresh and blanks one column, so the other two keep their demo values
        // and only the traced column is missing.
        showSignIn();
        signInAsDemo();
        DataManager::shareInstance().updataSQLAndTypeAndValueAndBindle("favourite_info", column, std::string(""),
                                                                       std::string(kBindNumber));
        core::NotificationCenter::shared().post("showWatchPhone");
        harness.settle();
        auto screen = std::dynamic_pointer_cast<WatchPhoneViewController>(navigation->topViewController());
        ASSERT_NE(screen, nullptr);
        harness.tap(*screen->chahuafei());
        harness.settle();
        EXPECT_EQ(harness.lastToast(), core::localized("set_the_related_information"));
        EXPECT_NE(std::dynamic_pointer_cast<EditPhoneViewController>(navigation->topViewController()), nullptr);
        // Waits for every reply before counting, so a SaveDeviceSMS still on its way would be
        // seen.
        ASSERT_TRUE(waitForEveryReply());
        EXPECT_EQ(countOf("SaveDeviceSMS"), 0u);
        core::NotificationCenter::shared().post("threadExit");
        harness.settle();
    }
}

TEST_F(ShortMessageTest, AFareQueryAddsItsRowAndTheOperatorsAnswerArrivesOnRefresh) {
    const auto screen = openList();
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(harness.findText(core::localized("check_fare")), nullptr);
    // The service answers a second late (on the clock), so the overlay is seen while it waits.
    service.setFaults("SaveDeviceSMS", simulator::FaultMode{.delay = core::seconds(1.0)});
    harness.tap(*screen->chahuafei());
    // The request has been logged but its reply is held by the delay, so the overlay must still be
    // on the screen's view.
    ASSERT_TRUE(waitFor([&] { return countOf("SaveDeviceSMS") == 1; }));
    EXPECT_NE(ui::kit::LoadingOverlay::overlayForView(*screen->view()), nullptr);
    service.clearFaults();
    // The faults are cleared and the clock moved by the delay, releasing the held reply, after
    // which the row appears and the overlay is gone.
    harness.advance(1.0);
    ASSERT_TRUE(waitFor([&] { return screen->shortMessage().size() == 1; }));
    EXPECT_EQ(ui::kit::LoadingOverlay::overlayForView(*screen->view()), nullptr);
    // The phone is the stored operator number and the content "YE" the key of the chahuafei query
    // with the demo settings.
    EXPECT_EQ(lastParameters("SaveDeviceSMS"),
              (Parameters{{"loginId", "1001"}, {"deviceId", kWatch}, {"phone", "10086"}, {"content", "YE"}}));
    // The query row is stored locally with Type "1" and no DeviceSMSID; its Phone is the number
    // the sentence below names, not the operator number that was sent.
    const ShortMessageModel query = stored().at(0);
    EXPECT_EQ(query.Type, "1");
    EXPECT_FALSE(query.DeviceSMSID.has_value());
    EXPECT_EQ(query.Phone, "13700000001");
    EXPECT_EQ(query.SMS, core::localized("the_phone"));
    harness.settle();
    const auto* sent = harness.find<WatchPhoneSendTableViewCell>();
    ASSERT_NE(sent, nullptr);
    // The query text is five localized parts joined: lead-in, number, "the", the kind stored in
    // SMS, and the closing phrase.
    EXPECT_EQ(sent->listLabel()->text(), core::localized("query_the_watch") + "13700000001" + core::localized("the") +
                                             core::localized("the_phone") + core::localized("please_wait_a_moment"));
    // Query rows take the fixed kQueryRowHeight, whatever their text.
    EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath({0, 0}).height(), WatchPhoneViewController::kQueryRowHeight);

    // The operator answers some seconds later; the poll reports it and the list asks for it.
    const std::size_t asked = countOf("GetDeviceSMS");
    // Moves the clock past the simulated operator's answer delay plus 6 seconds, so the answer and
    // a following poll both fall due.
    harness.advance(simulator::kShortMessageAnswerSeconds + 6);
    ASSERT_TRUE(waitFor([&] { return countOf("GetDeviceSMS") > asked && screen->shortMessage().size() == 2; }));
    harness.settle();
    // The answer follows the query as the second row, with Type "2", the watch as Device and the
    // operator number as Phone.
    const ShortMessageModel answer = screen->shortMessage().at(1);
    EXPECT_EQ(answer.Type, "2");
    EXPECT_EQ(answer.Device, kWatch);
    EXPECT_EQ(answer.Phone, "10086");
    const auto* received = harness.find<WatchPhoneTableViewCell>();
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->nameLabel()->text(), "Lily");
    // The received row's height is the measured text height at font size 14 within the screen
    // width minus kTextWidthInset, plus 85; text measuring 40 gives 125.
    const double textWidth = ui::Screen::shared().bounds().width() - WatchPhoneTableViewCell::kTextWidthInset;
    EXPECT_DOUBLE_EQ(screen->tableView()->rectForRowAtIndexPath({0, 1}).height(),
                     WatchPhoneTableViewCell::heightForStringFontSizeAndWidth(answer.SMS.value_or(""), 14, textWidth) + 85);
    savePicture("sms_list");

    // Delivered once: the next poll and refresh store it no second time.
    harness.advance(6);
    ASSERT_TRUE(waitForEveryReply());
    EXPECT_EQ(stored().size(), 2u);
}

TEST_F(ShortMessageTest, QueryRowsSayWhatWasAskedInTheWatchFamilysWords) {
    struct Case {
        const char* deviceType;
        bool fare;
        const char* kind;
        const char* first;
        const char* last;
    };
    // DeviceType "1" uses the plain keys and "2" the _k4 keys; fare picks the chahuafei button
    // over chaliuliang, and kind is the localized key stored as the row's SMS.
    const std::vector<Case> cases{{"1", false, "traffic", "query_the_watch", "please_wait_a_moment"},
                                  {"2", true, "the_phone", "query_the_watch_k4", "please_wait_a_moment_k4"}};
    const auto screen = openList();
    ASSERT_NE(screen, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        DataManager::shareInstance().updataSQLAndTypeAndValueAndBindle("favourite_info", "DeviceType",
                                                                       std::string(c.deviceType), std::string(kBindNumber));
        // Pushing and popping makes the list appear again after DeviceType changed, before the
        // query is sent.
        navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
        navigation->popViewController(false);
        harness.settle();
        const std::size_t rows = screen->shortMessage().size();
        ASSERT_TRUE(waitForAction("SaveDeviceSMS", [&] { harness.tap(c.fare ? *screen->chahuafei() : *screen->chaliuliang()); }));
        ASSERT_TRUE(waitFor([&] { return screen->shortMessage().size() == rows + 1; }));
        const ShortMessageModel& query = screen->shortMessage().back();
        EXPECT_EQ(query.SMS, core::localized(c.kind));
        EXPECT_EQ(screen->queryText(query), core::localized(c.first) + "13700000001" + core::localized("the") +
                                                core::localized(c.kind) + core::localized(c.last));
        // The last parameter is content: "YE" for chahuafei and "LL" for chaliuliang with the demo
        // settings.
        EXPECT_EQ(lastParameters("SaveDeviceSMS").back().second, c.fare ? "YE" : "LL");
    }
}

TEST_F(ShortMessageTest, DeletingARowRemovesOnlyWhatItStandsFor) {
    const auto screen = openList();
    ASSERT_NE(screen, nullptr);
    DataManager& manager = DataManager::shareInstance();
    const char* at = "2026/12/16 08:00:00";
    // The rows set traps: a query and a received message at the same second, the other watch's
    // query at that time, and id "52" on both watches.
    manager.addShortMessageDeviceID(row(kWatch, "1", nullptr, at, "query"));
    manager.addShortMessageDeviceID(row(kWatch, "2", "51", at, "received at the same second"));
    manager.addShortMessageDeviceID(row("2002", "1", nullptr, at, "the other watch's query"));
    manager.addShortMessageDeviceID(row(kWatch, "2", "52", "2026/12/16 08:01:00", "later"));
    manager.addShortMessageDeviceID(row("2002", "2", "52", "2026/12/16 08:01:00", "the same id elsewhere"));
    navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
    navigation->popViewController(false);
    harness.settle();
    ASSERT_TRUE(waitForEveryReply());
    // Only the three kWatch rows are listed; the two rows of device 2002 stay out.
    ASSERT_EQ(screen->shortMessage().size(), 3u);

    // Removing the id-less query must spare the received row with the same CreateTime and the
    // other watch's query with the same time and Type.
    harness.swipeToDelete(*screen->tableView(), {0, 0}); // the query
    std::vector<std::string> texts;
    for (const auto& kept : stored())
        texts.push_back(kept.SMS.value_or(""));
    EXPECT_EQ(texts, (std::vector<std::string>{"received at the same second", "later"}));
    EXPECT_EQ(stored("2002").size(), 2u);
    EXPECT_EQ(screen->shortMessage().size(), 2u);

    // Row 1 is the received message with id "52"; it goes while 2002's row with that id stays in
    // the store.
    harness.swipeToDelete(*screen->tableView(), {0, 1}); // a received message, by its id
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored()[0].SMS, "received at the same second");
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 1);
    // No DeleteDeviceSMS is sent: both deletions touch only the local store and the table.
    EXPECT_EQ(countOf("DeleteDeviceSMS"), 0u);

    // The edit button toggles the table's editing mode.
    harness.tap(*screen->rightBtn());
    EXPECT_TRUE(screen->tableView()->isEditing());
    // While editing, the button's title becomes the localized "finish".
    EXPECT_EQ(screen->rightBtn()->titleForState(ui::ControlStateNormal), core::localized("finish"));
    harness.tap(*screen->rightBtn());
    EXPECT_FALSE(screen->tableView()->isEditing());
}

// A received message shows the watch's picture; without one, while it is on its way and when it
// does not come, "user_head_normal", never an empty circle.
TEST_F(ShortMessageTest, AReceivedMessageShowsTheWatchsPictureOrTheHeadPicture) {
    struct Case {
        const char* photo;
        bool comes;
    };
    const auto screen = openList();
    ASSERT_NE(screen, nullptr);
    DataManager& manager = DataManager::shareInstance();
    manager.addShortMessageDeviceID(row(kWatch, "2", "61", "2026/12/16 08:00:00", "your balance is 20"));
    // The three pictures: no path, a path the service does not serve, and a path it serves.
    for (const Case& c : {Case{"", false}, Case{"/Head/missing.png", false}, Case{"/Head/2001.png", true}}) {
        SCOPED_TRACE(c.photo);
        manager.updataSQLAndTypeAndValueAndBindle("favourite_info", "Photo", std::string(c.photo),
                                                  std::string(kBindNumber));
        navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
        navigation->popViewController(false);
        harness.runPending();
        const auto* received = harness.find<WatchPhoneTableViewCell>();
        ASSERT_NE(received, nullptr);
        const auto shown = [&] { return received->headView()->image(); };
        // Checked straight after runPending, before any download could finish, so a picture must
        // be set from the start.
        ASSERT_NE(shown(), nullptr) << "at once";
        if (c.comes) {
            // A picture that came from the service has an empty name, unlike the named
            // "user_head_normal".
            EXPECT_TRUE(waitFor([&] { return shown() && shown()->name().empty(); }));
        } else {
            ASSERT_TRUE(waitForEveryReply());
            ASSERT_NE(shown(), nullptr);
            EXPECT_EQ(shown()->name(), "user_head_normal");
        }
    }
}

TEST_F(ShortMessageTest, ListRepliesWithoutAUsableListStoreNothingAndStillEndTheWait) {
    const auto screen = openList();
    ASSERT_NE(screen, nullptr);
    // Replies with no list, a list that is an object, a string or holds no objects, and a Code 5
    // with a Message.
    for (const char* text : {R"({"Code":1})", R"({"Code":1,"SMSList":{"SMS":"x"}})", R"({"Code":1,"SMSList":"x"})",
                             R"({"Code":1,"SMSList":[1,"x",null]})", R"({"Code":5,"Message":"m"})"}) {
        SCOPED_TRACE(text);
        service.setResultText("GetDeviceSMS", std::string(text));
        // The overlay is put up by hand, so the test sees that handling each reply removes it even
        // when nothing is stored.
        ui::kit::LoadingOverlay::showInView(screen->view(), "wait");
        const std::size_t toasts = harness.toasts().size();
        ASSERT_TRUE(waitForAction("GetDeviceSMS", [&] { screen->getLoad(); }));
        ASSERT_TRUE(waitFor([&] { return ui::kit::LoadingOverlay::overlayForView(*screen->view()) == nullptr; }));
        EXPECT_TRUE(stored().empty());
        // No toast appears for any of these replies, not even for the Code 5 one that carries a
        // Message.
        EXPECT_EQ(harness.toasts().size(), toasts);
    }
}

TEST_F(ShortMessageTest, TheKeyboardLiftsTheEditorAndItsHidingPutsItBack) {
    const auto screen = openList();
    ASSERT_NE(screen, nullptr);
    harness.tap(*screen->editButton());
    harness.settle();
    auto editor = std::dynamic_pointer_cast<EditPhoneViewController>(navigation->topViewController());
    ASSERT_NE(editor, nullptr);
    const ui::Rect resting = editor->view()->frame();

    // Tapping the huafei field brings up the keyboard; runPending lets its notification move the
    // view.
    harness.tap(*editor->huafei());
    harness.runPending();
    // The view is lifted to y -35, keeping its x, width and height.
    EXPECT_EQ(editor->view()->frame(), ui::Rect(resting.x(), -35, resting.width(), resting.height()));
    expectFieldsBetweenBarAndKeyboard(*editor->view());
    savePicture("sms_editor_raised");
    // Hiding the keyboard must bring the view back to the frame it had before.
    editor->huafei()->resignFirstResponder();
    harness.runPending();
    EXPECT_EQ(editor->view()->frame(), resting);
}

TEST_F(ShortMessageTest, TheEditorSavesAndTheNextQueryUsesIt) {
    const auto screen = openList();
    ASSERT_NE(screen, nullptr);
    harness.tap(*screen->editButton());
    harness.settle();
    auto editor = std::dynamic_pointer_cast<EditPhoneViewController>(navigation->topViewController());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->title(), core::localized("watch_fare"));
    EXPECT_EQ(editor->yunyingshang()->text(), "10086");
    savePicture("sms_editor");

    // A refusal changes nothing and keeps the editor.
    service.setResultText("UpdateSmsOrder", std::string(R"({"Code":2,"Message":"no"})"));
    harness.clear(*editor->yunyingshang());
    harness.type(*editor->yunyingshang(), "10010");
    ASSERT_TRUE(waitForAction("UpdateSmsOrder", [&] { harness.tap(*editor->saveBtn()); }));
    ASSERT_TRUE(waitForEveryReply());
    EXPECT_EQ(navigation->topViewController(), editor);
    // The stored SmsNumber is still "10086" after the Code 2 reply.
    EXPECT_EQ(DataManager::shareInstance().isSelect(std::string(kBindNumber)).at(0).SmsNumber, "10086");

    // With the result text cleared, the service answers the save with its own success reply.
    service.setResultText("UpdateSmsOrder", std::nullopt);
    harness.clear(*editor->huafei());
    harness.type(*editor->huafei(), "CXHF");
    harness.clear(*editor->liuliang());
    harness.type(*editor->liuliang(), "CXLL");
    ASSERT_TRUE(waitForAction("UpdateSmsOrder", [&] { harness.tap(*editor->saveBtn()); }));
    // A successful save leaves the editor and returns to the list.
    ASSERT_TRUE(waitFor([&] { return navigation->topViewController() == screen; }));
    EXPECT_EQ(lastParameters("UpdateSmsOrder"), (Parameters{{"loginId", "1001"},
                                                            {"deviceId", kWatch},
                                                            {"smsNumber", "10010"},
                                                            {"smsBalanceKey", "CXHF"},
                                                            {"smsFlowKey", "CXLL"}}));
    EXPECT_EQ(harness.lastToast(), core::localized("save_suc"));
    // The new number and keys are stored for kBindNumber's watch, so the next query reads them.
    const DeviceModel watch = DataManager::shareInstance().isSelect(std::string(kBindNumber)).at(0);
    EXPECT_EQ(watch.SmsNumber, "10010");
    EXPECT_EQ(watch.SmsFlowKey, "CXLL");
    harness.settle();
    // The flow query now sends the saved number and key.
    ASSERT_TRUE(waitForAction("SaveDeviceSMS", [&] { harness.tap(*screen->chaliuliang()); }));
    EXPECT_EQ(lastParameters("SaveDeviceSMS"),
              (Parameters{{"loginId", "1001"}, {"deviceId", kWatch}, {"phone", "10010"}, {"content", "CXLL"}}));
}

// The parent makes another watch current and types on while the save is on its way: the reply
// stores what was sent, for the watch it was sent for, and the other watch keeps its own.
TEST_F(ShortMessageTest, ALateEditorReplyStoresWhatWasSentForTheWatchItWasSentFor) {
    // kOther is the demo's second bound watch, whose favourite_info row must not change.
    constexpr const char* kOther = "860000000000002";
    const auto screen = openList();
    ASSERT_NE(screen, nullptr);
    DataManager& manager = DataManager::shareInstance();
    ASSERT_EQ(manager.isSelect(std::string(kOther)).size(), 1u);
    const auto otherBefore = manager.isSelect(std::string(kOther)).at(0).SmsNumber;
    harness.tap(*screen->editButton());
    harness.settle();
    auto editor = std::dynamic_pointer_cast<EditPhoneViewController>(navigation->topViewController());
    ASSERT_NE(editor, nullptr);
    harness.clear(*editor->yunyingshang());
    harness.type(*editor->yunyingshang(), "10010");
    // The 3-second delay holds the save's reply until after the current watch changes and the
    // field is retyped.
    service.setFaults("UpdateSmsOrder", simulator::FaultMode{.delay = core::seconds(3.0)});
    ASSERT_TRUE(waitForAction("UpdateSmsOrder", [&] { harness.tap(*editor->saveBtn()); }));

    // Making kOther current and typing "12345" while the reply is held checks that neither leaks
    // into what the reply stores.
    defaults().set("binnumber", kOther);
    harness.clear(*editor->yunyingshang());
    harness.type(*editor->yunyingshang(), "12345");
    // Four seconds pass the 3-second delay and release the reply.
    harness.advance(4);
    ASSERT_TRUE(waitFor([&] { return harness.lastToast() == core::localized("save_suc"); }));
    // The first watch gets "10010", the number that was sent, not "12345", and kOther keeps its
    // number.
    EXPECT_EQ(manager.isSelect(std::string(kBindNumber)).at(0).SmsNumber, "10010");
    EXPECT_EQ(manager.isSelect(std::string(kOther)).at(0).SmsNumber, otherBefore);
}

} // namespace

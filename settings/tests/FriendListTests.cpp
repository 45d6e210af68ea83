/*
 * Screen tests of the watch's friend list. Opening the list asks the service with
 * GetBabyFriendList and fills both the list and the local friend table for the chosen watch. A
 * row's action sheet renames or deletes that friend through UpdateBabyFriendName or
 * DeleteBabyFriend. The tests vary the service's reply to check which replies replace the rows,
 * which toasts show and in what order, and that another watch's rows and the phone book stay
 * untouched. They also check that a code 0 reply ends the sign-in.
 */
#include "platform/core/Localization.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/ui/kit/ActionSheet.h"
#include "platform/ui/kit/Toast.h"
#include "platform/ui/render/TextLayout.h"
#include "settings/FriendListTableViewCell.h"
#include "settings/FriendListViewController.h"
#include "settings/tests/ContactsScreenTest.h"
#include "store/DataManager.h"

namespace {

class FriendListTest : public ContactsScreenTest {
protected:
    // The friend rows the local store holds for a watch, kLily's by default.
    std::vector<Friendlist> stored(const std::string& bindNumber = kLily) {
        return DataManager::shareInstance().isSelectFriendListTable(bindNumber);
    }
    std::shared_ptr<FriendListViewController> openFriends() {
        std::shared_ptr<FriendListViewController> friends;
        // Waits for this opening's GetBabyFriendList request, then until the list holds a row.
        EXPECT_TRUE(waitForAction("GetBabyFriendList",
                                  [&] { friends = open<FriendListViewController>("showFriendList"); }));
        waitFor([&] { return friends && !friends->friendArray().empty(); });
        return friends;
    }
};

TEST_F(FriendListTest, ListsEachFriendshipOnceOverTwoOpenings) {
    // Counted before the opening, to show later that the friend list leaves the phone book table
    // alone.
    const auto contacts = DataManager::shareInstance().isSelectContactTable(std::string(kLily)).size();
    auto friends = openFriends();
    ASSERT_TRUE(friends);
    EXPECT_EQ(friends->title(), core::localized("Watch_FriendList"));
    // The request is made before any row is drawn, so its DeviceFriendId parameter carries (null).
    EXPECT_EQ(sent("GetBabyFriendList", "DeviceFriendId"), "(null)") << "no row drawn yet";
    ASSERT_EQ(friends->friendArray().size(), 2u);
    EXPECT_EQ(friends->friendArray()[0].FriendDevicedId, "2003") << "the reply's FriendDeviceId";
    // Each row shows the localized host text, a colon and the friend's DeviceFriendId.
    EXPECT_NE(harness.findText(core::localized("watch_the_host") + ":5001"), nullptr);
    EXPECT_NE(harness.findText("Max"), nullptr);
    savePicture("friends");
    navigation->popViewController(false);

    auto again = openFriends();
    // A second opening asks again; the store still holds two rows afterwards, so a listed friend
    // replaces its stored row rather than adding one.
    ASSERT_TRUE(waitFor([&] { return countOf("GetBabyFriendList") >= 2; }));
    harness.advance(1);
    EXPECT_EQ(stored().size(), 2u);
    EXPECT_EQ(again->friendArray().size(), 2u);
    EXPECT_EQ(DataManager::shareInstance().isSelectContactTable(std::string(kLily)).size(), contacts)
        << "the phone book is untouched";
}

// A name of 20 characters needs about 123 points: it has the row's whole second line, whatever the
// language of the texts around it.
TEST_F(FriendListTest, ALongNameTakesTheRoomTheRowHas) {
    ui::render::TextLayout::installAsFontMeasurer();
    const std::string name = "Maximilian Alexander";
    ASSERT_EQ(name.size(), 20u);
    // The reply holds a single friend whose Name is the 20-character name.
    service.setResultText("GetBabyFriendList",
                          R"({"Code": 1, "Message": "", "friendList": [{"DeviceFriendId": "5001",
                              "Phone": "13700000003", "FriendDeviceId": "2003", "Relationship": "friend",
                              "Name": ")" +
                              name + R"("}]})");
    for (const char* language : {"en", "zh-Hans", "zh-Hant"}) {
        SCOPED_TRACE(language);
        core::Localization::setLanguage(language);
        auto friends = openFriends();
        ASSERT_TRUE(friends);
        harness.settle();
        const auto row = std::dynamic_pointer_cast<FriendListTableViewCell>(
            friends->tableView()->cellForRowAtIndexPath({0, 0}));
        ASSERT_TRUE(row);
        // The name is shown in the row's phoneLabel, which must be at least as wide as the text
        // needs.
        EXPECT_EQ(row->phoneLabel()->text(), name);
        EXPECT_GE(row->phoneLabel()->frame().width(), row->phoneLabel()->sizeThatFits({0, 0}).width);
        EXPECT_LE(row->nameLabel()->frame().maxX(), row->phoneShortLabel()->frame().x())
            << "no text over another";
        savePicture(std::string("friends-long-name-") + language);
        navigation->popViewController(false);
        harness.settle();
    }
    // Puts the language back so later tests read English texts.
    core::Localization::setLanguage("en");
}

TEST_F(FriendListTest, OnlyAListReplacesTheRowsAndOnlyThisWatchsRowsGo) {
    // Another watch with a friend of the same id.
    DataManager::shareInstance()
        .addFriendListTableAndDeviceFriendIdAndPhoneAndFriendDevicedIdAndRelationshipAndName(
            std::string("860000000000002"), std::string("5001"), std::string("1"), std::string("2005"),
            std::string("friend"), std::string("Zoe"));
    auto friends = openFriends();
    ASSERT_EQ(friends->friendArray().size(), 2u);
    EXPECT_EQ(stored("860000000000002").size(), 1u) << "never another watch's row";

    // A Code 1 reply without friendList only toasts its Message and leaves the rows as they were.
    service.setResultText("GetBabyFriendList", R"({"Code": 1, "Message": "listed"})");
    navigation->popViewController(false);
    friends = open<FriendListViewController>("showFriendList");
    ASSERT_TRUE(waitFor([&] { return harness.lastToast() == "listed"; }));
    EXPECT_EQ(friends->friendArray().size(), 2u) << "no list, no change";

    // An empty friendList still counts as a list: it clears the rows, and the table shows none.
    service.setResultText("GetBabyFriendList", R"({"Code": 1, "Message": "", "friendList": []})");
    navigation->popViewController(false);
    friends = open<FriendListViewController>("showFriendList");
    ASSERT_TRUE(waitFor([&] { return friends->friendArray().empty(); }));
    EXPECT_EQ(friends->tableView()->numberOfRowsInSection(0), 0);

    // The codes that tell of no list say so first, then the service's Message; nothing is stored.
    const struct {
        int code;
        const char* text;
    } refusals[] = {{2, "数据为空"}, {3, "未取到数据"}};
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.code);
        service.setResultText("GetBabyFriendList", R"({"Code": )" + std::to_string(refusal.code) +
                                                       R"(, "Message": "nothing here", "friendList": [{}]})");
        navigation->popViewController(false);
        const std::size_t before = harness.toasts().size();
        friends = open<FriendListViewController>("showFriendList");
        // Waits for both toasts: the code's own localized text first, then the Message.
        ASSERT_TRUE(waitFor([&] { return harness.toasts().size() >= before + 2; }));
        const auto toasts = harness.toasts();
        EXPECT_EQ(toasts[before], core::localized(refusal.text));
        EXPECT_EQ(toasts[before + 1], "nothing here");
        EXPECT_TRUE(friends->friendArray().empty()) << "the empty list stored before stays";
    }
}

TEST_F(FriendListTest, RenameAndDeleteActOnTheTappedFriendAfterARedraw) {
    // Another watch with a friend of the same id, whom the rename leaves as it was.
    DataManager::shareInstance()
        .addFriendListTableAndDeviceFriendIdAndPhoneAndFriendDevicedIdAndRelationshipAndName(
            std::string("860000000000002"), std::string("5001"), std::string("1"), std::string("2005"),
            std::string("friend"), std::string("Zoe"));
    auto friends = openFriends();
    harness.selectRow(*friends->tableView(), {0, 0});
    // The action sheet is titled with the tapped friend's name; choice 0 renames and choice 1
    // deletes.
    ASSERT_EQ(harness.actionSheet()->title(), "Max");
    harness.chooseInActionSheet(0);
    ui::AlertView& dialog = harness.requireAlert();
    // The rename dialog opens on the friend's current name.
    EXPECT_EQ(dialog.textFieldAtIndex(0)->text(), "Max");
    friends->tableView()->reloadData(); // draws Ella last
    harness.runPending();
    // The reload between the tap and the answer checks that the rename still goes to the row
    // tapped, not the row drawn last.
    harness.clear(*dialog.textFieldAtIndex(0));
    harness.type(*dialog.textFieldAtIndex(0), "Maximilian");
    ASSERT_TRUE(waitForAction("UpdateBabyFriendName", [&] { harness.answerAlert(core::localized("OK")); }));
    // Parameters go in this order: the session ids, the friend's DeviceFriendId, then the new
    // name.
    EXPECT_EQ(
        lastParameters("UpdateBabyFriendName"),
        (std::vector<std::pair<std::string, std::string>>{
            {"loginId", "1001"}, {"deviceId", "2001"}, {"DeviceFriendId", "5001"}, {"Name", "Maximilian"}}));
    // Accepted: the row shows the new name at once, and the store keeps it for this watch only.
    ASSERT_TRUE(waitFor([&] { return harness.lastToast() == "Friend renamed"; }));
    // The success toast stays for one second.
    EXPECT_EQ(ui::kit::Toast::shown().back().duration, 1.0);
    EXPECT_EQ(friends->friendArray()[0].Name, "Maximilian");
    EXPECT_NE(harness.findText("Maximilian"), nullptr);
    EXPECT_EQ(harness.findText("Max"), nullptr);
    // The other watch's friend with the same DeviceFriendId keeps its name.
    EXPECT_EQ(stored("860000000000002").front().Name, "Zoe");

    harness.selectRow(*friends->tableView(), {0, 1});
    friends->tableView()->reloadData();
    harness.chooseInActionSheet(1);
    // The delete question names the friend and the phone number, as the key, a colon, the Name,
    // then the phone key and number in brackets.
    EXPECT_EQ(harness.requireAlert().message(), core::localized("whether_delete_members") + ":Ella(" +
                                                    core::localized("phone") + ":13700000004)");
    ASSERT_TRUE(waitForAction("DeleteBabyFriend", [&] { harness.answerAlert(core::localized("OK")); }));
    // Row 1 was tapped, so its DeviceFriendId 5002 is sent even though the table was redrawn.
    EXPECT_EQ(sent("DeleteBabyFriend", "DeviceFriendId"), "5002");
    harness.advance(1);
    EXPECT_EQ(friends->friendArray().size(), 2u) << "the row stays until the next opening";

    const std::size_t renames = countOf("UpdateBabyFriendName");
    harness.selectRow(*friends->tableView(), {0, 0});
    harness.chooseInActionSheet(0);
    // Cancelling the rename dialog sends no request.
    harness.answerAlert(core::localized("cancel"));
    harness.advance(1);
    EXPECT_EQ(countOf("UpdateBabyFriendName"), renames);
}

// The list shows the service's messages as they come: the service writes them in the language the
// parent signed in with, so that they read as the screen does.
TEST_F(FriendListTest, TheServicesMessagesReadInTheLanguageOfTheScreen) {
    signInAgainIn("zh-Hans");
    auto friends = openFriends();
    ASSERT_TRUE(friends);
    harness.selectRow(*friends->tableView(), {0, 0});
    harness.chooseInActionSheet(0);
    ui::AlertView& dialog = harness.requireAlert();
    harness.clear(*dialog.textFieldAtIndex(0));
    harness.type(*dialog.textFieldAtIndex(0), "Maximilian");
    ASSERT_TRUE(waitForAction("UpdateBabyFriendName", [&] { harness.answerAlert(core::localized("OK")); }));
    EXPECT_TRUE(waitFor([&] { return harness.lastToast() == "好友名称已修改"; })) << harness.lastToast();

    harness.selectRow(*friends->tableView(), {0, 1});
    harness.chooseInActionSheet(1);
    ASSERT_TRUE(waitForAction("DeleteBabyFriend", [&] { harness.answerAlert(core::localized("OK")); }));
    EXPECT_TRUE(waitFor([&] { return harness.lastToast() == "好友已删除"; })) << harness.lastToast();
}

// An ended sign-in leaves the list with the service's Message alone, and keeps the stored friends.
TEST_F(FriendListTest, CodeZeroLeavesWithTheServicesMessageOnly) {
    // Code 0 arrives with an empty friendList, which must not clear the stored friends.
    service.setResultText("GetBabyFriendList",
                          R"({"Code": 0, "Message": "Signed in on another phone", "friendList": []})");
    const std::size_t friends = stored().size();
    const std::size_t before = harness.toasts().size();
    ASSERT_TRUE(waitForAction("GetBabyFriendList", [&] { open<FriendListViewController>("showFriendList"); }));
    ASSERT_TRUE(waitFor([&] { return harness.toasts().size() > before; }));
    harness.settle();
    // Exactly one toast appears, the Message, with no text of the app's own.
    EXPECT_EQ(harness.toasts().size(), before + 1);
    EXPECT_EQ(harness.toasts().back(), "Signed in on another phone");
    // Only the sign-in screen is left on the stack.
    EXPECT_EQ(navigation->viewControllers().size(), 1u) << "back to the sign-in screen";
    EXPECT_EQ(stored().size(), friends);
}

} // namespace

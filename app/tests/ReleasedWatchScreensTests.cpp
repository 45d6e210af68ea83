// The screens that work for a watch, once the account no longer holds it: the service removes the
// binding and pushes the news, and a screen open for that watch, even beneath another screen, stops
// asking the service about it and closes itself.
#include "account/BabyHeartTableViewCell.h"
#include "account/BabyListViewController.h"
#include "account/BabySelectViewController.h"
#include "account/EditHeadAndNameViewController.h"
#include "app/tests/SignedInWithPushTest.h"
#include "location/ElectronicMapViewController.h"
#include "location/HomeViewController.h"
#include "location/SchoolListViewController.h"
#include "location/ScoolMapViewController.h"
#include "location/XiaoquSetViewController.h"
#include "messages/EditPhoneViewController.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserSettings.h"
#include "platform/device/PushChannel.h"
#include "platform/device/RemoteNotifications.h"
#include "platform/net/HttpConnection.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/kit/NotificationBanner.h"
#include "settings/AddNameViewController.h"
#include "settings/GotoSchoolViewController.h"
#include "settings/HealthViewController.h"
#include "settings/OpenAndCloseViewController.h"
#include "settings/WatchSetAlarmViewController.h"
#include "shell/AppDelegate.h"
#include "store/DataManager.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace {

constexpr const char* kLily = "860000000000001"; // 2001
constexpr const char* kTom = "860000000000002";  // 2002, whose binding each row removes
constexpr const char* kTomId = "2002";

// The demo parent signed in through the application delegate, its push channel connected to the
// simulated service, and Tom the current watch while a screen is opened for him.
class ReleasedWatchTest : public SignedInWithPushTest {
public:
    // As the watch selection makes a watch current.
    void makeCurrent(const char* bindNumber) {
        defaults().set("binnumber", bindNumber);
        core::NotificationCenter::shared().post("changeHeadImage");
        harness.settle();
    }
    // The screen a menu entry's notification opens.
    std::shared_ptr<ui::ViewController> openRoute(const std::string& notification) {
        core::NotificationCenter::shared().post(notification);
        return topScreen();
    }
    std::shared_ptr<ui::ViewController> opened(const std::shared_ptr<ui::ViewController>& screen) {
        navigation->pushViewController(screen, true);
        return topScreen();
    }
    std::shared_ptr<ui::ViewController> topScreen() {
        harness.settle();
        return navigation->topViewController();
    }
    ui::testing::Harness& person() { return harness; }

protected:
    void SetUp() override {
        SignedInWithPushTest::SetUp();
        makeCurrent(kTom);
    }

    bool inStack(const std::shared_ptr<ui::ViewController>& screen) const {
        const auto& stack = navigation->viewControllers();
        return std::find(stack.begin(), stack.end(), screen) != stack.end();
    }

    // The actions of the requests the service received from the index on that name the watch.
    std::vector<std::string> naming(std::size_t from, const std::string& deviceId) const {
        std::vector<std::string> found;
        const auto requests = service.requests();
        for (std::size_t i = from; i < requests.size(); ++i) {
            for (const auto& [key, value] : requests[i].parameters) {
                if (key == "deviceId" && value == deviceId)
                    found.push_back(requests[i].action);
            }
        }
        return found;
    }

    // Virtual time for every screen's refresh and the home poll to come round several times.
    void letTimePass() {
        for (int tick = 0; tick < 8; ++tick) {
            harness.advance(5);
            waitFor([] { return net::HttpConnection::unended() == 0; });
        }
    }

    // How many requests the service has received, once every request under way has ended, so that
    // none sent earlier lands after it.
    std::size_t requestsSoFar() {
        EXPECT_TRUE(waitFor([] { return net::HttpConnection::unended() == 0; }));
        return service.requests().size();
    }

    // The service removes Tom's binding and the push of it has been handled.
    void unbindTom() {
        const std::size_t handled = device::RemoteNotifications::shared().fetchResults().size();
        ASSERT_TRUE(service.removeBinding("1001", kTomId));
        ASSERT_TRUE(
            waitFor([&] { return device::RemoteNotifications::shared().fetchResults().size() > handled; }));
        harness.settle();
    }
};

struct Row {
    const char* name;
    // Opens the screen for Tom, the current watch, and answers it.
    std::function<std::shared_ptr<ui::ViewController>(ReleasedWatchTest&)> open;
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

// Every screen that sends a request naming a watch (a "deviceId" parameter), found with
//   grep -rnE 'ServiceActions::[a-zA-Z]+\(' account location settings messages --include=*.cpp
// keeping the actions that service/ServiceActions.cpp builds with forDevice or with a form's
// deviceId (account/ChildProfile.cpp builds the profile's), and the screens that build theirs
// through a member pointer (the school and home pickers). The class schedule and the class-time
// disable share one editor. The home screen (shell), which follows the current watch, has its own
// test below; the watch selection sends nothing and leaves a released watch out (its own test).
const std::vector<Row> kRows = {
    {"the child's profile", [](ReleasedWatchTest& t) { return t.openRoute("showBabyList"); }},
    {"the watch settings", [](ReleasedWatchTest& t) { return t.openRoute("showWatchSet"); }},
    {"the health menu", [](ReleasedWatchTest& t) { return t.openRoute("showHealthManagement"); }},
    {"the sleep periods",
     [](ReleasedWatchTest& t) {
         const auto menu =
             std::dynamic_pointer_cast<HealthViewController>(t.openRoute("showHealthManagement"));
         t.person().selectRow(*menu->tableView(), {0, 1});
         return t.topScreen();
     }},
    {"about the watch", [](ReleasedWatchTest& t) { return t.openRoute("showAboutWatch"); }},
    {"the phone book", [](ReleasedWatchTest& t) { return t.openRoute("showBook"); }},
    {"the adding of a contact",
     [](ReleasedWatchTest& t) {
         return t.opened(std::make_shared<AddNameViewController>(WatchArgument::withBindNumber(kTom)));
     }},
    {"the friend list", [](ReleasedWatchTest& t) { return t.openRoute("showFriendList"); }},
    {"the short messages", [](ReleasedWatchTest& t) { return t.openRoute("showWatchPhone"); }},
    {"the fare editor",
     [](ReleasedWatchTest& t) {
         return t.opened(std::make_shared<EditPhoneViewController>(WatchArgument::withBindNumber(kTom)));
     }},
    {"the geofence list", [](ReleasedWatchTest& t) { return t.openRoute("showWeiLan"); }},
    {"the geofence editor",
     [](ReleasedWatchTest& t) {
         core::UserSettings::shared().set("addOrEdit", "1");
         core::UserSettings::shared().set("eleType", "1");
         core::UserSettings::shared().set("eleMapType", "0");
         return t.opened(std::make_shared<ElectronicMapViewController>(WatchArgument::withBindNumber(kTom)));
     }},
    {"the history track", [](ReleasedWatchTest& t) { return t.openRoute("showHistory"); }},
    {"the school guardian", [](ReleasedWatchTest& t) { return t.openRoute("showSchool"); }},
    {"the arrive-home time",
     [](ReleasedWatchTest& t) {
         return t.opened(std::make_shared<XiaoquSetViewController>(WatchArgument::withBindNumber(kTom)));
     }},
    {"the class schedule",
     [](ReleasedWatchTest& t) {
         return t.opened(std::make_shared<SchoolListViewController>(WatchArgument::withBindNumber(kTom)));
     }},
    {"the school picker",
     [](ReleasedWatchTest& t) {
         core::UserSettings::shared().set("schoolMapType", "0");
         return t.opened(std::make_shared<ScoolMapViewController>(WatchArgument::withBindNumber(kTom)));
     }},
    {"the home picker",
     [](ReleasedWatchTest& t) {
         core::UserSettings::shared().set("homeMapType", "0");
         return t.opened(std::make_shared<HomeViewController>(WatchArgument::withBindNumber(kTom)));
     }},
    {"the class-time disable",
     [](ReleasedWatchTest& t) {
         return t.opened(std::make_shared<GotoSchoolViewController>(WatchArgument::withBindNumber(kTom)));
     }},
    {"the power schedule",
     [](ReleasedWatchTest& t) {
         return t.opened(std::make_shared<OpenAndCloseViewController>(WatchArgument::withBindNumber(kTom)));
     }},
    {"the alarms",
     [](ReleasedWatchTest& t) {
         return t.opened(std::make_shared<WatchSetAlarmViewController>(WatchArgument::withBindNumber(kTom)));
     }},
    {"the chat", [](ReleasedWatchTest& t) { return t.openRoute("showAudio"); }},
    {"the remote photos", [](ReleasedWatchTest& t) { return t.openRoute("showPhotoView"); }},
    {"the message record", [](ReleasedWatchTest& t) { return t.openRoute("showMessageRecord"); }},
    {"the answer to an association request",
     [](ReleasedWatchTest& t) {
         return t.opened(std::make_shared<EditHeadAndNameViewController>(
             RelationStep{RelationStep::kAnswerRequest, WatchArgument::answering({kTomId, "1002"})}));
     }},
    {"a contact's relation",
     [](ReleasedWatchTest& t) {
         return t.opened(std::make_shared<EditHeadAndNameViewController>(RelationStep{
             RelationStep::kChangeRelation, WatchArgument::withBindNumber(kTom), ContactModel{}}));
     }},
};

class ReleasedWatchScreensTest : public ReleasedWatchTest, public ::testing::WithParamInterface<Row> {};

// The screen open for Tom while Lily has become current, covered by another screen (as the
// association alert's OK covers whatever is shown) when the binding goes: it asks nothing more
// about Tom while it waits beneath, nor when the parent comes back to it, and then it closes.
TEST_P(ReleasedWatchScreensTest, AScreenOfAReleasedWatchAsksNothingMoreAboutItAndCloses) {
    const auto screen = GetParam().open(*this);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(navigation->topViewController(), screen);
    makeCurrent(kLily);
    const auto cover = std::make_shared<ui::ViewController>();
    navigation->pushViewController(cover, true);
    harness.settle();
    const std::size_t from = requestsSoFar();

    unbindTom();
    letTimePass();
    EXPECT_TRUE(inStack(screen)) << "it waits beneath the screen on top";
    EXPECT_EQ(navigation->topViewController(), cover) << "the screen on top was never popped";

    navigation->popViewController(true);
    harness.settle();
    letTimePass();
    EXPECT_FALSE(inStack(screen));
    EXPECT_EQ(naming(from, kTomId), std::vector<std::string>{});
    EXPECT_TRUE(DataManager::shareInstance().isSelectFaWithDevice(std::string(kTomId)).empty());
}

INSTANTIATE_TEST_SUITE_P(EveryScreenOfAWatch, ReleasedWatchScreensTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& row) {
                             std::string name = row.param.name;
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

struct LateListCase {
    const char* route;
    const char* listAction;
    // What asks for the list when opening does not.
    const char* refresh = nullptr;
};

void PrintTo(const LateListCase& c, std::ostream* out) { *out << c.route; }

class LateListTest : public ReleasedWatchTest, public ::testing::WithParamInterface<LateListCase> {};

// A screen that reads the current watch at each appearance, whose list's reply lands after the
// parent made another watch current: it stays the screen of the watch it was opened for, and so
// follows that watch's release (both took the other watch once their reply had landed).
TEST_P(LateListTest, AListsReplyLandingAfterAnotherWatchBecameCurrentLeavesTheScreenOnItsWatch) {
    service.setFaults(GetParam().listAction, simulator::FaultMode{.delay = core::seconds(3.0)});
    const std::size_t asked = countOf(GetParam().listAction);
    const auto screen = openRoute(GetParam().route);
    if (GetParam().refresh)
        core::NotificationCenter::shared().post(GetParam().refresh, std::string(kTomId));
    ASSERT_TRUE(waitFor([&] { return countOf(GetParam().listAction) > asked; }));
    makeCurrent(kLily);
    harness.advance(4);
    ASSERT_TRUE(waitForEveryReply());
    harness.settle();
    ASSERT_EQ(navigation->topViewController(), screen);

    const std::size_t from = requestsSoFar();
    unbindTom();
    letTimePass();
    EXPECT_FALSE(inStack(screen)) << "the screen of the watch released closed";
    EXPECT_EQ(naming(from, kTomId), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(ScreensThatReadTheCurrentWatchAtEachAppearance, LateListTest,
                         ::testing::Values(LateListCase{"showFriendList", "GetBabyFriendList"},
                                           LateListCase{"showBook", "GetDeviceContact", "refreshBook"}));

// An association request's alert answered after its watch, the current one, went: the sign-in
// screen is shown, and the relation screen that OK opens over it closes itself once it has
// appeared, before the parent can send the answer.
TEST_F(ReleasedWatchTest, AnAssociationAlertAnsweredAfterItsWatchWentOpensNothingThatAsks) {
    ASSERT_TRUE(service.requestAssociation(kTomId, "1002"));
    ASSERT_TRUE(waitFor([&] { return harness.alert() != nullptr; }));
    unbindTom();
    const std::size_t from = requestsSoFar();
    harness.answerAlert(core::localized("OK"));
    harness.settle();
    letTimePass();
    EXPECT_EQ(harness.findText("下一步"), nullptr);
    EXPECT_EQ(navigation->viewControllers().size(), 1u) << "the sign-in screen alone";
    EXPECT_EQ(naming(from, kTomId), std::vector<std::string>{});
}

// The home screen refreshes the phone book of the watch the last push named once an association
// request is answered; a push that named a watch no longer the account's asks nothing.
TEST_F(ReleasedWatchTest, ThePhoneBookRefreshAsksNothingForAWatchNoLongerHeld) {
    makeCurrent(kLily);
    unbindTom();
    ASSERT_EQ(defaults().string("NODeviceID"), kTomId);
    const std::size_t from = requestsSoFar();
    core::NotificationCenter::shared().post("refreshBook");
    letTimePass();
    EXPECT_EQ(naming(from, kTomId), std::vector<std::string>{});
}

// The current watch released: back at the sign-in screen, and nothing asks about it any more.
TEST_F(ReleasedWatchTest, TheCurrentWatchReleasedLeavesForSignInAndNothingAsksAboutItAnyMore) {
    const auto chat = openRoute("showAudio");
    const std::size_t from = requestsSoFar();
    unbindTom();
    letTimePass();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_FALSE(inStack(chat));
    EXPECT_EQ(defaults().string("binnumber"), "");
    EXPECT_TRUE(DataManager::shareInstance().isSelectFaWithDevice(std::string(kTomId)).empty());
    EXPECT_EQ(naming(from, kTomId), std::vector<std::string>{});
}

// The child's profile closes at its watch's release with its picture sheet open: the sheet goes with
// it, and nothing of the profile stays over the screen beneath.
TEST_F(ReleasedWatchTest, TheProfilesPictureSheetClosesWithTheProfileAtItsWatchsRelease) {
    const auto profile = std::dynamic_pointer_cast<BabyListViewController>(openRoute("showBabyList"));
    ASSERT_NE(profile, nullptr);
    makeCurrent(kLily);
    harness.runPending();
    profile->tableView()->scrollToRowAtIndexPath({0, 0});
    harness.runPending();
    const auto heart = std::dynamic_pointer_cast<BabyHeartTableViewCell>(
        profile->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(heart, nullptr);
    harness.tap(*heart->headButton());
    harness.settle();
    ASSERT_NE(harness.actionSheet(), nullptr);

    unbindTom();
    harness.settle();
    EXPECT_FALSE(inStack(profile));
    EXPECT_EQ(harness.actionSheet(), nullptr);
}

// The watch selection open while another watch's binding goes: the gone watch leaves the list,
// so that it can no longer become the current watch.
TEST_F(ReleasedWatchTest, TheWatchSelectionLeavesOutAWatchReleasedWhileItIsOpen) {
    makeCurrent(kLily);
    const auto selection = std::dynamic_pointer_cast<BabySelectViewController>(openRoute("selectBaby"));
    ASSERT_NE(selection, nullptr);
    ASSERT_EQ(selection->addd().size(), 2u);
    unbindTom();
    ASSERT_EQ(selection->addd().size(), 1u);
    EXPECT_EQ(selection->addd().front().BindNumber, kLily);
    EXPECT_EQ(selection->tableView()->numberOfRowsInSection(0), 1);
    EXPECT_EQ(harness.findText("Tom"), nullptr);
    harness.selectRow(*selection->tableView(), {0, 0});
    harness.settle();
    EXPECT_EQ(defaults().string("binnumber"), kLily);
}

} // namespace

// Binding a further watch with the root container beneath and its home screen polling, against the
// simulated service on virtual time. The service hands each poll entry out once, to whichever poll
// asks first, so what a binding screen's wait takes reaches the home screen's poll too, and an
// approval the home poll takes before the wait has started still ends it.
#include "account/AddWatchTextViewController.h"
#include "account/EditHeadAndNameViewController.h"
#include "account/LoginViewController.h"
#include "account/QRCodeViewController.h"
#include "account/tests/BindingTest.h"
#include "platform/core/Clock.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "shell/CenterViewController.h"
#include "shell/HomePoll.h"
#include "shell/SideslipViewController.h"
#include "shell/tests/TestCaseName.h"
#include "simulator/SimulatorStore.h"
#include "store/DataManager.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

constexpr const char* kOwnWatch = "860000000000001";      // 2001, the demo parent's
constexpr const char* kGrandmasWatch = "860000000000003"; // 2003, administered by Grandma (1003)
constexpr const char* kUnnamedWatch = "860000000000004";  // 2004, nobody administers it
constexpr double kHalfAPeriod = HomePoll::kPollSeconds / 2;

class SignedInBindingTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        defaults().set("currentLanguage_phone", "1");
        defaults().set("currentLanguage", "2");
        defaults().set("currentTimezone", "8");
        for (const char* gate : {"Type2", "Type3", "Type9"})
            defaults().set(gate, "1"); // as every start writes them
        navigation = harness.showInNavigation(std::make_shared<LoginViewController>());
        harness.settle();
        showContainer();
    }

    // The demo parent signed in with both watches stored, the root container on top of the sign-in
    // screen and its home screen polling from now on.
    void showContainer() {
        ASSERT_TRUE(storeWatchesAsSignedIn("1001", kOwnWatch));
        container = SideslipViewController::makeSignedIn();
        homePollStart = core::monotonicNow();
        navigation->pushViewController(container, false);
        ASSERT_TRUE(waitFor([&] { return countOf("GetDeviceList") > lists; })); // the container's own
        lists = countOf("GetDeviceList");
        harness.runPending();
    }

    // Lets the time pass that puts the present instant half a period after a home poll's tick.
    void halfAPeriodAfterAHomeTick() {
        const double period = HomePoll::kPollSeconds;
        const double since = std::chrono::duration<double>(core::monotonicNow() - homePollStart).count();
        harness.advance(std::fmod(period / 2 - std::fmod(since, period) + period, period));
    }

    // Lets half a period pass, in which one poll asks, and waits until the service has its request.
    void halfAPeriodWithAPoll() {
        const std::size_t polls = countOf("GetNotification");
        harness.advance(kHalfAPeriod);
        ASSERT_TRUE(waitFor([&] { return countOf("GetNotification") > polls; }));
    }

    void push(const std::shared_ptr<ui::ViewController>& screen) {
        navigation->pushViewController(screen, false);
        harness.settle();
    }

    // The typed number checked on a new typed-number screen above the container.
    std::shared_ptr<AddWatchTextViewController> checkTypedNumber(const std::string& number) {
        auto typed = std::make_shared<AddWatchTextViewController>(RelationStep::kBindFurtherWatch);
        push(typed);
        harness.type(*typed->IMEITextField(), number);
        EXPECT_TRUE(waitForRequests(1, [&] { harness.tap(core::localized("OK")); }));
        EXPECT_TRUE(waitFor([&] { return navigation->topViewController() != typed || harness.alert(); }));
        harness.runPending();
        return typed;
    }

    // Grandma's watch asked for from the relation screen; its wait runs half a period after the home
    // poll, so that from now on the home poll asks at every odd half period and the wait at every
    // even one.
    std::shared_ptr<EditHeadAndNameViewController> waitForGrandmasApproval() {
        checkTypedNumber(kGrandmasWatch);
        auto relation = top<EditHeadAndNameViewController>();
        EXPECT_NE(relation, nullptr);
        if (!relation)
            return nullptr;
        halfAPeriodAfterAHomeTick();
        EXPECT_TRUE(waitForRequests(1, [&] { harness.tap("下一步"); }));
        EXPECT_TRUE(waitFor([&] { return relation->isWaitingForApproval(); }));
        return relation;
    }

    void leaveEntry(const json& entry) {
        service.withStore([&](simulator::SimulatorStore& store) { store.addNotification("1001", entry); });
    }

    std::shared_ptr<SideslipViewController> container;
    core::MonoTime homePollStart;
    std::size_t lists = 0; // the "GetDeviceList" requests before the latest container's
};

// Entries that come while the binding waits: the wait's poll takes each (the home poll has just
// asked), and the home screen still acts on each by its own rules, on its poll's thread.
struct TakenEntry {
    const char* name;
    json entry;
    const char* followUp; // the home poll's request for it; none: the association alert
    long long unreadMessages = 0; // instead of an entry: the service counts them for the watch
};

TEST_F(SignedInBindingTest, WhatTheWaitsPollTakesTheHomeScreenActsOn) {
    const TakenEntry entries[] = {
        {"profile", {{"Type", 230}, {"DeviceID", "2001"}}, "GetDeviceDetail"},
        {"profile again", {{"Type", 230}, {"DeviceID", "2001"}}, "GetDeviceDetail"},
        {"another watch's profile", {{"Type", 230}, {"DeviceID", "2002"}}, "GetDeviceDetail"},
        {"profile once more", {{"Type", 230}, {"DeviceID", "2001"}}, "GetDeviceDetail"},
        {"settings", {{"Type", 231}, {"DeviceID", "2002"}}, "GetDeviceSet"},
        {"phone book", {{"Type", 232}, {"DeviceID", "2001"}}, "GetDeviceContact"},
        {"watch list", {{"Type", 3}, {"DeviceID", "2002"}}, "GetDeviceList"},
        {"association request",
         {{"Type", 2}, {"DeviceID", "2001"}, {"Content", "1005,Aunt Rose"}, {"Message", "Aunt Rose asks"}},
         nullptr},
        {"unread messages", nullptr, nullptr, 2},
    };
    // The posting thread of each refreshMessage, which the home poll posts on its own thread.
    std::mutex postsMutex;
    std::vector<std::thread::id> messagePosts;
    const auto observer = std::make_shared<int>();
    core::NotificationCenter::shared().addObserver(observer, "refreshMessage", [&](const core::Notification&) {
        const std::lock_guard lock(postsMutex);
        messagePosts.push_back(std::this_thread::get_id());
    });
    const auto postedMessages = [&] {
        const std::lock_guard lock(postsMutex);
        return messagePosts;
    };
    service.withStore([](simulator::SimulatorStore& store) {
        auto watch = store.device("2001");
        ASSERT_TRUE(watch);
        watch->merge_patch(json{{"BabyName", "Lily Rose"}});
        store.saveDevice(*watch);
    });
    const auto relation = waitForGrandmasApproval();
    ASSERT_NE(relation, nullptr);
    for (const TakenEntry& taken : entries) {
        SCOPED_TRACE(taken.name);
        halfAPeriodWithAPoll(); // the home screen's, before the entry
        const std::size_t postsBefore = postedMessages().size();
        if (taken.unreadMessages > 0) {
            // Of both watches: the watch-list entry above made the other one current.
            service.withStore([&](simulator::SimulatorStore& store) {
                for (const char* watch : {"2001", "2002"})
                    store.setUnread("1001", {watch, 0, taken.unreadMessages, 0, 0});
            });
        } else {
            leaveEntry(taken.entry);
        }
        const std::size_t before = taken.followUp ? countOf(taken.followUp) : 0;
        halfAPeriodWithAPoll(); // the wait's, which takes it
        if (taken.unreadMessages > 0) {
            EXPECT_TRUE(waitFor([&] { return postedMessages().size() > postsBefore; }));
            service.withStore([](simulator::SimulatorStore& store) {
                for (const char* watch : {"2001", "2002"})
                    store.setUnread("1001", {watch, 0, 0, 0, 0});
            });
            const auto threads = postedMessages();
            for (std::size_t i = postsBefore; i < threads.size(); ++i)
                EXPECT_EQ(threads[i], container->mainControl()->pollThreadId()) << "not on the main thread";
        } else if (taken.followUp) {
            EXPECT_TRUE(waitFor([&] { return countOf(taken.followUp) > before; }));
        } else {
            EXPECT_TRUE(waitFor([&] { return harness.alert() != nullptr; }));
            EXPECT_EQ(harness.requireAlert().message(), "Aunt Rose asks");
        }
        EXPECT_TRUE(relation->isWaitingForApproval()) << "none of them is the approval";
    }
    ASSERT_TRUE(waitFor([&] {
        const auto watches = DataManager::shareInstance().isSelect(std::string(kOwnWatch));
        return !watches.empty() && watches.front().BabyName == "Lily Rose";
    }));
    EXPECT_EQ(defaults().string("NOUseID"), "1005");
}

// A watch nobody administers is bound at once, and the service leaves the entry that says so for
// the next poll: here the home screen's takes it before the "LinkDevice" reply has started the wait.
TEST_F(SignedInBindingTest, ADirectBindingWhoseEntryTheHomePollTookFirstStillEndsItsWait) {
    defaults().set("resignType", 0);
    const auto typed = checkTypedNumber(kUnnamedWatch);
    ASSERT_NE(harness.alert(), nullptr) << "the watch needs a name";
    harness.type(*harness.requireAlert().textFieldAtIndex(0), "Ada");
    simulator::FaultMode late;
    late.delay =
        std::chrono::duration_cast<core::Duration>(std::chrono::duration<double>(HomePoll::kPollSeconds));
    service.setFaults("LinkDevice", late);
    halfAPeriodAfterAHomeTick();
    ASSERT_TRUE(waitForRequests(1, [&] { harness.answerAlert(core::localized("OK")); }));
    halfAPeriodWithAPoll(); // the home screen's poll takes the entry
    ASSERT_TRUE(waitFor([&] { return countOf("GetDeviceList") > lists; })) << "its re-import";
    harness.runPending();
    harness.advance(kHalfAPeriod); // the "LinkDevice" reply: the wait starts, after its approval
    ASSERT_TRUE(waitFor([&] { return navigation->topViewController() == container; }));
    EXPECT_FALSE(typed->isWaitingForApproval());
    EXPECT_EQ(DataManager::shareInstance().isSelect(std::string(kUnnamedWatch)).size(), 1u);
}

// The relation screen answers the request the home screen's alert asked about, whatever a poll
// entry for another watch writes meanwhile: while the alert asks, or while the screen is open.
class AnsweredRequestTest : public SignedInBindingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AnsweredRequestTest, TheRelationScreenConfirmsTheRequestTheAlertAskedAbout) {
    const bool whileTheAlertAsks = GetParam();
    const auto anotherWatchChanges = [&] {
        leaveEntry({{"Type", 230}, {"DeviceID", "2002"}});
        harness.advance(kHalfAPeriod);
        halfAPeriodWithAPoll();
        ASSERT_TRUE(waitFor([&] { return defaults().string("NODeviceID") == "2002"; }));
    };
    ASSERT_TRUE(service.requestAssociation("2001", "1002"));
    halfAPeriodAfterAHomeTick();
    halfAPeriodWithAPoll();
    ASSERT_TRUE(waitFor([&] { return harness.alert() != nullptr; }));
    if (whileTheAlertAsks)
        anotherWatchChanges();
    harness.answerAlert(core::localized("OK"));
    ASSERT_TRUE(waitFor([&] { return top<EditHeadAndNameViewController>() != nullptr; }));
    harness.runPending();
    if (!whileTheAlertAsks)
        anotherWatchChanges();

    ASSERT_TRUE(waitForRequests(1, [&] { harness.tap("下一步"); }));
    const auto confirm = lastParameters("LinkDeviceConfirm");
    ASSERT_EQ(confirm.size(), 6u);
    EXPECT_EQ(confirm[1], (std::pair<std::string, std::string>{"deviceId", "2001"}));
    EXPECT_EQ(confirm[2], (std::pair<std::string, std::string>{"userId", "1002"}));
    ASSERT_TRUE(waitFor([&] { return navigation->topViewController() == container; }));
    EXPECT_EQ(watchesBoundTo("1002"), std::vector<std::string>{"2001"});
}

INSTANTIATE_TEST_SUITE_P(AnotherWatchsEntry, AnsweredRequestTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "WhileTheAlertAsks" : "WhileTheScreenIsOpen";
                         });

// "Code" 0, the session is no longer valid: each binding screen returns to the sign-in screen.
class SessionEndTest;
struct SessionEnd {
    const char* name;
    const char* action; // answered with "Code" 0
    std::function<void(SessionEndTest&)> step;
    bool toast; // whether the screen tells of it
};

class SessionEndTest : public SignedInBindingTest, public ::testing::WithParamInterface<SessionEnd> {
public:
    void typeANumber() { checkTypedNumber(kGrandmasWatch); }
    void askFromTheRelationScreen() {
        defaults().set("bindNumber", kGrandmasWatch);
        push(std::make_shared<EditHeadAndNameViewController>(RelationStep{RelationStep::kBindFurtherWatch}));
        ASSERT_TRUE(waitForRequests(1, [&] { harness.tap("下一步"); }));
    }
    void scanFromTheContainer() {
        container->showAddView();
        harness.settle();
        const auto scanner = top<QRCodeViewController>();
        ASSERT_NE(scanner, nullptr);
        ASSERT_TRUE(waitForRequests(1, [&] { scan(*scanner, kGrandmasWatch); }));
    }
};

TEST_P(SessionEndTest, CodeZeroReturnsToTheSignInScreen) {
    const SessionEnd& end = GetParam();
    service.setResultText(end.action, R"({"Code":0,"Message":"abnormal_login"})");
    const std::size_t toasts = harness.toasts().size();
    end.step(*this);
    ASSERT_TRUE(waitFor([&] { return top<LoginViewController>() != nullptr; }));
    harness.settle();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    if (end.toast) {
        EXPECT_EQ(harness.lastToast(), core::localized("abnormal_login"));
    } else {
        EXPECT_EQ(harness.toasts().size(), toasts);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SessionEndTest,
                         ::testing::Values(SessionEnd{"TheTypedNumberScreen", "LinkDeviceCheck",
                                                      &SessionEndTest::typeANumber, false},
                                           SessionEnd{"TheRelationScreen", "LinkDevice",
                                                      &SessionEndTest::askFromTheRelationScreen, true},
                                           SessionEnd{"TheRootContainer", "LinkDeviceCheck",
                                                      &SessionEndTest::scanFromTheContainer, true}),
                         shell::testing::caseName<SessionEnd>);

} // namespace

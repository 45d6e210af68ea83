#include "account/AddWatchTextViewController.h"
#include "account/ApprovalWait.h"
#include "account/BindingCompletion.h"
#include "account/EditHeadAndNameViewController.h"
#include "account/LoginViewController.h"
#include "account/WatchListImport.h"
#include "account/tests/BindingTest.h"
#include "platform/core/Clock.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Text.h"
#include "platform/core/UserSettings.h"
#include "platform/gfx/Contrast.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/PictureContrast.h"
#include "platform/ui/render/Screenshot.h"
#include "platform/ui/render/TextLayout.h"
#include "platform/ui/testing/SystemClockScope.h"
#include "screenkit/AssociationRequests.h"
#include "screenkit/PendingAssociationRow.h"
#include "settings/AddNameViewController.h"
#include "shell/CenterViewController.h"
#include "shell/HomePoll.h"
#include "shell/SideslipViewController.h"
#include "shell/tests/TestCaseName.h"
#include "store/DataManager.h"
#include "widgets/StatusHUDView.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>

namespace {

constexpr const char* kAdministeredWatch = "860000000000001"; // 2001, administered by 1001
constexpr const char* kUnnamedWatch = "860000000000004";      // 2004, nobody administers it

class BindingFlowTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        defaults().set("LoginId", "1002"); // the demo's parent without a watch
        defaults().set("currentLanguage_phone", "1");
        defaults().set("currentLanguage", "2");
        defaults().set("currentTimezone", "8");
        WatchListImport::resetWatchTables(DataManager::shareInstance(), true);
        navigation = harness.showInNavigation(std::make_shared<LoginViewController>());
        harness.settle();
    }

    void push(const std::shared_ptr<ui::ViewController>& screen) {
        navigation->pushViewController(screen, false);
        harness.settle();
    }

    std::shared_ptr<AddWatchTextViewController>
    openTypedNumber(int bindingStep = RelationStep::kBindFurtherWatch) {
        auto typed = std::make_shared<AddWatchTextViewController>(bindingStep);
        push(typed);
        return typed;
    }

    // Types the number and taps OK; answers once the screen has acted on the reply.
    void checkNumber(AddWatchTextViewController& typed, const std::string& number) {
        harness.type(*typed.IMEITextField(), number);
        const std::size_t toasts = harness.toasts().size();
        const auto before = navigation->topViewController();
        harness.tap(core::localized("OK"));
        ASSERT_TRUE(waitFor([&] {
            return harness.toasts().size() > toasts || navigation->topViewController() != before ||
                   harness.alert();
        }));
        harness.settle();
    }

    // The relation screen of a direct binding of the administered watch, waiting for its approval.
    std::shared_ptr<EditHeadAndNameViewController> relationWaitingForApproval() {
        defaults().set("bindNumber", kAdministeredWatch);
        auto relation =
            std::make_shared<EditHeadAndNameViewController>(RelationStep{RelationStep::kBindFirstWatch});
        push(relation);
        EXPECT_TRUE(waitForRequests(1, [&] { harness.tap("下一步"); }));
        EXPECT_TRUE(waitFor([&] { return relation->isWaitingForApproval(); }));
        return relation;
    }

    // Lets the wait's poll run once and waits for its reply and what follows from it.
    void pollOnce() {
        const std::size_t polls = countOf("GetNotification");
        harness.advance(5.0);
        ASSERT_TRUE(waitFor([&] { return countOf("GetNotification") > polls; }));
        harness.settle();
    }
};

TEST_F(BindingFlowTest, TheNumberCheckAnswersByCode) {
    struct Case {
        const char* loginId;
        const char* number;
        const char* toast; // nullptr: the relation screen opens
    };
    const Case cases[] = {
        {"1002", "999", "device_no_exist"},
        {"1001", kAdministeredWatch, "equipment_has_been_associated"},
        {"1002", kAdministeredWatch, nullptr},
    };
    for (const Case& row : cases) {
        defaults().set("LoginId", row.loginId);
        const auto typed = openTypedNumber();
        checkNumber(*typed, row.number);
        if (row.toast) {
            EXPECT_EQ(harness.lastToast(), core::localized(row.toast)) << row.number;
            EXPECT_EQ(navigation->topViewController(), navigation->viewControllers().front()) << row.number;
        } else {
            EXPECT_NE(top<EditHeadAndNameViewController>(), nullptr);
            EXPECT_EQ(defaults().string("bindNumber"), row.number);
            EXPECT_EQ(defaults().string("AddDeviceID"), "2001");
            savePicture("relation_screen");
        }
        navigation->popToRootViewController(false);
        harness.settle();
    }
    const auto typed = openTypedNumber();
    savePicture("typed_number_screen");
    const std::size_t before = service.requestCount();
    harness.tap(core::localized("OK"));
    EXPECT_EQ(harness.lastToast(), core::localized("enter_right_serial_number"));
    EXPECT_EQ(service.requestCount(), before);
}

// Whether a poll reply tells of the approval, by the watch the binding's check named.
TEST(ApprovalTest, ATypeThreeEntryOfTheAwaitedWatchOrOfAnyWatchWhenNoneWasNamedTellsOfIt) {
    using nlohmann::json;
    const struct {
        const char* awaited;
        json entries;
        bool approval;
    } cases[] = {
        {"2001", json::array({{{"Type", 3}, {"DeviceID", "2001"}}}), true},
        {"2001", json::array({{{"Type", "3"}, {"DeviceID", "2001"}}}), true},
        {"2001", json::array({{{"Type", 3}, {"DeviceID", "2002"}}}), false},
        {"2001", json::array({{{"Type", 2}, {"DeviceID", "2001"}}, {{"Type", 230}, {"DeviceID", "2001"}}}),
         false},
        {"", json::array({{{"Type", 230}, {"DeviceID", "2002"}}, {{"Type", 3}, {"DeviceID", "2002"}}}), true},
        {"", json::array({{{"Type", 2}, {"DeviceID", "2002"}}}), false},
        {"", json::array({7, "3", nullptr, json::array({3})}), false},
        {"", json::object(), false},
    };
    for (const auto& row : cases) {
        core::UserSettings::shared().set("AddDeviceID", row.awaited);
        EXPECT_EQ(ApprovalWait::isApproval(json{{"Code", 1}, {"Notification", row.entries}}), row.approval)
            << row.awaited << " " << row.entries.dump();
    }
    EXPECT_FALSE(ApprovalWait::isApproval(json{{"Code", 1}}));
}

// An approval heard before the wait has started, from the binding's check on, ends the wait as it
// starts; one heard before the check, or of a watch the check named only later, does not.
TEST(ApprovalTest, AWaitEndsAsItStartsOnAnApprovalHeardForTheBindingUnderWay) {
    using nlohmann::json;
    ui::testing::Harness harness;
    const auto view = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 568});
    const auto poller = std::make_shared<WebServiceProtocol>();
    const json awaited = json::array({{{"Type", 3}, {"DeviceID", "2001"}}});
    const struct {
        const char* name;
        const char* awaitedWhenHeard; // AddDeviceID
        const char* awaitedAtTheStart;
        json entries;
        bool heardBeforeTheCheck;
        bool endsAtOnce;
    } cases[] = {
        {"the awaited watch", "2001", "2001", awaited, false, true},
        {"another watch", "2001", "2001", json::array({{{"Type", 3}, {"DeviceID", "2002"}}}), false, false},
        {"another type", "2001", "2001", json::array({{{"Type", 230}, {"DeviceID", "2001"}}}), false, false},
        {"any watch while none is named", "", "", json::array({{{"Type", 3}, {"DeviceID", "2002"}}}), false,
         true},
        {"before the check", "2001", "2001", awaited, true, false},
        {"before the check named the watch", "", "2001", awaited, false, false},
    };
    core::UserSettings& defaults = core::UserSettings::shared();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        if (!row.heardBeforeTheCheck)
            ApprovalWait::bindingBegins();
        defaults.set("AddDeviceID", row.awaitedWhenHeard);
        ApprovalWait::hear(json{{"Code", 1}, {"Notification", row.entries}});
        if (row.heardBeforeTheCheck)
            ApprovalWait::bindingBegins();
        defaults.set("AddDeviceID", row.awaitedAtTheStart);
        for (const bool first : {true, false}) {
            int approvals = 0;
            ApprovalWait wait;
            wait.start(view, poller, [&approvals] { ++approvals; });
            harness.settle(); // the overlay's animations
            // The approval heard ends one wait: a later one waits for its own.
            const bool ended = row.endsAtOnce && first;
            EXPECT_EQ(approvals, ended ? 1 : 0) << first;
            EXPECT_EQ(wait.isWaiting(), !ended) << first;
            EXPECT_EQ(StatusHUDView::HUDForView(*view) != nullptr, !ended) << first;
            wait.stop();
        }
    }
}

// Adding an administered watch from the root container, through the typed number and the relation
// screen, with the home screen's poll running beneath. The service hands each poll entry out once,
// so the approval reaches whichever of the two polls asks first; the wait ends within one poll
// period after it either way, and the screen leaves by the resignType its own step left, whatever
// another screen writes there meanwhile.
struct PollRace {
    const char* name;
    bool homePollFirst; // the home screen's poll asks first after the approval
    int editWatch;
    int resignType; // the one the step leaves
};

class ContainerApprovalTest : public BindingFlowTest {
protected:
    // The root container for an account without a watch, its home screen polling; answers the
    // instant at which the home poll started.
    core::MonoTime pushContainer() {
        defaults().set("Type3", "1"); // as every start writes it
        container = SideslipViewController::makeSignedIn();
        const core::MonoTime started = core::monotonicNow();
        push(container);
        // The container's watch list of an account without a watch answers Code 2: it asks for a name.
        EXPECT_TRUE(waitFor([&] { return harness.alert() != nullptr; }));
        harness.answerAlert(0);
        return started;
    }

    // Lets the time pass that puts the present instant half a poll period after a tick of the poll
    // that started then.
    void halfAPeriodAfterATickOf(core::MonoTime pollStart) {
        const double period = HomePoll::kPollSeconds;
        const double since = std::chrono::duration<double>(core::monotonicNow() - pollStart).count();
        harness.advance(std::fmod(period / 2 - std::fmod(since, period) + period, period));
    }

    // Waits until the relation screen has left as resignType says: back to the container (0) or on
    // to a new one (1).
    bool waitForTheLeaving(int resignType) {
        if (resignType == 0)
            return waitFor([&] { return navigation->topViewController() == container; });
        return waitFor([&] {
            const auto shown = top<SideslipViewController>();
            return shown && shown != container;
        });
    }

    std::shared_ptr<SideslipViewController> container;
};

class ApprovalWaitTest : public ContainerApprovalTest, public ::testing::WithParamInterface<PollRace> {};

TEST_P(ApprovalWaitTest, TheApprovalEndsTheWaitWhicheverPollTakesItAndTheScreenLeavesByResignType) {
    const PollRace& race = GetParam();
    ui::render::TextLayout::installAsFontMeasurer(); // the overlay wraps its text as it is drawn
    const core::MonoTime homePollStart = pushContainer();
    const std::size_t lists = countOf("GetDeviceList");
    const auto typed = openTypedNumber(race.editWatch);
    checkNumber(*typed, kAdministeredWatch);
    const auto relation = top<EditHeadAndNameViewController>();
    ASSERT_NE(relation, nullptr);
    // The wait's own poll then asks half a period after the home screen's.
    halfAPeriodAfterATickOf(homePollStart);
    ASSERT_TRUE(waitForRequests(1, [&] { harness.tap("下一步"); }));
    ASSERT_TRUE(waitFor([&] { return relation->isWaitingForApproval(); }));
    const auto overlay = StatusHUDView::HUDForView(*relation->view());
    ASSERT_NE(overlay, nullptr);
    // Its whole sentence reads over the relation buttons beneath (16 points: body text).
    // The wait's overlay stands over the relation buttons on purpose: they wait with the parent.
    std::vector<ui::render::Exemption> beneath;
    for (const char* button : {"Grandma", "Grandmother", "Grandpa", "Grandfather"})
        beneath.push_back(
            {ui::render::Rule::Covered, button, "the wait's overlay lies over the relation buttons"});
    savePicture("approval_wait", beneath);
    const auto shot = ui::render::Screenshot::image(*harness.window());
    EXPECT_GE(ui::render::contrastInWindowPicture(*shot, *overlay->subviews().back()),
              gfx::kBodyTextContrast);
    EXPECT_EQ(defaults().integer("resignType"), race.resignType);
    defaults().set("resignType", 5); // as a custom name confirmed on a relation screen above writes it

    const double half = HomePoll::kPollSeconds / 2;
    const std::size_t pollsBefore = countOf("GetNotification");
    if (!race.homePollFirst) {
        harness.advance(half); // the home screen's poll asks before the approval: nothing for it
        ASSERT_TRUE(waitFor([&] { return countOf("GetNotification") > pollsBefore; }));
        harness.runPending();
        EXPECT_TRUE(relation->isWaitingForApproval());
    }
    const std::size_t polls = countOf("GetNotification");
    ASSERT_TRUE(service.approveAssociation("2001", "1002"));
    harness.advance(half); // the next poll, the home screen's or the wait's, takes the approval
    ASSERT_TRUE(waitFor([&] { return !relation->isWaitingForApproval(); }));
    EXPECT_EQ(countOf("GetNotification"), polls + 1) << "one poll took it";
    EXPECT_EQ(StatusHUDView::HUDForView(*relation->view()), nullptr);
    ASSERT_TRUE(waitFor([&] { return countOf("GetDeviceList") > lists; }));
    ASSERT_TRUE(waitForTheLeaving(race.resignType));
    harness.settle();
    EXPECT_EQ(defaults().string("binnumber"), kAdministeredWatch);
    EXPECT_EQ(DataManager::shareInstance().isSelect(std::string(kAdministeredWatch)).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Races, ApprovalWaitTest,
                         ::testing::Values(PollRace{"TheHomePollTakesItThenBackToTheContainer", true, 1, 0},
                                           PollRace{"TheWaitsPollTakesItThenBackToTheContainer", false, 1, 0},
                                           PollRace{"TheHomePollTakesItThenANewContainer", true, 2, 1},
                                           PollRace{"TheWaitsPollTakesItThenANewContainer", false, 2, 1}),
                         shell::testing::caseName<PollRace>);

// A parent whose request already waits for the administrator types the number again: the check
// answers Code 5 and names no watch, so the typed-number screen waits for the first entry of type 3,
// here taken by the home screen's poll beneath.
TEST_F(ContainerApprovalTest, ATypedNumberWhoseRequestAlreadyWaitsEndsOnTheFirstApproval) {
    const core::MonoTime homePollStart = pushContainer();
    ASSERT_TRUE(service.requestAssociation("2001", "1002"));
    defaults().set("AddDeviceID", "2999"); // an earlier binding's
    defaults().set("resignType", 0);
    const auto typed = openTypedNumber();
    halfAPeriodAfterATickOf(homePollStart);
    harness.type(*typed->IMEITextField(), kAdministeredWatch);
    ASSERT_TRUE(waitForRequests(1, [&] { harness.tap(core::localized("OK")); }));
    ASSERT_TRUE(waitFor([&] { return typed->isWaitingForApproval(); }));
    EXPECT_EQ(harness.lastToast(), core::localized("wait_admin_confirm"));
    EXPECT_EQ(defaults().string("AddDeviceID"), "");

    const std::size_t polls = countOf("GetNotification");
    ASSERT_TRUE(service.approveAssociation("2001", "1002"));
    harness.advance(HomePoll::kPollSeconds / 2); // the home screen's poll asks first
    ASSERT_TRUE(waitFor([&] { return !typed->isWaitingForApproval(); }));
    EXPECT_EQ(countOf("GetNotification"), polls + 1);
    ASSERT_TRUE(waitFor([&] { return navigation->topViewController() == container; }));
    EXPECT_EQ(DataManager::shareInstance().isSelect(std::string(kAdministeredWatch)).size(), 1u);
}

// The same race on the system's clock, as a parent meets it: the approval comes at once, and the
// home screen's poll, which started first, asks first.
TEST_F(ContainerApprovalTest, OnARealClockTheHomePollsEntryEndsTheWait) {
    const ui::testing::SystemClockScope realClock(harness.clock());
    pushContainer();
    defaults().set("resignType", 0);
    const auto typed = openTypedNumber(RelationStep::kBindFurtherWatch);
    checkNumber(*typed, kAdministeredWatch);
    ASSERT_TRUE(waitFor([&] { return top<EditHeadAndNameViewController>() != nullptr; }));
    const auto relation = top<EditHeadAndNameViewController>();
    ASSERT_TRUE(waitForRequests(1, [&] { harness.tap("下一步"); }));
    ASSERT_TRUE(waitFor([&] { return relation->isWaitingForApproval(); }));
    ASSERT_TRUE(service.approveAssociation("2001", "1002"));
    const auto realPeriod = std::chrono::milliseconds(static_cast<int>(HomePoll::kPollSeconds * 1000) + 2000);
    ASSERT_TRUE(
        core::RunLoop::main().runUntil([&] { return !relation->isWaitingForApproval(); }, realPeriod));
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return navigation->topViewController() == container; },
                                               std::chrono::seconds(5)));
    EXPECT_FALSE(DataManager::shareInstance().isSelect(std::string(kAdministeredWatch)).empty());
}

// A phone that still holds another account's current watch binds this account's first: once
// approved, the new home screen shows the bound watch, not an empty map.
TEST_F(BindingFlowTest, AFirstBindingOnAPhoneKeepingAnotherAccountsWatchShowsTheBoundWatch) {
    defaults().set("binnumber", "860000000000006"); // Device parent's, from an earlier sign-in
    const auto relation = relationWaitingForApproval();
    ASSERT_TRUE(relation->isWaitingForApproval());
    ASSERT_TRUE(service.approveAssociation("2001", "1002"));
    pollOnce();
    ASSERT_TRUE(waitFor([&] { return top<SideslipViewController>() != nullptr; }));
    harness.settle();
    const auto container = top<SideslipViewController>();
    ASSERT_NE(container, nullptr) << "the home screen found its watch";
    EXPECT_EQ(defaults().string("binnumber"), kAdministeredWatch);
    EXPECT_EQ(container->mainControl()->nameLabel()->text(), "Lily");
    EXPECT_EQ(container->mainControl()->addressLabel()->text().find(core::localized("Temporarily_no_data")),
              std::string::npos);
}

TEST_F(BindingFlowTest, GoingBackDuringTheWaitStopsThePoll) {
    const auto relation = relationWaitingForApproval();
    ASSERT_TRUE(relation->isWaitingForApproval());
    // A second "wait" answer keeps the one overlay and poll.
    ASSERT_TRUE(waitForRequests(1, [&] { harness.tap("下一步"); }));
    harness.settle();
    EXPECT_EQ(countOf("LinkDevice"), 2u);
    harness.tap(*harness.findImage("back_normal"));
    harness.settle();
    EXPECT_FALSE(relation->isWaitingForApproval());
    const std::size_t polls = countOf("GetNotification");
    harness.advance(20.0);
    EXPECT_EQ(countOf("GetNotification"), polls);
}

// The check of a watch that needs a name names it, or (a service that leaves "DeviceId" out) does
// not: then the wait ends on the first entry of type 3.
class NamedBindingTest : public BindingFlowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NamedBindingTest, AWatchThatNeedsANameIsNamedAndBound) {
    if (!GetParam())
        service.setResultText("LinkDeviceCheck", R"({"Code":2,"Message":"device_needs_name"})");
    defaults().set("AddDeviceID", "2001"); // an earlier binding's
    defaults().set("resignType", 1);
    const auto typed = openTypedNumber();
    checkNumber(*typed, kUnnamedWatch);
    ASSERT_NE(harness.alert(), nullptr);
    harness.type(*harness.requireAlert().textFieldAtIndex(0), "Ada");
    std::vector<std::string> posted;
    const auto owner = std::make_shared<int>();
    core::NotificationCenter::shared().addObserver(owner, "changeHeadImage", [&](const core::Notification&) {
        posted.push_back(defaults().string("binnumber").value_or(""));
    });
    ASSERT_TRUE(waitForRequests(1, [&] { harness.answerAlert(core::localized("OK")); }));
    ASSERT_TRUE(waitFor([&] { return typed->isWaitingForApproval(); }));
    EXPECT_EQ(defaults().string("AddDeviceID"), GetParam() ? "2004" : "");
    EXPECT_EQ(lastParameters("LinkDevice")[1], (std::pair<std::string, std::string>{"name", "Ada"}));
    pollOnce();
    ASSERT_TRUE(waitFor([&] { return top<SideslipViewController>() != nullptr; }));
    EXPECT_EQ(posted, std::vector<std::string>{kUnnamedWatch}); // posted once the list was stored
    EXPECT_EQ(DataManager::shareInstance().getAllFavourie().front().BabyName, "Ada");
}

INSTANTIATE_TEST_SUITE_P(ByTheCheckNamingTheWatch, NamedBindingTest, ::testing::Bool());

TEST_F(BindingFlowTest, TheAdministratorsConfirmationRemovesThatWatchsPendingRowOnly) {
    defaults().set("LoginId", "1001");
    DataManager& manager = DataManager::shareInstance();
    for (const char* bindNumber : {"860000000000001", "860000000000002"}) {
        DeviceModel watch;
        watch.BindNumber = bindNumber;
        watch.DeviceID = std::string(bindNumber) == "860000000000001" ? "2001" : "2002";
        manager.addFavourite(watch);
        ContactModel pending;
        pending.BindNumber = bindNumber;
        pending.DeviceContactId = PendingAssociationRow::kDeviceContactId;
        pending.ObjectId = "1002";
        manager.addContactTable(pending);
    }
    ASSERT_TRUE(service.requestAssociation("2001", "1002"));
    int refreshes = 0;
    const auto owner = std::make_shared<int>();
    core::NotificationCenter::shared().addObserver(owner, "refreshBook",
                                                   [&](const core::Notification&) { ++refreshes; });
    push(std::make_shared<EditHeadAndNameViewController>(
        RelationStep{RelationStep::kAnswerRequest, WatchArgument::answering({"2001", "1002"})}));
    ASSERT_TRUE(waitForRequests(1, [&] { harness.tap("下一步"); }));
    ASSERT_TRUE(waitFor([&] { return refreshes == 1; }));
    harness.settle();

    EXPECT_TRUE(manager.isSelectContactTable(std::string("860000000000001")).empty());
    EXPECT_EQ(manager.isSelectContactTable(std::string("860000000000002")).size(), 1u);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(lastParameters("LinkDeviceConfirm").back(),
              (std::pair<std::string, std::string>{"confirm", "1"}));
    EXPECT_EQ(watchesBoundTo("1002"), std::vector<std::string>{"2001"});
}

TEST_F(BindingFlowTest, TheNextStepFollowsTheStepHanded) {
    DataManager& manager = DataManager::shareInstance();
    defaults().set("binnumber", kAdministeredWatch);
    defaults().set("bindNumber", "860000000000005");
    ContactModel entry;
    entry.BindNumber = kAdministeredWatch;
    entry.DeviceContactId = "3001";
    manager.addContactTable(entry);
    // The answers are for a watch the account holds.
    DeviceModel watch;
    watch.BindNumber = kAdministeredWatch;
    watch.DeviceID = "2001";
    manager.addFavourite(watch);
    struct Case {
        int editWatch;
        bool withContact;      // step 3: the contact edited handed
        const char* requester; // steps 4 and 100: the request answered
        const char* action; // nullptr: nothing is sent
        long long resignType;
    };
    // The bindings last: the watch list they fetch replaces the stored phone book.
    const Case cases[] = {
        {3, true, nullptr, "EditRelation", -1},
        {3, false, nullptr, nullptr, -1},
        {0, false, nullptr, nullptr, 5},
        {4, false, "1003", "LinkDeviceConfirm", -1},
        {100, false, "1004", "LinkDeviceConfirm", -1},
        {7, false, nullptr, nullptr, -1},
        {1, false, nullptr, "LinkDevice", 0},
        {2, false, nullptr, "LinkDevice", 1},
    };
    for (const Case& row : cases) {
        RelationStep step{row.editWatch};
        if (row.editWatch == 0 || row.editWatch == 3)
            step.watch = WatchArgument::withBindNumber(kAdministeredWatch);
        if (row.requester)
            step.watch = WatchArgument::answering({"2001", row.requester});
        if (row.withContact)
            step.contact = entry;
        defaults().set("resignType", -1);
        push(std::make_shared<EditHeadAndNameViewController>(step));
        const std::size_t before = service.requestCount();
        if (row.action) {
            // Counted by action: a binding's reply sends "GetDeviceList" after it.
            const std::size_t sent = countOf(row.action);
            harness.tap("下一步");
            ASSERT_TRUE(waitFor([&] { return countOf(row.action) > sent; })) << row.editWatch;
        } else {
            harness.tap("下一步");
            harness.settle();
            EXPECT_EQ(service.requestCount(), before) << row.editWatch;
        }
        EXPECT_EQ(defaults().integer("resignType"), row.resignType) << row.editWatch;
        if (row.editWatch == 0) {
            EXPECT_NE(top<AddNameViewController>(), nullptr);
        }
        navigation->popToRootViewController(false);
        harness.settle();
    }
    // Untouched, the screen sends father's code and name.
    const auto relation = lastParameters("LinkDevice");
    ASSERT_EQ(relation.size(), 6u);
    EXPECT_EQ(relation[1], (std::pair<std::string, std::string>{"photo", "1"}));
    EXPECT_EQ(relation[2], (std::pair<std::string, std::string>{"name", core::localized("father")}));
    EXPECT_EQ(relation[3], (std::pair<std::string, std::string>{"bindNumber", "860000000000005"}));
    EXPECT_EQ(lastParameters("EditRelation").back(),
              (std::pair<std::string, std::string>{"deviceContactId", "3001"}));
}

// The choice stays the screen's until "next" writes it (a step that sends nothing here).
TEST_F(BindingFlowTest, TheCustomNameIsCutToEightUnitsButNotDuringAComposition) {
    defaults().set("resignType", -1);
    const auto relation = std::make_shared<EditHeadAndNameViewController>(RelationStep{7});
    push(relation);
    const auto openCustom = [&]() -> ui::TextField& {
        harness.tap(*relation->relationButton(EditHeadAndNameViewController::kCustomTag));
        return *harness.requireAlert().textFieldAtIndex(0);
    };
    ui::TextField& latin = openCustom();
    harness.type(latin, "Godmother");
    EXPECT_EQ(latin.text(), "Godmothe");
    harness.answerAlert(core::localized("cancel"));
    EXPECT_EQ(defaults().integer("resignType"), -1) << "nothing is written before next";
    harness.tap("下一步");
    EXPECT_EQ(defaults().integer("headType"), 7);
    EXPECT_EQ(defaults().string("Chenghu"), core::localized("father"));
    EXPECT_EQ(defaults().integer("resignType"), -1) << "no custom name confirmed";

    ui::TextField::setTextInputModePrimaryLanguage("zh-Hans");
    ui::TextField& chinese = openCustom();
    harness.type(chinese, "干妈");
    chinese.setMarkedText("ganbabaganbaba");
    EXPECT_EQ(core::utf16Length(chinese.text()), 16u); // composing: not cut yet
    chinese.unmarkText();
    harness.type(chinese, "的");
    EXPECT_EQ(core::utf16Length(chinese.text()), 8u);
    harness.answerAlert(core::localized("OK"));
    ui::TextField::setTextInputModePrimaryLanguage("en-US");
    harness.tap("下一步");
    EXPECT_EQ(core::utf16Length(defaults().string("Chenghu").value_or("")), 8u);
    EXPECT_EQ(defaults().integer("resignType"), 5);
    EXPECT_EQ(relation->relationLabel(EditHeadAndNameViewController::kCustomTag)->text(),
              defaults().string("Chenghu"));

    openCustom();
    harness.answerAlert(core::localized("OK"));
    harness.tap("下一步");
    EXPECT_EQ(defaults().string("Chenghu"), core::localized("custom"));
}

} // namespace

namespace {

TEST_F(BindingFlowTest, AnEmptyWatchListKeepsTheStoredWatches) {
    DeviceModel stored;
    stored.BindNumber = kAdministeredWatch;
    DataManager::shareInstance().addFavourite(stored);
    defaults().set("binnumber", kAdministeredWatch);
    BindingCompletion::storeWatchList(nlohmann::json{{"Code", 1}, {"deviceList", nlohmann::json::array()}},
                                      BindingCompletion::CurrentWatch::FirstListed);
    EXPECT_EQ(DataManager::shareInstance().getAllFavourie().size(), 1u);
    EXPECT_EQ(defaults().string("binnumber"), kAdministeredWatch);
}

} // namespace

namespace {

// A watch's pending rows, by requester.
std::vector<std::string> pendingRequesters(const char* bindNumber) {
    std::vector<std::string> requesters;
    for (const ContactModel& row :
         DataManager::shareInstance().isSelectContactTable(std::string(bindNumber))) {
        if (PendingAssociationRow::isPending(row))
            requesters.push_back(row.ObjectId.value_or(""));
    }
    return requesters;
}

TEST_F(BindingFlowTest, APendingRowIsFiledOnceForItsRequesterAndRemovedForItAlone) {
    DataManager& manager = DataManager::shareInstance();
    DeviceModel requested;
    requested.DeviceID = "2002";
    requested.BindNumber = "860000000000002";
    manager.addFavourite(requested);
    const std::optional<std::string> current = kAdministeredWatch;
    const ContactModel grandma = PendingAssociationRow::make(manager, {"2002", "1005"}, "Grandma", current);
    const ContactModel uncle = PendingAssociationRow::make(manager, {"2002", "1003"}, "Uncle", current);
    ASSERT_TRUE(PendingAssociationRow::file(manager, grandma));
    ASSERT_TRUE(PendingAssociationRow::file(manager, uncle));
    ASSERT_TRUE(PendingAssociationRow::file(manager, grandma)) << "the same request again";
    EXPECT_EQ(pendingRequesters("860000000000002"), (std::vector<std::string>{"1005", "1003"}));
    const AssociationRequest request = PendingAssociationRow::requestOf(manager, uncle);
    EXPECT_TRUE(request.isSameAs({"2002", "1003"}));

    ASSERT_TRUE(PendingAssociationRow::remove(manager, {"2002", "1005"}));
    EXPECT_EQ(pendingRequesters("860000000000002"), std::vector<std::string>{"1003"});
}

// Rows stored before rows named their requester stand for the last request raised, which the
// launch names them with: an answer to that request removes them.
TEST_F(BindingFlowTest, PendingRowsFromBeforeAreGivenTheLastRequester) {
    DataManager& manager = DataManager::shareInstance();
    DeviceModel requested;
    requested.DeviceID = "2002";
    requested.BindNumber = "860000000000002";
    manager.addFavourite(requested);
    ContactModel before;
    before.BindNumber = "860000000000002";
    before.DeviceContactId = PendingAssociationRow::kDeviceContactId;
    before.Relationship = "Grandma";
    ASSERT_TRUE(manager.addContactTable(before));
    ASSERT_TRUE(PendingAssociationRow::nameRequesterOfRowsFromBefore(manager, std::string("1005")));
    EXPECT_EQ(pendingRequesters("860000000000002"), std::vector<std::string>{"1005"});
    ASSERT_TRUE(PendingAssociationRow::remove(manager, {"2002", "1005"}));
    EXPECT_TRUE(pendingRequesters("860000000000002").empty());
}

TEST(AssociationRequestsOfARun, ARequestIsAskedAboutOnceAndNeverAfterItWasAnswered) {
    AssociationRequests::forgetAll();
    EXPECT_TRUE(AssociationRequests::ask({"2001", "1002"}));
    EXPECT_FALSE(AssociationRequests::ask({"2001", "1002"}));
    EXPECT_FALSE(AssociationRequests::ask({"02001", "1002"})) << "the same watch, as a push may name it";
    EXPECT_TRUE(AssociationRequests::ask({"2001", "1005"})) << "another requester";
    AssociationRequests::answer({"2002", "1003"});
    EXPECT_TRUE(AssociationRequests::isAnswered({"2002", "1003"}));
    EXPECT_FALSE(AssociationRequests::ask({"2002", "1003"}));
    AssociationRequests::forgetAll();
}

TEST_F(BindingFlowTest, APendingRequestIsFiledUnderTheRequestedWatchWhenItIsStored) {
    DataManager& manager = DataManager::shareInstance();
    DeviceModel requested;
    requested.DeviceID = "2002";
    requested.BindNumber = "860000000000002";
    manager.addFavourite(requested);
    defaults().set("binnumber", kAdministeredWatch);
    const std::optional<std::string> current = kAdministeredWatch;
    EXPECT_EQ(PendingAssociationRow::make(manager, {"2002", "1003"}, "Grandma", current).BindNumber,
              "860000000000002");
    EXPECT_EQ(PendingAssociationRow::make(manager, {"2999", "1003"}, "Grandma", current).BindNumber,
              kAdministeredWatch);
}

} // namespace

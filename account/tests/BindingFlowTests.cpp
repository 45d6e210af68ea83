#include "account/AddWatchTextViewController.h"
#include "account/BindingCompletion.h"
#include "account/EditHeadAndNameViewController.h"
#include "account/LoginViewController.h"
#include "account/PendingAssociationRow.h"
#include "account/WatchListImport.h"
#include "account/tests/BindingTest.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Text.h"
#include "platform/gfx/Contrast.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/PictureContrast.h"
#include "platform/ui/render/Screenshot.h"
#include "platform/ui/render/TextLayout.h"
#include "settings/AddNameViewController.h"
#include "shell/SideslipViewController.h"
#include "store/DataManager.h"
#include "widgets/StatusHUDView.h"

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

    std::shared_ptr<AddWatchTextViewController> openTypedNumber() {
        auto typed = std::make_shared<AddWatchTextViewController>();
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
            return harness.toasts().size() > toasts || navigation->topViewController() != before || harness.alert();
        }));
        harness.settle();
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

// The binding of an administered watch, through the typed number, the relation screen and the wait,
// leaving by resignType as the row says.
class ApprovalWaitTest : public BindingFlowTest, public ::testing::WithParamInterface<int> {};

TEST_P(ApprovalWaitTest, TheAdministratorsApprovalEndsTheWaitAndTheScreenLeavesByResignType) {
    ui::render::TextLayout::installAsFontMeasurer(); // the overlay wraps its text as it is drawn
    const auto container = SideslipViewController::makeSignedIn();
    push(container);
    // The container's watch list of an account without a watch answers Code 2: it asks for a name.
    ASSERT_TRUE(waitFor([&] { return harness.alert() != nullptr; }));
    harness.answerAlert(0);
    // The service hands each poll entry out once: the home screen's poll beneath would take the approval.
    core::NotificationCenter::shared().post("threadExit");
    harness.settle();
    const std::size_t lists = countOf("GetDeviceList");
    defaults().set("editWatch", 1);
    const auto typed = openTypedNumber();
    checkNumber(*typed, kAdministeredWatch);
    const auto relation = top<EditHeadAndNameViewController>();
    ASSERT_NE(relation, nullptr);
    ASSERT_TRUE(waitForRequests(1, [&] { harness.tap("下一步"); }));
    ASSERT_TRUE(waitFor([&] { return relation->isWaitingForApproval(); }));
    harness.settle();
    const auto overlay = StatusHUDView::HUDForView(*relation->view());
    ASSERT_NE(overlay, nullptr);
    // Its whole sentence reads over the relation buttons beneath (16 points: body text).
    picture("approval_wait");
    const auto shot = ui::render::Screenshot::image(*harness.window());
    EXPECT_GE(ui::render::contrastInWindowPicture(*shot, *overlay->subviews().back()),
              gfx::kBodyTextContrast);

    pollOnce(); // nothing approved yet: the wait goes on
    EXPECT_TRUE(relation->isWaitingForApproval());
    defaults().set("resignType", GetParam());
    ASSERT_TRUE(service.approveAssociation("2001", "1002"));
    pollOnce();
    ASSERT_TRUE(waitFor([&] {
        return countOf("GetDeviceList") > lists && !DataManager::shareInstance().getAllFavourie().empty();
    }));
    harness.settle();

    EXPECT_FALSE(relation->isWaitingForApproval());
    EXPECT_EQ(StatusHUDView::HUDForView(*relation->view()), nullptr);
    EXPECT_EQ(defaults().string("binnumber"), kAdministeredWatch);
    switch (GetParam()) {
    case 0:
        EXPECT_EQ(navigation->topViewController(), container);
        break;
    case 1:
        EXPECT_NE(top<SideslipViewController>(), nullptr);
        EXPECT_NE(navigation->topViewController(), container);
        break;
    default:
        EXPECT_EQ(navigation->topViewController(), relation);
    }
}

INSTANTIATE_TEST_SUITE_P(ByResignType, ApprovalWaitTest, ::testing::Values(0, 1, 5));

TEST_F(BindingFlowTest, GoingBackDuringTheWaitStopsThePoll) {
    defaults().set("editWatch", 2);
    defaults().set("bindNumber", kAdministeredWatch);
    const auto relation = std::make_shared<EditHeadAndNameViewController>();
    push(relation);
    ASSERT_TRUE(waitForRequests(1, [&] { harness.tap("下一步"); }));
    ASSERT_TRUE(waitFor([&] { return relation->isWaitingForApproval(); }));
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

TEST_F(BindingFlowTest, AWatchThatNeedsANameIsNamedAndBound) {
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
    EXPECT_EQ(lastParameters("LinkDevice")[1], (std::pair<std::string, std::string>{"name", "Ada"}));
    pollOnce();
    ASSERT_TRUE(waitFor([&] { return top<SideslipViewController>() != nullptr; }));
    EXPECT_EQ(posted, std::vector<std::string>{kUnnamedWatch}); // posted once the list was stored
    EXPECT_EQ(DataManager::shareInstance().getAllFavourie().front().BabyName, "Ada");
}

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
        manager.addContactTable(pending);
    }
    ASSERT_TRUE(service.requestAssociation("2001", "1002"));
    defaults().set("NODeviceID", "2001");
    defaults().set("NOUseID", "1002");
    defaults().set("editWatch", 4);
    int refreshes = 0;
    const auto owner = std::make_shared<int>();
    core::NotificationCenter::shared().addObserver(owner, "refreshBook",
                                                          [&](const core::Notification&) { ++refreshes; });
    push(std::make_shared<EditHeadAndNameViewController>());
    ASSERT_TRUE(waitForRequests(1, [&] { harness.tap("下一步"); }));
    ASSERT_TRUE(waitFor([&] { return refreshes == 1; }));
    harness.settle();

    EXPECT_TRUE(manager.isSelectContactTable(std::string("860000000000001")).empty());
    EXPECT_EQ(manager.isSelectContactTable(std::string("860000000000002")).size(), 1u);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(lastParameters("LinkDeviceConfirm").back(), (std::pair<std::string, std::string>{"confirm", "1"}));
    EXPECT_EQ(watchesBoundTo("1002"), std::vector<std::string>{"2001"});
}

TEST_F(BindingFlowTest, TheNextStepFollowsEditWatch) {
    DataManager& manager = DataManager::shareInstance();
    defaults().set("binnumber", kAdministeredWatch);
    defaults().set("bindNumber", "860000000000005");
    defaults().set("NODeviceID", "2001");
    defaults().set("NOUseID", "1003");
    ContactModel entry;
    entry.BindNumber = kAdministeredWatch;
    entry.DeviceContactId = "3001";
    manager.addContactTable(entry);
    struct Case {
        int editWatch;
        long long selectIndex;
        const char* action; // nullptr: nothing is sent
        long long resignType;
    };
    // The bindings last: the watch list they fetch replaces the stored phone book.
    const Case cases[] = {
        {3, 0, "EditRelation", -1},        {3, 7, nullptr, -1}, {0, 0, nullptr, 5},
        {4, 0, "LinkDeviceConfirm", -1},   {100, 0, "LinkDeviceConfirm", -1},
        {7, 0, nullptr, -1},               {1, 0, "LinkDevice", 0}, {2, 0, "LinkDevice", 1},
    };
    for (const Case& row : cases) {
        defaults().set("editWatch", row.editWatch);
        defaults().set("selectIndex", row.selectIndex);
        defaults().set("resignType", -1);
        push(std::make_shared<EditHeadAndNameViewController>());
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
    EXPECT_EQ(lastParameters("EditRelation").back(), (std::pair<std::string, std::string>{"deviceContactId", "3001"}));
}

TEST_F(BindingFlowTest, TheCustomNameIsCutToEightUnitsButNotDuringAComposition) {
    const auto relation = std::make_shared<EditHeadAndNameViewController>();
    push(relation);
    const auto openCustom = [&]() -> ui::TextField& {
        harness.tap(*relation->relationButton(EditHeadAndNameViewController::kCustomTag));
        return *harness.requireAlert().textFieldAtIndex(0);
    };
    ui::TextField& latin = openCustom();
    EXPECT_EQ(defaults().integer("headType"), 7);
    harness.type(latin, "Godmother");
    EXPECT_EQ(latin.text(), "Godmothe");
    harness.answerAlert(core::localized("cancel"));
    EXPECT_EQ(defaults().string("Chenghu"), core::localized("father"));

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
    EXPECT_EQ(core::utf16Length(defaults().string("Chenghu").value_or("")), 8u);
    EXPECT_EQ(defaults().integer("resignType"), 5);
    EXPECT_EQ(relation->relationLabel(EditHeadAndNameViewController::kCustomTag)->text(), defaults().string("Chenghu"));

    openCustom();
    harness.answerAlert(core::localized("OK"));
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

TEST_F(BindingFlowTest, APendingRequestIsFiledUnderTheRequestedWatchWhenItIsStored) {
    DataManager& manager = DataManager::shareInstance();
    DeviceModel requested;
    requested.DeviceID = "2002";
    requested.BindNumber = "860000000000002";
    manager.addFavourite(requested);
    defaults().set("binnumber", kAdministeredWatch);
    EXPECT_EQ(PendingAssociationRow::make(manager, "2002", "Grandma").BindNumber, "860000000000002");
    EXPECT_EQ(PendingAssociationRow::make(manager, "2999", "Grandma").BindNumber, kAdministeredWatch);
}

} // namespace

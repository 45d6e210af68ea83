// How every screen that shows a failing reply's "Message" shows it: as received, or looked up in the
// localisation tables (a ready text then shows unchanged).
#include "account/AddWatchTextViewController.h"
#include "account/BabyListViewController.h"
#include "account/ChangePasswordViewController.h"
#include "account/EditHeadAndNameViewController.h"
#include "account/ForgetOneViewController.h"
#include "account/ForgetTwoViewController.h"
#include "account/LoginViewController.h"
#include "account/QRCodeViewController.h"
#include "account/ResignOneViewController.h"
#include "account/ResignThreeViewController.h"
#include "account/ResignTwoViewController.h"
#include "location/ElectronicMapViewController.h"
#include "location/HistoryViewController.h"
#include "location/LocationViewController.h"
#include "location/SchoolGuardianViewController.h"
#include "messages/FeedbackViewController.h"
#include "messages/MessageNotiViewController.h"
#include "messages/MyFeedbackViewController.h"
#include "messages/PhotoViewController.h"
#include "platform/core/Localization.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "settings/AddNameViewController.h"
#include "settings/BookViewController.h"
#include "settings/FriendListViewController.h"
#include "settings/HealthTableViewCell.h"
#include "settings/HealthViewController.h"
#include "settings/WatchSetAlarmViewController.h"
#include "settings/WatchSetViewController.h"
#include "settings/tests/ContactsScreenTest.h"
#include "shell/CenterViewController.h"
#include "shell/SideslipViewController.h"

#include <functional>
#include <type_traits>

namespace {

// A key of the tables that no screen shows of its own, so that its text and the key itself tell the
// two ways apart.
constexpr const char* kKey = "parameter_error";
// The reply each listed action gets while its case runs: an object whose Message is kKey, so
// whatever the screen toasts is either that key unchanged or its looked-up text, and nothing else
// can pass for either.
constexpr const char* kRefusal = R"({"Code":7,"Message":"parameter_error"})";
// The watch number that the scanning cases scan and the relation case binds, so each of them
// reaches its linking request.
constexpr const char* kOtherWatch = "860000000000009";

// Declared ahead because MessageCase's send takes the fixture by reference before the fixture's
// class is defined.
class FailingReplyMessageTest;

// Which of the two texts a screen must toast; the test derives from it both the expected toast and
// the one that must not appear.
enum class Shown { AsReceived, LookedUp };

// One row of the table that cases() returns; the test runs the rows in order, each starting from
// the root container.
struct MessageCase {
    // Only a label: the test puts it in the trace so that a failure names the screen.
    const char* screen;
    const char* action; // the request whose reply is refused
    Shown shown;
    std::function<void(FailingReplyMessageTest&)> send; // reaches the screen and makes the request
};

// The cases reach the screens through what ContactsScreenTest provides (navigation, harness,
// service, defaults, open, made); this class adds only the table and three helpers.
class FailingReplyMessageTest : public ContactsScreenTest {
protected:
    // Every screen that shows a failing reply's Message, and how it shows it.
    static std::vector<MessageCase> cases();

    // Pushes the given screen, or one made here when none is given. The if constexpr keeps
    // made<Screen> away from types that can be built neither from nothing nor from a
    // WatchArgument, such as the relation screen, which its case builds with a RelationStep and
    // passes in. Settling afterwards lets the screen's appearance work run before the case goes
    // on; for some screens that work is the refused request itself.
    template <typename Screen> std::shared_ptr<Screen> pushed(std::shared_ptr<Screen> screen = nullptr) {
        if constexpr (std::is_default_constructible_v<Screen> || std::is_constructible_v<Screen, WatchArgument>)
            if (!screen)
                screen = made<Screen>();
        navigation->pushViewController(screen, false);
        harness.settle();
        return screen;
    }
    // The scanner on top, reading the code.
    void scanOnTop(const std::string& text) {
        // A fatal assertion here returns only from this helper; the case's send then ends without
        // a scan, and the test fails when no request arrives.
        const auto scanner = top<QRCodeViewController>();
        ASSERT_TRUE(scanner);
        scan(*scanner, text);
    }
    // The second screen of the navigation stack, the one the test pops back to after each case;
    // null when that screen is not a SideslipViewController.
    std::shared_ptr<SideslipViewController> container() {
        return std::dynamic_pointer_cast<SideslipViewController>(navigation->viewControllers().at(1));
    }
};

// The list: every screen whose reply handling shows a failing reply's Message, found by searching the
// screens' sources for what shows it: `shownMessage()`, `reply->message` and `reply.message`,
// `toastMessage(`, a toast of the object's "Message" (`textOf(`/`jsonText(` with "Message"), and the
// callers of `serviceReplyConvention` that leave its refusals toasted (the default). Not listed: the
// screens whose refusals show texts of their own or nothing (the class times, the home and school
// places, the fence list, the power schedule, the sleep periods, the chat, the message record, the
// short messages and the application settings), and the typed bind number, which shows only an
// accepted binding's Message.
std::vector<MessageCase> FailingReplyMessageTest::cases() {
    using T = FailingReplyMessageTest;
    // The first nine rows expect the Message as received, the rest its looked-up text; each send
    // only has to make the request go out, and the test then checks the toast.
    return {
        {"home screen", "RefreshDeviceState", Shown::AsReceived,
         [](T& t) { t.container()->mainControl()->watchPhone(); }},
        {"child's profile", "UpdateDevice", Shown::AsReceived,
         [](T& t) {
             auto profile = t.open<BabyListViewController>("showBabyList");
             t.defaults().set("babyName", "Lily Ann");
             profile->saveBuuton();
         }},
        {"change of password", "ChangePassword", Shown::AsReceived,
         [](T& t) {
             auto screen = t.pushed<ChangePasswordViewController>();
             // The same text in all three fields, so the new password and its repetition agree and
             // the screen sends the request.
             for (const auto& field : {screen->oldPasswordTextField(), screen->passwordTextField(),
                                       screen->againPasswordTextField()})
                 t.harness.type(*field, "fresh1");
             screen->finishAction();
         }},
        {"history track", "GetDeviceHistory", Shown::AsReceived,
         [](T& t) { t.open<HistoryViewController>("showHistory"); }},
        {"phone book", "DeleteContact", Shown::AsReceived,
         [](T& t) {
             auto book = t.open<BookViewController>("showBook");
             // Lets the book's list land before a row is chosen; the row, the sheet's button and
             // the alert's OK together lead to the DeleteContact request.
             t.harness.runPending();
             t.harness.selectRow(*book->tableView(), {0, 2});
             t.harness.chooseInActionSheet(2);
             t.harness.answerAlert(core::localized("OK"));
         }},
        {"adding a contact", "AddContact", Shown::AsReceived,
         [](T& t) {
             auto adding = t.pushed<AddNameViewController>();
             t.harness.type(*adding->phoneLabel(), "13911112222");
             adding->saveButton();
         }},
        {"friend list", "GetBabyFriendList", Shown::AsReceived,
         [](T& t) { t.open<FriendListViewController>("showFriendList"); }},
        {"photos", "GetDevicePhoto", Shown::AsReceived,
         [](T& t) { t.open<PhotoViewController>("showPhotoView"); }},
        {"notification preferences", "UpdateNotification", Shown::AsReceived,
         [](T& t) { t.pushed<MessageNotiViewController>()->save(); }},

        {"sign-in", "Login", Shown::LookedUp,
         [](T& t) {
             auto login = t.pushed<LoginViewController>();
             // Each field is cleared before typing, so the typed text does not join whatever the
             // screen already shows there.
             t.harness.clear(*login->userTextfield());
             t.harness.type(*login->userTextfield(), kDemoAccount);
             t.harness.clear(*login->passwordTextField());
             t.harness.type(*login->passwordTextField(), kDemoPassword);
             t.harness.tap(*login->loginBtn());
         }},
        {"registration, first step", "RegisterCheck", Shown::LookedUp,
         [](T& t) {
             auto screen = t.pushed<ResignOneViewController>();
             t.harness.type(*screen->phoneNumberTextField(), "13900000009");
             t.harness.type(*screen->phoneNumberTwoTextField(), "13900000009");
             screen->doNext();
         }},
        {"registration, second step", "Register", Shown::LookedUp,
         [](T& t) {
             t.defaults().set("phoneNum", "13900000009");
             auto screen = t.pushed<ResignTwoViewController>();
             // The code typed is the one the screen itself holds, so its check passes and Register
             // goes out.
             t.harness.type(*screen->checkNum(), screen->changeString());
             t.harness.type(*screen->passwordTextField(), "fresh1");
             t.harness.type(*screen->againPassWord(), "fresh1");
             screen->doNext();
         }},
        {"registration, third step", "LinkDeviceCheck", Shown::LookedUp,
         [](T& t) {
             // qrcView brings up the scanner; settling puts it on top before scanOnTop looks for
             // it.
             t.pushed<ResignThreeViewController>()->qrcView();
             t.harness.settle();
             t.scanOnTop(kOtherWatch);
         }},
        {"recovery, first step", "ForgotCheck", Shown::LookedUp,
         [](T& t) {
             auto screen = t.pushed<ForgetOneViewController>();
             t.harness.type(*screen->phoneNumberTextField(), "13800000001");
             screen->doNext();
             t.harness.settle();
             t.scanOnTop(kOtherWatch);
         }},
        {"recovery, second step", "Forgot", Shown::LookedUp,
         [](T& t) {
             t.defaults().set("phoneNum", "13800000001");
             auto screen = t.pushed<ForgetTwoViewController>();
             t.harness.type(*screen->checkNum(), "1234");
             t.harness.type(*screen->passwordTextField(), "fresh1");
             t.harness.type(*screen->againPassWord(), "fresh1");
             screen->doNext();
         }},
        {"relation screen", "LinkDevice", Shown::LookedUp,
         [](T& t) {
             // Stored before the push for the relation screen to read; the screen is built here
             // for the first watch's binding, and pushed takes it as given.
             t.defaults().set("bindNumber", kOtherWatch);
             t.pushed(std::make_shared<EditHeadAndNameViewController>(
                 RelationStep{RelationStep::kBindFirstWatch}));
             t.harness.tap("下一步");
         }},
        {"root container's scanner", "LinkDeviceCheck", Shown::LookedUp,
         [](T& t) {
             // The root container opens its own scanner here, a second way to LinkDeviceCheck
             // beside the third registration step.
             t.container()->showAddView();
             t.harness.settle();
             t.scanOnTop(kOtherWatch);
         }},
        {"location screen", "GetAddress", Shown::LookedUp,
         [](T& t) {
             // A position and a time stored before the push; the screen reads them when it
             // appears, and the address request for them is the one refused.
             t.defaults().set("MapLat", "22.5431");
             t.defaults().set("MapLng", "114.0579");
             t.defaults().set("MapTime", "2026-12-17 08:00");
             t.pushed<LocationViewController>();
         }},
        {"school guardian", "SchoolGuardian", Shown::LookedUp,
         [](T& t) { t.open<SchoolGuardianViewController>("showSchool"); }},
        {"geofence editor", "SaveGeoFence", Shown::LookedUp,
         [](T& t) {
             // These three stored values set the editor's mode before it is pushed; a tap on the
             // map, submit, a name and confirm then send SaveGeoFence.
             t.defaults().set("addOrEdit", "1");
             t.defaults().set("eleType", "0");
             t.defaults().set("eleMapType", "0");
             auto editor = t.pushed<ElectronicMapViewController>();
             editor->tapAt({22.5431, 114.0579});
             t.harness.tap(*editor->submitButton());
             t.harness.type(*editor->nameTextView(), "Park");
             t.harness.tap(*editor->confirmButton());
         }},
        {"watch settings", "SendDeviceCommand", Shown::LookedUp,
         [](T& t) {
             auto settings = t.open<WatchSetViewController>("showWatchSet");
             // That row, then the alert's button at index 1, leads to SendDeviceCommand.
             t.harness.selectRow(*settings->tableView(), {3, 3});
             t.harness.settle();
             t.harness.answerAlert(1);
         }},
        {"alarms", "UpdateDeviceSet", Shown::LookedUp,
         [](T& t) { t.harness.tap(*t.pushed<WatchSetAlarmViewController>()->saveBtn()); }},
        {"health menu", "UpdateDeviceSet", Shown::LookedUp,
         [](T& t) {
             auto menu = t.open<HealthViewController>("showHealthManagement");
             // Lets the table fill so that the cell exists; a failed ASSERT_TRUE below ends only
             // this lambda, and the test then fails on the missing request.
             t.harness.runPending();
             auto row = std::dynamic_pointer_cast<HealthTableViewCell>(
                 menu->tableView()->cellForRowAtIndexPath({0, 0}));
             ASSERT_TRUE(row);
             t.harness.tap(*row->OnOff());
         }},
        {"feedback", "Feedback", Shown::LookedUp,
         [](T& t) {
             auto feedback = t.open<FeedbackViewController>("showProblem");
             t.harness.type(*feedback->textView(), "The strap is loose");
             feedback->sendFeedback();
         }},
        {"feedback answers", "GetFeedback", Shown::LookedUp,
         [](T& t) { t.pushed<MyFeedbackViewController>(); }},
    };
}

// A refused request's Message, given as a key of the tables: the screens whose replies are shown as
// received show the key itself, the others its text.
TEST_F(FailingReplyMessageTest, EachScreenShowsARefusalsMessageAsReceivedOrLookedUp) {
    // The text must differ from the key, or a screen that shows either one would pass both
    // expectations.
    const std::string text = core::localized(kKey);
    ASSERT_NE(text, kKey);
    // Taken once: every case ends by popping back to it.
    const auto container = navigation->viewControllers().at(1);
    for (const MessageCase& c : cases()) {
        SCOPED_TRACE(c.screen);
        // Only this action is refused; the refusal is reset at the case's end so that later cases'
        // other requests go through.
        service.setResultText(c.action, kRefusal);
        // Counted before the send so that only this case's toasts and requests count: a toast of
        // the same text from an earlier case cannot satisfy the search.
        const std::size_t before = harness.toasts().size();
        const std::size_t sent = countOf(c.action);
        c.send(*this);
        ASSERT_TRUE(waitFor([&] { return countOf(c.action) > sent; })) << "no " << c.action;
        const auto shownSince = [&](const std::string& shown) {
            const auto toasts = harness.toasts();
            // Searches from this case's first toast on; the cast turns the count into an iterator
            // offset.
            return std::find(toasts.begin() + static_cast<long>(before), toasts.end(), shown) != toasts.end();
        };
        // For a case shown as received, the expected toast is the key itself and its text must not
        // show; for a looked-up case it is the other way round.
        const std::string expected = c.shown == Shown::AsReceived ? kKey : text;
        const std::string other = c.shown == Shown::AsReceived ? text : kKey;
        EXPECT_TRUE(waitFor([&] { return shownSince(expected); })) << "shows " << expected;
        // Checked once, right after the expected toast appeared, and not waited for.
        EXPECT_FALSE(shownSince(other));
        service.setResultText(c.action, std::nullopt);
        navigation->popToViewController(container.get(), false);
        harness.settle();
        // Closes any alert the case left open, taking its cancel button or, when cancelButtonIndex
        // is negative, the first button, so the next case starts without an alert.
        while (ui::AlertView* alert = harness.alert())
            harness.answerAlert(std::max(alert->cancelButtonIndex(), 0));
    }
}

// The service writes the texts that those screens show as they stand in the account's language, so
// that a Chinese screen still reads Chinese.
TEST_F(FailingReplyMessageTest, TheServiceWritesTheTextsShownAsReceivedInTheAccountsLanguage) {
    // Signed in again with zh-Hans, Simplified Chinese, as the account's language.
    signInAgainIn("zh-Hans");
    auto adding = pushed<AddNameViewController>();
    harness.type(*adding->phoneLabel(), "13911112222");
    const std::size_t before = harness.toasts().size();
    ASSERT_TRUE(waitForAction("AddContact", [&] { adding->saveButton(); }));
    ASSERT_TRUE(waitFor([&] { return harness.toasts().size() > before; }));
    // The first toast after the save must be the Chinese text of contact_added, shown as the
    // service wrote it.
    EXPECT_EQ(harness.toasts().at(before), core::localizedIn("zh-Hans", "contact_added"));
    // Set back so that later tests read English texts.
    core::Localization::setLanguage("en");
}

} // namespace

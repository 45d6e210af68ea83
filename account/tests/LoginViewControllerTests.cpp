/*
 * Drives the sign-in form against the simulated service. Each test starts from a form that the
 * fixture shows after writing the token, language, version and remembered-password settings. Tests
 * type an account and password, then check the toasts, the requests sent, and what lands in the
 * settings, the keychain and the data store. They also check which screen ends on top of the
 * navigation stack. Further tests cover the permissions of files left on disk, the keyboard and
 * the raised form, pictures of the form in three languages, and replies that come after the
 * client's time-out.
 */
#include "account/EditHeadAndNameViewController.h"
#include "account/LoginViewController.h"
#include "account/QRCodeViewController.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Paths.h"
#include "platform/core/UserSettings.h"
#include "platform/device/Keychain.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/TextLayout.h"
#include "shell/HomePoll.h"
#include "shell/SideslipViewController.h"
#include "shell/tests/ScreenTest.h"
#include "store/DataManager.h"

#include <filesystem>
#include <sys/stat.h>

namespace {

class LoginViewControllerTest : public ScreenTest {
protected:
    // The settings are written before showSignIn so that the form and the Login request built from
    // it see them. The Login test expects pToken back as appleId, currentLanguage_phone as
    // language and currentVersion as version.
    void SetUp() override {
        ScreenTest::SetUp();
        defaults().set("pToken", "0a0b0c0d 01020304");
        defaults().set("currentLanguage_phone", "1");
        defaults().set("currentVersion", "10000");
        defaults().set("loginType", 1);
        // With passType "1" a newly loaded form fills in the remembered password. With "0" it
        // leaves the field empty, as the keychain test checks.
        defaults().set("passType", "1");
        login = showSignIn();
    }

    // A successful sign-in pushes the sideslip container over the form. After a failed one the
    // form stays on top.
    bool containerShown() const {
        return std::dynamic_pointer_cast<SideslipViewController>(navigation->topViewController()) != nullptr;
    }

    std::shared_ptr<LoginViewController> login;
};

// The service refuses this password. The test waits for the first toast, then checks that the form
// stays usable, nothing is pushed, no LoginId is stored and the typed text is kept.
TEST_F(LoginViewControllerTest, AWrongPasswordShowsTheRepliesMessage) {
    signIn(kDemoAccount, "654321");
    ASSERT_TRUE(waitFor([&] { return !harness.toasts().empty(); }));

    EXPECT_EQ(harness.lastToast(), core::localized("password_error"));
    EXPECT_TRUE(login->loginBtn()->isEnabled());
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_FALSE(defaults().contains("LoginId"));
    EXPECT_EQ(login->passwordTextField()->text(), "654321"); // the form keeps its contents
}

TEST_F(LoginViewControllerTest, AnEmptyPasswordSendsNothing) {
    // The request count is taken before the sign-in. An unchanged count after settle shows the
    // empty password was caught on the client.
    const std::size_t before = service.requestCount();
    signIn(kDemoAccount, "");
    harness.settle();
    EXPECT_EQ(harness.lastToast(), core::localized("input_password"));
    EXPECT_EQ(service.requestCount(), before);
}

TEST_F(LoginViewControllerTest, ATransportErrorShowsItsText) {
    // closeWithoutReply ends the Login request with no reply at all. The client must show its
    // generic internet-error toast, not a service message, and re-enable the button.
    service.setFaults("Login", simulator::FaultMode{.closeWithoutReply = true});
    signIn(kDemoAccount, kDemoPassword);
    ASSERT_TRUE(waitFor([&] { return !harness.toasts().empty(); }));

    EXPECT_EQ(harness.lastToast(), core::localized("waring_internet_error"));
    EXPECT_TRUE(login->loginBtn()->isEnabled());
    EXPECT_FALSE(containerShown());
}

TEST_F(LoginViewControllerTest, SignInStoresTheAccountImportsTheWatchesAndPushesTheContainer) {
    signInAsDemo();

    const auto requests = service.requests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0].action, "Login");
    // These are compared as an ordered list of pairs, so both the values and the order in which
    // the client writes them are checked. appleId, language and version come from the settings
    // written in SetUp.
    const std::vector<std::pair<std::string, std::string>> loginParameters{
        {"loginType", "2"},          {"phoneNumber", kDemoAccount},
        {"passWord", kDemoPassword}, {"appleId", "0a0b0c0d 01020304"},
        {"project", "Tallomir"},     {"language", "1"},
        {"version", "10000"}};
    EXPECT_EQ(requests[0].parameters, loginParameters);
    EXPECT_EQ(requests[1].action, "GetDeviceList");

    // SetUp stores no QVusername, so this sign-in counts as another account and binnumber takes
    // the first watch of the list. The next-but-one test shows the other case.
    EXPECT_EQ(defaults().string("LoginId"), "1001");
    EXPECT_EQ(defaults().string("UserId"), "1001");
    EXPECT_EQ(defaults().string("Name"), "Demo parent");
    EXPECT_EQ(defaults().string("NotificationSound"), "1");
    EXPECT_EQ(defaults().string("NotificationVibration"), "0");
    EXPECT_EQ(defaults().string("QVloginScaleKey"), "1");
    EXPECT_EQ(defaults().string("QVusername"), kDemoAccount);
    EXPECT_EQ(defaults().string("binnumber"), "860000000000001");

    // The watch list from GetDeviceList fills the store: two favourites, one settings row for the
    // first watch, two contacts, and one location row under 2002.
    DataManager& manager = DataManager::shareInstance();
    EXPECT_EQ(manager.getAllFavourie().size(), 2u);
    const auto settings = manager.isSelectDeviceSetTable("860000000000001");
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0].WatchInformationShock, "1");
    EXPECT_EQ(settings[0].WatchOffAlarm, "0");
    EXPECT_EQ(settings[0].ClassDisabled2, "11:30");
    EXPECT_EQ(manager.isSelectContactTable("860000000000001").size(), 2u);
    EXPECT_EQ(manager.isSelectLocationTable("2002").size(), 1u);

    // The form stays at the bottom of the stack, under the container, so posting poptoroot or
    // popping to root returns to it.
    EXPECT_TRUE(containerShown());
    EXPECT_EQ(navigation->viewControllers().front(), login);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
}

TEST_F(LoginViewControllerTest, ThePasswordIsRememberedInTheKeychainOnly) {
    signInAsDemo();

    EXPECT_EQ(device::Keychain::get(LoginViewController::kPasswordItem), kDemoPassword);
    // The keychain file must be readable and writable by its owner only: 0600 once the type bits
    // are masked off.
    struct stat status {};
    ASSERT_EQ(::stat(device::Keychain::file().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // synchronize first so the file on disk holds the latest settings. The empty check keeps a
    // missing file from passing both find checks without testing anything.
    defaults().synchronize();
    const std::string settingsText = core::readFile(defaults().file()).value_or("");
    EXPECT_FALSE(settingsText.empty());
    EXPECT_EQ(settingsText.find(kDemoPassword), std::string::npos);
    EXPECT_EQ(settingsText.find("QVpassword"), std::string::npos);

    // The next sign-in screen comes up with it; after a sign-out (passType 0) it does not.
    auto next = std::make_shared<LoginViewController>();
    // Calling view() loads the form, and loading is when the remembered account and password are
    // filled in.
    next->view();
    EXPECT_EQ(next->passwordTextField()->text(), kDemoPassword);
    EXPECT_EQ(next->userTextfield()->text(), kDemoAccount);
    defaults().set("passType", "0");
    auto afterSignOut = std::make_shared<LoginViewController>();
    afterSignOut->view();
    EXPECT_EQ(afterSignOut->passwordTextField()->text(), "");
}

// What a sign-in leaves (the store with its log, the settings, the keychain) is the user's alone.
TEST_F(LoginViewControllerTest, EveryFileASignInLeavesIsTheUsersAlone) {
    signInAsDemo();

    // The store has two companion files beside vesk.data. All three must exist after a sign-in.
    const auto documents = core::Paths::documents();
    for (const char* name : {"vesk.data", "vesk.data-wal", "vesk.data-shm"})
        EXPECT_TRUE(std::filesystem::exists(documents / name)) << name;
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(core::Paths::home())) {
        struct stat status {};
        // lstat rather than stat, so a symbolic link is judged by its own mode and not by its
        // target's.
        ASSERT_EQ(::lstat(entry.path().c_str(), &status), 0);
        if (S_ISDIR(status.st_mode)) {
            EXPECT_EQ(status.st_mode & 0777, 0700u) << entry.path();
        } else {
            EXPECT_EQ(status.st_mode & 0777, 0600u) << entry.path();
            ++files;
        }
    }
    // GE rather than EQ: only the five files named must exist, and any further file still has to
    // pass the mode check above.
    EXPECT_GE(files, 5u) << "the store's three files, the settings and the keychain";
}

TEST_F(LoginViewControllerTest, APasswordTheKeychainCannotKeepIsReportedWithoutIt) {
    // A directory at the keychain file's path makes writing the password fail. The sign-in must
    // still reach the container and report the failure on stderr without printing the password.
    std::filesystem::create_directories(device::Keychain::file()); // a folder where the file should be
    ::testing::internal::CaptureStderr();
    signInAsDemo();
    const std::string said = ::testing::internal::GetCapturedStderr();

    EXPECT_TRUE(containerShown());
    EXPECT_NE(said.find("the password could not be kept in the keychain"), std::string::npos) << said;
    EXPECT_EQ(said.find(kDemoPassword), std::string::npos);
}

TEST_F(LoginViewControllerTest, TheSameAccountKeepsItsWatchAnotherTakesTheFirst) {
    // The stored user matches the account signing in, so the stored watch 860000000000002 is kept
    // instead of the list's first.
    defaults().set("QVusername", kDemoAccount);
    defaults().set("binnumber", "860000000000002");
    signInAsDemo();
    EXPECT_EQ(defaults().string("binnumber"), "860000000000002");

    // poptoroot returns to the form for the second sign-in. A different stored user then makes the
    // client pick the first watch, 860000000000001.
    core::NotificationCenter::shared().post("poptoroot");
    harness.settle();
    ASSERT_EQ(navigation->topViewController(), login);
    defaults().set("QVusername", "someone else");
    signInAsDemo();
    EXPECT_EQ(defaults().string("binnumber"), "860000000000001");
}

TEST_F(LoginViewControllerTest, AnAccountWithoutAWatchIsLedToTheScanner) {
    // kEmptyAccount has no watches. The client shows both the add_equipment alert and the
    // no_device toast, and leaves the button enabled for another try.
    signIn(kEmptyAccount, kDemoPassword);
    ASSERT_TRUE(waitFor([&] { return harness.alert() != nullptr; }));

    EXPECT_EQ(harness.requireAlert().message(), core::localized("add_equipment"));
    EXPECT_EQ(harness.lastToast(), core::localized("no_device"));
    EXPECT_EQ(defaults().integer("resignType"), 1);
    EXPECT_EQ(defaults().integer("editWatch"), 2);
    EXPECT_TRUE(login->loginBtn()->isEnabled());
    EXPECT_TRUE(DataManager::shareInstance().getAllFavourie().empty());

    harness.answerAlert(core::localized("OK"));
    harness.settle();
    const auto scanner = std::dynamic_pointer_cast<QRCodeViewController>(navigation->topViewController());
    ASSERT_NE(scanner, nullptr);
    EXPECT_EQ(scanner->title(), core::localized("scan"));

    // A scanned code is checked with the service under the bind number it carries.
    ASSERT_EQ(defaults().string("LoginId"), "1002");
    ASSERT_TRUE(waitForRequests(1, [&] { scan(*scanner, "http://example.test/bind?860099"); }));
    const auto check = service.requests().back();
    EXPECT_EQ(check.action, "LinkDeviceCheck");
    const std::vector<std::pair<std::string, std::string>> parameters{{"loginId", "1002"},
                                                                      {"bindNumber", "860099"}};
    EXPECT_EQ(check.parameters, parameters);
    EXPECT_EQ(defaults().string("bindNumber"), "860099");
}

TEST_F(LoginViewControllerTest, ATouchOutsideTheFieldsEndsEditingAndLowersTheForm) {
    // Typing raises the keyboard, and the form moves up by 100 points so its fields stay above the
    // keys.
    harness.type(*login->userTextfield(), "138");
    ASSERT_TRUE(ui::Keyboard::isVisible());
    ASSERT_EQ(login->view()->frame().y(), -100.0);

    // A blank spot between the links and the keyboard's top edge.
    const ui::Point blank = login->view()->convertPointToView({160, 380}, nullptr);
    ASSERT_LT(blank.y, ui::Keyboard::frame().minY());
    ASSERT_EQ(harness.window()->hitTest(blank), login->view().get());
    harness.tapAt(blank);

    EXPECT_FALSE(login->userTextfield()->isFirstResponder());
    EXPECT_FALSE(ui::Keyboard::isVisible());
    EXPECT_EQ(login->view()->frame().y(), 0.0);
    EXPECT_EQ(login->userTextfield()->text(), "138");

    // A touch on the other field moves the editing there instead of ending it.
    harness.type(*login->userTextfield(), "0");
    // The first field still has the keyboard here, so the tap tests a change of field rather than
    // a fresh start of editing.
    harness.tap(*login->passwordTextField());
    EXPECT_TRUE(login->passwordTextField()->isFirstResponder());
    EXPECT_TRUE(ui::Keyboard::isVisible());
}

// What a person reads on the form, in each language, with the keyboard down and up: every title and
// link whole in the fonts that draw it, and, raised with the keyboard, both fields whole between the
// bar and the keys; kept as checked pictures.
TEST_F(LoginViewControllerTest, EveryTextOfTheFormIsShownWholeInEachLanguage) {
    // With the text layout as font measurer, titles are measured with real glyphs, so text too
    // long for its frame shows in the pictures and the checks.
    ui::render::TextLayout::installAsFontMeasurer();
    for (const char* language : {"en", "zh-Hans", "zh-Hant"}) {
        SCOPED_TRACE(language);
        core::Localization::setLanguage(language);
        // The form is shown again for each language so its texts are built after setLanguage.
        login = showSignIn();
        harness.settle();
        savePicture(std::string("sign_in_") + language);
        harness.type(*login->passwordTextField(), "123456");
        harness.settle();
        ASSERT_EQ(login->view()->frame().y(), -100);
        expectFieldsBetweenBarAndKeyboard(*login->view());
        savePicture(std::string("sign_in_") + language + "_typing");
        // endEditing lowers the keyboard and the form before the next language, so every round
        // starts from frame y 0.
        login->view()->endEditing(true);
    }
}

} // namespace

// A sign-in acts once. A slow service answers "Login", or the watch list after it, past the client's
// time-out, when the parent has signed in again: the late reply pushes no second home screen, and one
// poll runs.
TEST_F(LoginViewControllerTest, ASignInAnsweredAfterItsTimeOutOpensNoSecondHomeScreen) {
    // 25 seconds is longer than the client waits. The first round, with "", answers at once and
    // sets the baseline.
    constexpr double kLate = 25;
    for (const std::string slow : {"", "Login", "GetDeviceList"}) {
        SCOPED_TRACE(slow.empty() ? "answered at once" : slow + " answered late");
        if (!slow.empty())
            service.setFaults(slow, simulator::FaultMode{.delay = core::seconds(kLate)});
        const std::size_t toasts = harness.toasts().size();
        signIn(kDemoAccount, kDemoPassword);
        if (!slow.empty()) {
            // Each try moves the clock one second until the time-out toast appears. Without
            // advancing, the delayed request would never time out.
            ASSERT_TRUE(waitFor([&] {
                harness.advance(1);
                return harness.toasts().size() > toasts;
            }));
            EXPECT_EQ(harness.lastToast(), core::localized("waring_internet_error"));
            EXPECT_TRUE(login->loginBtn()->isEnabled());
            // The faults are cleared so the second sign-in is answered at once, while the late
            // reply to the first is still pending.
            service.clearFaults();
            signIn(kDemoAccount, kDemoPassword);
        }
        ASSERT_TRUE(waitFor([&] { return containerShown(); }));
        // Advancing by kLate lets the late reply arrive. It must not push a second container or
        // start a second poll.
        harness.advance(kLate);
        ASSERT_TRUE(waitForEveryReply());
        harness.settle();

        const auto& stack = navigation->viewControllers();
        EXPECT_EQ(std::ranges::count_if(stack,
                                        [](const auto& screen) {
                                            return std::dynamic_pointer_cast<SideslipViewController>(
                                                       screen) != nullptr;
                                        }),
                  1);
        const std::size_t polled = countOf("GetNotification");
        // Over two poll periods one session sends two GetNotification requests. A second session
        // started by the late reply would make it four.
        harness.advance(2 * HomePoll::kPollSeconds);
        ASSERT_TRUE(waitForEveryReply());
        EXPECT_EQ(countOf("GetNotification") - polled, 2u) << "one poll a session";

        // threadExit is posted before popping to root so the next round counts only its own
        // session's polls.
        core::NotificationCenter::shared().post("threadExit");
        navigation->popToRootViewController(false);
        harness.settle();
    }
}

/*
 * Tests the change-password screen and the forgotten-password recovery against the simulated
 * service. The fixture stores the demo password in the keychain, so each test can check whether a
 * flow keeps it or removes it. The helpers sign in through the form, open the change screen, fill
 * its three fields, and walk recovery from the phone number through the scanner to the check's
 * reply. Tests cover client-side refusals, a success after which only the new password signs in,
 * the service's refusals, the eye buttons, the resend countdown on the virtual clock, and ended
 * sessions.
 */
#include "account/ChangePasswordViewController.h"
#include "account/ForgetOneViewController.h"
#include "account/ForgetTwoViewController.h"
#include "account/LoginViewController.h"
#include "account/QRCodeViewController.h"
#include "account/tests/AccountScreenTest.h"
#include "platform/core/Localization.h"
#include "platform/device/Keychain.h"
#include "platform/gfx/Contrast.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/ui/kit/Toast.h"
#include "platform/ui/render/PictureContrast.h"
#include "platform/ui/render/Screenshot.h"
#include "shell/SideslipViewController.h"

#include <algorithm>

namespace {

// The demo parent's watch: recovery with it reaches the code step, while 860000000000003 is
// answered with device_not_bound_to_user.
constexpr const char* kDemoWatch = "860000000000001";

class PasswordScreensTest : public AccountScreenTest {
protected:
    void SetUp() override {
        AccountScreenTest::SetUp();
        // This is an ASSERT so a keychain that cannot be written stops the test. Later checks that
        // the password stays or goes would mean nothing without it.
        ASSERT_TRUE(device::Keychain::set(LoginViewController::kPasswordItem, kDemoPassword));
    }

    // Signs in with the form and answers whether the root container came.
    bool signsIn(const std::string& password) {
        // The toast count is taken first so an older toast cannot end the wait.
        const std::size_t toasts = harness.toasts().size();
        signIn(kDemoAccount, password);
        // The wait ends on either the container or a new toast, whichever ends the attempt. The
        // result is true only if the container came.
        const bool in =
            waitFor([&] { return top<SideslipViewController>() != nullptr || harness.toasts().size() > toasts; }) &&
            top<SideslipViewController>() != nullptr;
        harness.settle();
        // Popping to root after a success puts the form back on top, so a second call starts from
        // sign-in.
        if (in)
            navigation->popToRootViewController(false);
        harness.settle();
        return in;
    }

    std::shared_ptr<ChangePasswordViewController> openChangePassword() {
        // Sets the demo account's id, the one its Login reply stores, so the change is sent for
        // that account without a sign-in.
        defaults().set("LoginId", "1001");
        auto screen = std::make_shared<ChangePasswordViewController>();
        screen->setTitle(core::localized("change_pwd"));
        push(screen);
        return screen;
    }

    void typePasswords(ChangePasswordViewController& screen, const std::string& old, const std::string& fresh,
                       const std::string& again) {
        for (const auto& [field, text] : {std::pair{screen.oldPasswordTextField(), old},
                                          std::pair{screen.passwordTextField(), fresh},
                                          std::pair{screen.againPasswordTextField(), again}}) {
            // Each field is cleared first so text from an earlier call does not join the new text.
            // An empty text leaves the field cleared.
            harness.clear(*field);
            if (!text.empty())
                harness.type(*field, text);
        }
    }

    // The recovery up to the check's reply: number, scan of the text, the service's check.
    void scanForRecovery(const std::string& scanned) {
        harness.tap(core::localized("forget_password"));
        auto first = waitForTop<ForgetOneViewController>();
        ASSERT_TRUE(first);
        harness.type(*first->phoneNumberTextField(), kDemoAccount);
        savePicture("recovery-number");
        harness.tap(core::localized("next"));
        auto scanner = waitForTop<QRCodeViewController>();
        ASSERT_TRUE(scanner);
        savePicture("recovery-scanner"); // the scanner is the binding's screen
        ASSERT_TRUE(waitForRequests(1, [&] { scan(*scanner, scanned); }));
        // The check's reply moves the flow on: to the code step, to another first step, or back to
        // sign-in, depending on what the service answers.
        ASSERT_TRUE(waitFor([&] { return top<QRCodeViewController>() != scanner; }));
        harness.settle();
    }

    std::shared_ptr<ForgetTwoViewController> recoverUpToTheCode(const std::string& scanned) {
        scanForRecovery(scanned);
        // This is null when the reply led elsewhere, so callers assert on it.
        return top<ForgetTwoViewController>();
    }
};

// fresh1 and fresh2 differ, so the client refuses with pwd_different before sending anything and
// keeps the typed texts.
TEST_F(PasswordScreensTest, ARepetitionThatDiffersSendsNothing) {
    auto screen = openChangePassword();
    typePasswords(*screen, kDemoPassword, "fresh1", "fresh2");
    harness.tap(core::localized("finish"));
    harness.settle();
    EXPECT_EQ(harness.lastToast(), core::localized("pwd_different"));
    EXPECT_EQ(countOf("ChangePassword"), 0u);
    EXPECT_EQ(screen->passwordTextField()->text(), "fresh1") << "the fields keep their texts";

    // With all fields empty the client sends the request as it is, so the check on empty passwords
    // is left to the service.
    typePasswords(*screen, "", "", "");
    tapAndWaitForRequest(core::localized("finish"));
    EXPECT_EQ(parameter("ChangePassword", "passWord"), "") << "the service decides on empty passwords";
    EXPECT_EQ(parameter("ChangePassword", "newPassword"), "");
}

TEST_F(PasswordScreensTest, ASuccessReturnsToSignInWithBothToastsAndOnlyTheNewPasswordSignsIn) {
    // Set to 1 so that the reset to 0 by a successful change can be seen.
    defaults().set("loginType", 1);
    auto screen = openChangePassword();
    typePasswords(*screen, kDemoPassword, "fresh", "fresh");
    savePicture("change-password");
    ui::kit::Toast::clearShown();
    tapAndWaitForRequest(core::localized("finish"));
    ASSERT_TRUE(waitForTop<LoginViewController>());
    EXPECT_EQ(parameter("ChangePassword", "passWord"), kDemoPassword);
    EXPECT_EQ(parameter("ChangePassword", "newPassword"), "fresh");
    const auto toasts = harness.toasts();
    ASSERT_GE(toasts.size(), 2u);
    // The last two toasts are edit_suc then edit_suc_login, the second being the service's message
    // looked up in the string tables.
    EXPECT_EQ(toasts[toasts.size() - 2], core::localized("edit_suc"));
    EXPECT_EQ(toasts.back(), core::localized("edit_suc_login"))
        << "the service's message, in the tables' words";
    EXPECT_EQ(defaults().integer("loginType"), 0);
    EXPECT_FALSE(device::Keychain::get(LoginViewController::kPasswordItem)) << "the old password is forgotten";
    auto login = top<LoginViewController>();
    EXPECT_EQ(login->passwordTextField()->text(), "");

    // The old password now fails and the new one succeeds, which shows the simulated service
    // really changed it.
    EXPECT_FALSE(signsIn(kDemoPassword));
    EXPECT_TRUE(signsIn("fresh"));
}

TEST_F(PasswordScreensTest, ARefusalShowsTheServicesTextAndKeepsTheScreen) {
    auto screen = openChangePassword();
    // The service refuses the wrong old password. Its key is shown in the tables' words, the
    // screen stays, and the keychain is left as it was.
    typePasswords(*screen, "wrong", "fresh", "fresh");
    tapAndWaitForRequest(core::localized("finish"));
    ASSERT_TRUE(waitForToast(core::localized("old_pwd_error"))) << "the service's key, in the tables' words";
    EXPECT_EQ(top<ChangePasswordViewController>(), screen);
    EXPECT_TRUE(device::Keychain::get(LoginViewController::kPasswordItem));
}

TEST_F(PasswordScreensTest, EyeButtonsShowAndHideTheirFieldAndForgotOpensRecovery) {
    auto screen = openChangePassword();
    // Each eye button controls only its own field: the first tap shows the text and switches the
    // image, the second hides it again.
    for (const auto& [eye, field] : {std::pair{screen->showPass1Button(), screen->passwordTextField()},
                                     std::pair{screen->showPass2Button(), screen->againPasswordTextField()}}) {
        EXPECT_TRUE(field->isSecureTextEntry());
        harness.tap(*eye);
        EXPECT_FALSE(field->isSecureTextEntry());
        EXPECT_EQ(eye->currentBackgroundImage()->name(), "remember_icon");
        harness.tap(*eye);
        EXPECT_TRUE(field->isSecureTextEntry());
        EXPECT_EQ(eye->currentBackgroundImage()->name(), "remember_icon_normal");
    }
    EXPECT_TRUE(screen->oldPasswordTextField()->isSecureTextEntry());

    // Set to 0 so that the value 1 written by the forgot link can be seen.
    defaults().set("reforType", 0);
    harness.tap(core::localized("forget_password"));
    auto first = waitForTop<ForgetOneViewController>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->title(), core::localized("forget_password"));
    EXPECT_EQ(defaults().integer("reforType"), 1);
    EXPECT_TRUE(LoginViewController::isForgotPasswordFlow);
    EXPECT_TRUE(first->listLabel()->isHidden());
}

TEST_F(PasswordScreensTest, RecoverySendsTheWholeScanAndTheCodeSentSetsTheNewPassword) {
    harness.tap(core::localized("forget_password"));
    auto first = waitForTop<ForgetOneViewController>();
    ASSERT_TRUE(first);
    // Ten digits are refused on the first step with input_right_no, and no scanner is pushed.
    harness.type(*first->phoneNumberTextField(), "1380000000");
    harness.tap(core::localized("next"));
    harness.settle();
    EXPECT_EQ(harness.lastToast(), core::localized("input_right_no"));
    EXPECT_EQ(top<ForgetOneViewController>(), first) << "no scanner for ten digits";
    harness.clear(*first->phoneNumberTextField());
    // The field is cleared and the stack popped so the recovery below starts from the sign-in
    // form.
    navigation->popToRootViewController(false);
    harness.settle();

    auto second = recoverUpToTheCode("http://qr.example/bind?" + std::string(kDemoWatch));
    ASSERT_TRUE(second);
    // Recovery sends the whole scanned text as SerialNumber, URL included. Binding sends only the
    // number after the question mark.
    EXPECT_EQ(parameter("ForgotCheck", "SerialNumber"), "http://qr.example/bind?" + std::string(kDemoWatch));
    EXPECT_EQ(defaults().string("phoneNum"), kDemoAccount);
    EXPECT_TRUE(harness.findText(kDemoAccount));
    savePicture("recovery-code");

    // The code is read from the simulated service, which stands in for the message sent to the
    // phone.
    const auto code = service.verificationCode(kDemoAccount);
    ASSERT_TRUE(code);
    harness.type(*second->checkNum(), *code);
    harness.type(*second->passwordTextField(), "fresh");
    harness.type(*second->againPassWord(), "fresh");
    tapAndWaitForRequest(core::localized("next"));
    ASSERT_TRUE(waitForTop<LoginViewController>());
    EXPECT_EQ(parameter("Forgot", "SerialNumber"), "http://qr.example/bind?" + std::string(kDemoWatch));
    EXPECT_EQ(parameter("Forgot", "checkNumber"), *code);
    EXPECT_EQ(parameter("Forgot", "appleId"), "");
    EXPECT_TRUE(std::find(harness.toasts().begin(), harness.toasts().end(), core::localized("edit_suc_login")) !=
                harness.toasts().end());
    // The keychain item is removed, so the next form does not fill in the old password.
    EXPECT_FALSE(device::Keychain::get(LoginViewController::kPasswordItem)) << "the forgotten password goes";

    EXPECT_FALSE(signsIn(kDemoPassword));
    EXPECT_TRUE(signsIn("fresh"));
}

TEST_F(PasswordScreensTest, TheResendButtonCountsDownOnVirtualTimeAndAgainAfterAResend) {
    auto second = recoverUpToTheCode(kDemoWatch);
    ASSERT_TRUE(second);
    // The countdown started as the screen loaded; the steps since let time pass.
    const auto button = second->checkButton();
    const auto expectCounting = [&](int seconds) {
        EXPECT_EQ(button->currentTitle(), core::localized("get_code") + "(" + std::to_string(seconds) + "s)");
        EXPECT_FALSE(button->isUserInteractionEnabled());
    };
    // Its title reads on what lies behind it in each of its states (12 points: body text).
    const auto expectReadable = [&](const std::string& state) {
        savePicture("recovery-resend-" + state);
        const auto shot = ui::render::Screenshot::image(*harness.window());
        const ui::Rect frame = button->convertRectToView(button->bounds(), nullptr);
        // The colour 8 points in from the button's left edge, at its middle height, is taken as
        // the background. The strongest contrast inside the frame must reach the body-text level.
        const gfx::Color behind = ui::render::colorAt(*shot, {frame.x() + 8, frame.midY()});
        EXPECT_GE(ui::render::strongestContrast(*shot, frame, behind), gfx::kBodyTextContrast) << state;
    };
    expectReadable("counting");
    // Advancing by the remaining seconds shows (0s) with the button still disabled. One more
    // second ends the countdown and enables it.
    harness.advance(static_cast<double>(second->time()));
    expectCounting(0);
    harness.advance(1.0);
    EXPECT_EQ(button->currentTitle(), core::localized("get_code"));
    EXPECT_TRUE(button->isUserInteractionEnabled());
    expectReadable("ended");
    // Five more seconds leave the plain title, so the timer stopped and did not go negative.
    harness.advance(5.0);
    EXPECT_EQ(button->currentTitle(), core::localized("get_code")) << "the countdown has stopped";

    ASSERT_TRUE(waitForRequests(1, [&] { harness.tap(*button); }));
    ASSERT_TRUE(waitFor([&] { return harness.lastToast() == core::localized("ver_code_your_phone_please_find"); }));
    // The resend asks by phone number with no scan, then starts the countdown again from
    // kCountdownSeconds. One second later the title reads 59s.
    EXPECT_EQ(parameter("ForgotCheck", "SerialNumber"), "(absent)");
    EXPECT_EQ(parameter("ForgotCheck", "phoneNumber"), kDemoAccount);
    EXPECT_EQ(second->time(), ForgetTwoViewController::kCountdownSeconds);
    harness.advance(1.0);
    expectCounting(59);
    expectReadable("counting-again");
    harness.advance(59.0);
    expectCounting(0);
    harness.advance(1.0);
    EXPECT_TRUE(button->isUserInteractionEnabled());
}

TEST_F(PasswordScreensTest, AnAccountWithoutThatWatchGetsAnotherFirstStepOverTheScanner) {
    // This watch is not bound to the demo account. The flow pushes a second first step over the
    // scanner instead of the code step, so the scanner sits just below the top.
    scanForRecovery("860000000000003"); // Grandma's watch, not the demo parent's
    auto again = top<ForgetOneViewController>();
    ASSERT_TRUE(again);
    const auto& stack = navigation->viewControllers();
    ASSERT_GE(stack.size(), 3u);
    EXPECT_TRUE(std::dynamic_pointer_cast<QRCodeViewController>(stack[stack.size() - 2]));
    EXPECT_EQ(harness.lastToast(), core::localized("device_not_bound_to_user"));
}

} // namespace

namespace {

TEST_F(PasswordScreensTest, AnEndedSessionReturnsToSignInWithEachScreensToasts) {
    // Code 0 with this message is how the service tells the client the session is over.
    constexpr const char* kEnded = R"({"Code":0,"Message":"session_over"})";
    auto screen = openChangePassword();
    typePasswords(*screen, kDemoPassword, "fresh", "fresh");
    service.setResultText("ChangePassword", kEnded);
    // Cleared first so the exact comparison below covers only this flow's toasts.
    ui::kit::Toast::clearShown();
    tapAndWaitForRequest(core::localized("finish"));
    ASSERT_TRUE(waitForTop<LoginViewController>());
    // The change screen shows its own abnormal_login toast, then the service's message as it came,
    // not looked up in the tables.
    EXPECT_EQ(harness.toasts(), (std::vector<std::string>{core::localized("abnormal_login"), "session_over"}));
    EXPECT_TRUE(device::Keychain::get(LoginViewController::kPasswordItem)) << "nothing was changed";

    // The recovery's first step shows the service's text alone.
    service.setResultText("ForgotCheck", kEnded);
    ui::kit::Toast::clearShown();
    // The recovery's check gets the same reply and returns to sign-in showing only the service's
    // text.
    scanForRecovery(kDemoWatch);
    ASSERT_TRUE(top<LoginViewController>());
    EXPECT_EQ(harness.toasts(), std::vector<std::string>{"session_over"});
}

} // namespace

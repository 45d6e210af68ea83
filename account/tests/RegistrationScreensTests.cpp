/*
 * Tests the three registration screens and the scanner of the third step against the simulated
 * service. The first step checks the two typed numbers and sends "RegisterCheck". The second step
 * draws a check code, validates it with the passwords and sends "Register". The third step scans a
 * watch and leads to binding, approval or naming. SetUp installs the fixture's seeded engine as
 * the check-code random source and TearDown removes it, so drawn codes repeat from run to run. The
 * helpers drive each screen through the harness and wait on the screen that should come next.
 */
#include "account/BabySelectViewController.h"
#include "account/CheckCode.h"
#include "account/CheckCodeLinesView.h"
#include "account/EditHeadAndNameViewController.h"
#include "account/LoginViewController.h"
#include "account/QRCodeViewController.h"
#include "account/ResignOneViewController.h"
#include "account/ResignThreeViewController.h"
#include "account/ResignTwoViewController.h"
#include "account/tests/AccountScreenTest.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/gfx/Contrast.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "shell/SideslipViewController.h"
#include "store/DeviceModel.h"

#include <algorithm>
#include <cctype>
#include <random>
#include <set>

namespace {

// Eleven characters, so it passes the first step's length check; the helpers type it into both
// fields, and it gets through to the second step, unlike the demo account.
constexpr const char* kNewNumber = "13911112222";

class RegistrationScreensTest : public AccountScreenTest {
protected:
    void SetUp() override {
        AccountScreenTest::SetUp();
        // The setter is static and the lambda captures this, so every check code drawn during a
        // test comes from the seeded member engine.
        ResignTwoViewController::setRandomSource([this] { return static_cast<std::uint32_t>(random()); });
    }
    void TearDown() override {
        // The empty function keeps later code from calling into this fixture once it is destroyed.
        ResignTwoViewController::setRandomSource({});
        AccountScreenTest::TearDown();
    }

    std::shared_ptr<ResignOneViewController> openFirstStep() {
        harness.tap(core::localized("reg"));
        return waitForTop<ResignOneViewController>();
    }

    // Both fields are cleared first so that one case's text is not appended to the last; an empty
    // string leaves its field blank.
    void typeNumbers(ResignOneViewController& step, const std::string& first, const std::string& second) {
        harness.clear(*step.phoneNumberTextField());
        harness.clear(*step.phoneNumberTwoTextField());
        if (!first.empty())
            harness.type(*step.phoneNumberTextField(), first);
        if (!second.empty())
            harness.type(*step.phoneNumberTwoTextField(), second);
    }

    void typeSecondStep(ResignTwoViewController& step, const std::string& code, const std::string& password,
                        const std::string& again) {
        // The pairs run in the screen's own order: check code, password, repeated password.
        for (const auto& [field, text] : {std::pair{step.checkNum(), code}, std::pair{step.passwordTextField(), password},
                                          std::pair{step.againPassWord(), again}}) {
            harness.clear(*field);
            if (!text.empty())
                harness.type(*field, text);
        }
    }

    // Registers the new number through the first two steps; answers the third.
    std::shared_ptr<ResignThreeViewController> registerNewAccount() {
        // Returns nullptr when an expected screen never appears, and callers assert on it. Each
        // tap waits for its request: "RegisterCheck" after the first step and "Register" after the
        // second.
        auto first = openFirstStep();
        if (!first)
            return nullptr;
        typeNumbers(*first, kNewNumber, kNewNumber);
        tapAndWaitForRequest(core::localized("next"));
        auto second = waitForTop<ResignTwoViewController>();
        if (!second)
            return nullptr;
        // changeString gives the code the screen shows, so the typed code always matches, and both
        // passwords are "pw".
        typeSecondStep(*second, second->changeString(), "pw", "pw");
        tapAndWaitForRequest(core::localized("next"));
        return waitForTop<ResignThreeViewController>();
    }

    // Opens the scanner of the third step and scans the text; waits for the check's reply.
    void scanInThirdStep(const std::string& text) {
        harness.tap(core::localized("bound_watch"));
        auto scanner = waitForTop<QRCodeViewController>();
        ASSERT_TRUE(scanner);
        // The toast count is taken before the scan so that a refusal toast can be told apart from
        // earlier ones.
        const std::size_t toasts = harness.toasts().size();
        ASSERT_TRUE(waitForRequests(1, [&] { scan(*scanner, text); }));
        // Three endings are accepted: the scanner leaves the top, an alert opens, or a new toast
        // appears while the scanner stays.
        waitFor([&] { return top<QRCodeViewController>() != scanner || harness.alert() || harness.toasts().size() > toasts; });
        harness.settle();
    }

    // Built with the fixture, before SetUp runs, so the random source installed there draws from a
    // seeded engine.
    std::mt19937 random{20261216};
};

TEST_F(RegistrationScreensTest, TheFirstStepChecksLengthsBeforeComparing) {
    auto step = openFirstStep();
    ASSERT_TRUE(step);
    EXPECT_EQ(step->title(), core::localized("reg"));
    EXPECT_FALSE(step->listLabel()->isHidden());
    const struct {
        const char* first;
        const char* second;
        const char* toast;
    } cases[] = {
        {"1391111222", "1391111222", "input_right_no"},     // ten characters
        {"139111122223", "139111122223", "input_right_no"}, // twelve
        {kNewNumber, "1391111222", "input_right_no"},       // the second is short, though they differ too
        {kNewNumber, "13911112223", "phone_num_equa"},
    };
    // Ten and twelve characters are refused even when the two numbers match, and a short second
    // number is refused for its length before the two are compared. Only two equal
    // eleven-character numbers pass.
    for (const auto& check : cases) {
        typeNumbers(*step, check.first, check.second);
        harness.tap(core::localized("next"));
        harness.settle();
        EXPECT_EQ(harness.lastToast(), core::localized(check.toast)) << check.first << " " << check.second;
    }
    // None of these cases reaches the service.
    EXPECT_EQ(countOf("RegisterCheck"), 0u);

    // The demo account is already registered: the service's reply brings the "user_available"
    // toast and the screen stays on top.
    typeNumbers(*step, kDemoAccount, kDemoAccount);
    tapAndWaitForRequest(core::localized("next"));
    EXPECT_TRUE(waitForToast(core::localized("user_available")));
    EXPECT_EQ(top<ResignOneViewController>(), step);
    savePicture("registration-number");

    // Eleven characters including a letter pass, because only the length is checked. The number is
    // sent as typed, with its MD5 as "phoneCode", and is stored as "phoneNum" for the next step.
    typeNumbers(*step, "1391111222a", "1391111222a");
    tapAndWaitForRequest(core::localized("next"));
    EXPECT_EQ(parameter("RegisterCheck", "phoneNumber"), "1391111222a") << "the characters are not tested";
    EXPECT_EQ(parameter("RegisterCheck", "phoneCode"), ResignOneViewController::md5("1391111222a"));
    auto second = waitForTop<ResignTwoViewController>();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->title(), core::localized("get_code"));
    EXPECT_EQ(defaults().string("phoneNum"), "1391111222a");
}

TEST_F(RegistrationScreensTest, ThePhoneCodeIsTheMd5OfTheNumber) {
    // RFC 1321, appendix A.5.
    const std::pair<const char*, const char*> vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    // Each digest is expected as 32 lowercase hex characters, the empty string included.
    for (const auto& [text, digest] : vectors)
        EXPECT_EQ(ResignOneViewController::md5(text), digest) << text;
}

TEST_F(RegistrationScreensTest, CheckCodesAreFourSymbolsOfTheAlphabetNeverM) {
    std::set<char> seen;
    // Over 2000 seeded draws, every code has four symbols from kAlphabet. Every line end lies
    // inside the 100 by 40 area with a whole-number x. The box has alpha 0.2, and every character
    // colour reaches large-text contrast against the box composited over white.
    for (int draw = 0; draw < 2000; ++draw) {
        const CheckCode code = CheckCode::draw([this] { return static_cast<std::uint32_t>(random()); },
                                               {100, 40}, gfx::Color::white());
        ASSERT_EQ(code.code.size(), 4u);
        for (const char symbol : code.code) {
            EXPECT_NE(CheckCode::kAlphabet.find(symbol), std::string_view::npos) << symbol;
            seen.insert(symbol);
        }
        for (const auto& line : code.lines) {
            for (const gfx::Point& end : {line.from, line.to}) {
                EXPECT_TRUE(end.x >= 0 && end.x < 100 && end.y >= 0 && end.y < 40);
                EXPECT_EQ(end.x, static_cast<int>(end.x));
            }
        }
        EXPECT_DOUBLE_EQ(code.box.alpha, 0.2);
        for (const gfx::Color& character : code.characters)
            EXPECT_GE(gfx::contrastRatio(character, gfx::composited(code.box, gfx::Color::white())),
                      gfx::kLargeTextContrast);
    }
    EXPECT_EQ(seen.count('m'), 0u);
    // Every one of the 35 symbols must appear across the draws, and 'm' never does.
    EXPECT_EQ(seen.size(), 35u) << "every symbol comes up";
}

// The drawn colours stay where they read on the box as it shows (a fifth of the box colour over the
// white screen); a pale one is darkened, its hue kept, until it reads as large text must.
TEST_F(RegistrationScreensTest, PaleCheckCodeCharactersAreDarkenedAndTheOthersKeepTheirDrawnColour) {
    // Box, four symbols, four character colours, then the lines.
    const std::vector<std::uint32_t> numbers = {10, 20, 30, 0,  1,  2, 3,  199, 299, 99,
                                                0,  0,  0,  99, 50, 0, 20, 40,  90};
    // The modulo makes the source wrap, so draws after the nineteenth number start again from the
    // first.
    std::size_t next = 0;
    // The expectations below read the numbers this way: 10, 20, 30 give the box {0.1, 0.2, 0.3}; 0
    // to 3 give the code "0123"; 199, 299, 99 give {0.99, 0.99, 0.99}; and each following three
    // give one colour of the cases.
    ResignTwoViewController::setRandomSource([&] { return numbers[next++ % numbers.size()]; });
    defaults().set("phoneNum", kNewNumber);
    auto step = std::make_shared<ResignTwoViewController>();
    step->setTitle(core::localized("get_code"));
    push(step);
    const gfx::Color box{0.1, 0.2, 0.3, 0.2};
    // The box is expected to show at a fifth of its colour over white, so contrast is measured
    // against this composited colour.
    const gfx::Color shownBox = gfx::composited(box, gfx::Color::white());
    const struct {
        gfx::Color drawn;
        bool kept;
    } cases[] = {
        {{0.99, 0.99, 0.99}, false},
        {{0, 0, 0}, true},
        {{0.99, 0.5, 0}, false},
        {{0.2, 0.4, 0.9}, true},
    };
    EXPECT_EQ(step->changeString(), "0123");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const gfx::Color shown = step->codeLabels()[i]->textColor();
        EXPECT_GE(gfx::contrastRatio(shown, shownBox), gfx::kLargeTextContrast);
        // A colour that already reads well is kept exactly. A pale one must have read below the
        // threshold and comes out with a lower red. Equal cross products of red and green show the
        // hue is kept; for example, {0.99, 0.5, 0} must keep red at about twice green.
        if (cases[i].kept) {
            EXPECT_EQ(shown, cases[i].drawn);
        } else {
            EXPECT_LT(gfx::contrastRatio(cases[i].drawn, shownBox), gfx::kLargeTextContrast);
            EXPECT_LT(shown.red, cases[i].drawn.red);
            EXPECT_NEAR(shown.red * cases[i].drawn.green, shown.green * cases[i].drawn.red, 1e-9)
                << "hue kept";
        }
    }
    savePicture("registration-pale-code");
    // The lambda above captures the local numbers and next, so the seeded fixture source goes back
    // before they go out of scope.
    ResignTwoViewController::setRandomSource([this] { return static_cast<std::uint32_t>(random()); });
}

TEST_F(RegistrationScreensTest, TheSecondStepValidatesInItsOrderAndANewCodeReplacesTheOld) {
    defaults().set("phoneNum", kNewNumber);
    auto step = std::make_shared<ResignTwoViewController>();
    step->setTitle(core::localized("get_code"));
    push(step);
    const std::string code = step->changeString();
    ASSERT_EQ(code.size(), 4u);
    for (std::size_t i = 0; i < code.size(); ++i)
        EXPECT_EQ(step->codeLabels()[i]->text(), std::string(1, code[i]));
    // Upper-casing changes only letters, so an all-digit code skips the case-sensitivity check
    // further down.
    std::string upper = code;
    for (char& symbol : upper)
        symbol = static_cast<char>(std::toupper(static_cast<unsigned char>(symbol)));
    const bool hasLetter = upper != code;

    const struct {
        std::string code, password, again;
        const char* toast;
    } cases[] = {
        {"", "pw", "pw", "verification_code_error"},
        {code, "", "pw", "pwd_cannot_null"},
        {code, "pw", "", "pwd_cannot_null"},
        {code, "pw", "pW", "pwd_different"},
    };
    // The code is checked before the passwords: an empty code is refused as a wrong code even
    // though both passwords are filled. Either password empty is refused, and passwords that
    // differ only in case count as different.
    for (const auto& check : cases) {
        typeSecondStep(*step, check.code, check.password, check.again);
        harness.tap(core::localized("next"));
        harness.settle();
        EXPECT_EQ(harness.lastToast(), core::localized(check.toast)) << check.code << "/" << check.password;
    }
    if (hasLetter) {
        typeSecondStep(*step, upper, "pw", "pw");
        harness.tap(core::localized("next"));
        harness.settle();
        EXPECT_EQ(harness.lastToast(), core::localized("verification_code_error")) << "case counts";
    }
    // None of the refused cases sends "Register".
    EXPECT_EQ(countOf("Register"), 0u);
    savePicture("registration-code");

    typeSecondStep(*step, code, "p", "p");
    const auto lines = step->codeLines()->lines();
    std::string drawn = code;
    // Typed text is left in the field while new codes are drawn, so the test can check that the
    // old code is no longer accepted.
    while (drawn == code) { // a new draw may by chance repeat the code
        harness.tap(core::localized("Change_code"));
        drawn = step->changeString();
    }
    EXPECT_EQ(step->checkNum()->text(), code) << "the typed text stays";
    // Two lines count as the same when their ends and red channel are equal; a new draw must
    // change at least one line.
    const auto sameLine = [](const CheckCode::Line& a, const CheckCode::Line& b) {
        return a.from == b.from && a.to == b.to && a.color.red == b.color.red;
    };
    EXPECT_FALSE(std::equal(lines.begin(), lines.end(), step->codeLines()->lines().begin(), sameLine))
        << "the lines belong to the code";
    harness.tap(core::localized("next"));
    harness.settle();
    EXPECT_EQ(harness.lastToast(), core::localized("verification_code_error")) << "the old code is no longer taken";

    // "Register" carries the number stored at the first step, its MD5, the new code and the
    // password, with an empty "appleId".
    typeSecondStep(*step, drawn, "p", "p");
    tapAndWaitForRequest(core::localized("next"));
    EXPECT_EQ(parameter("Register", "phoneNumber"), kNewNumber);
    EXPECT_EQ(parameter("Register", "phoneCode"), ResignOneViewController::md5(kNewNumber));
    EXPECT_EQ(parameter("Register", "checkNumber"), drawn);
    EXPECT_EQ(parameter("Register", "passWord"), "p");
    EXPECT_EQ(parameter("Register", "appleId"), "");
}

TEST_F(RegistrationScreensTest, RegistrationMakesAnAccountThatSignsInAndItsScanReachesTheRelationScreen) {
    auto third = registerNewAccount();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->title(), core::localized("reg_suc"));
    // A finished registration stores "editWatch" 2, a non-empty "LoginId" and "Notification" "1".
    EXPECT_EQ(defaults().integer("editWatch"), 2);
    const std::string loginId = defaults().string("LoginId").value_or("");
    EXPECT_FALSE(loginId.empty());
    EXPECT_EQ(defaults().string("Notification"), "1");
    savePicture("registration-bind");

    // A scanned link is accepted, and only the text after '?' is sent as "bindNumber".
    scanInThirdStep("http://qr.example/bind?860000000000005"); // named, administered by nobody
    EXPECT_EQ(parameter("LinkDeviceCheck", "loginId"), loginId);
    EXPECT_EQ(parameter("LinkDeviceCheck", "bindNumber"), "860000000000005");
    ASSERT_TRUE(waitForTop<EditHeadAndNameViewController>());
    EXPECT_EQ(defaults().integer("edit"), 0);
    EXPECT_EQ(defaults().string("UserType"), "1");

    // The relation screen binds the watch and leads to a new root container.
    harness.tap("下一步");
    ASSERT_TRUE(waitForTop<SideslipViewController>());
    EXPECT_EQ(defaults().string("binnumber"), "860000000000005");

    // Back on the sign-in screen, a wrong password gets the "password_error" toast, and the
    // registered one opens the container.
    navigation->popToRootViewController(false);
    harness.settle();
    const std::size_t toasts = harness.toasts().size();
    signIn(kNewNumber, "p0");
    ASSERT_TRUE(waitFor([&] { return harness.toasts().size() > toasts; }));
    EXPECT_EQ(harness.lastToast(), core::localized("password_error"));
    signIn(kNewNumber, "pw");
    ASSERT_TRUE(waitForTop<SideslipViewController>()) << "the new account signs in to its watch";
}

TEST_F(RegistrationScreensTest, AScannedWatchOfAnotherParentIsBoundOnceItsAdministratorApproves) {
    auto third = registerNewAccount();
    ASSERT_TRUE(third);
    const std::string loginId = defaults().string("LoginId").value_or("");
    // Set beforehand to show that the scan overwrites it with the scanned watch's ID.
    defaults().set("AddDeviceID", "2999"); // an earlier binding's
    scanInThirdStep("860000000000001"); // administered by the demo's parent
    const auto relation = waitForTop<EditHeadAndNameViewController>();
    ASSERT_TRUE(relation);
    EXPECT_EQ(defaults().string("AddDeviceID"), "2001") << "the wait ends on the scanned watch";
    tapAndWaitForRequest("下一步");
    ASSERT_TRUE(waitFor([&] { return relation->isWaitingForApproval(); }));

    // After approval, five virtual seconds let a "GetNotification" poll carry it, which ends the
    // wait and opens the container.
    ASSERT_TRUE(service.approveAssociation("2001", loginId));
    const std::size_t polls = countOf("GetNotification");
    harness.advance(5.0);
    ASSERT_TRUE(waitFor([&] { return countOf("GetNotification") > polls; }));
    ASSERT_TRUE(waitForTop<SideslipViewController>());
    EXPECT_FALSE(relation->isWaitingForApproval());

    core::NotificationCenter::shared().post("selectBaby");
    const auto list = waitForTop<BabySelectViewController>();
    ASSERT_TRUE(list);
    std::vector<std::string> listed;
    // The new account lists only the approved watch.
    for (const DeviceModel& watch : list->addd())
        listed.push_back(watch.DeviceID.value_or(""));
    EXPECT_EQ(listed, std::vector<std::string>{"2001"});
}

TEST_F(RegistrationScreensTest, AWatchThatNeedsANameIsNamedAndTheFlowEndsOnSignIn) {
    auto third = registerNewAccount();
    ASSERT_TRUE(third);
    scanInThirdStep("860000000000004"); // new, without a name
    // A watch without a name opens a name prompt. Its OK sends "LinkDevice" with the typed name
    // and the number, and the flow ends on the sign-in screen.
    ui::AlertView& prompt = harness.requireAlert();
    EXPECT_EQ(prompt.message(), core::localized("input_name"));
    harness.type(*prompt.textFieldAtIndex(0), "Ada");
    const std::size_t before = service.requestCount();
    harness.answerAlert(core::localized("OK"));
    ASSERT_TRUE(waitFor([&] { return service.requestCount() > before; }));
    ASSERT_TRUE(waitForTop<LoginViewController>());
    EXPECT_EQ(parameter("LinkDevice", "name"), "Ada");
    EXPECT_EQ(parameter("LinkDevice", "bindNumber"), "860000000000004");
}

TEST_F(RegistrationScreensTest, TheThirdStepTellsTheRefusalsOfTheCheck) {
    auto third = registerNewAccount();
    ASSERT_TRUE(third);
    const std::string loginId = defaults().string("LoginId").value_or("");
    // A pending request from this account for watch 2003 is made first, so a later scan of its
    // number is answered as waiting for the administrator.
    ASSERT_TRUE(service.requestAssociation("2003", loginId));

    // An unknown number gets the "device_no_exist" toast and the scanner closes, back to the third
    // step.
    scanInThirdStep("999"); // no such watch
    EXPECT_EQ(harness.lastToast(), core::localized("device_no_exist"));
    EXPECT_EQ(top<ResignThreeViewController>(), third) << "the scanner is closed";

    scanInThirdStep("860000000000003"); // the request waits for its administrator
    EXPECT_TRUE(top<QRCodeViewController>()) << "the scanner stays";
    EXPECT_EQ(harness.lastToast(), core::localized("wait_admin_confirm")) << "told, not kept silent";
}

} // namespace

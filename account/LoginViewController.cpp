/*
 * Runs sign-in. The form sends Login, and on code 1 stores the reply's settings and fetches the
 * device list; both requests pass through signingIn_, which answersItsStep asks before either
 * reply is acted on. A listed watch leads to the signed-in container with the account, a bind
 * number and the keychain password stored. An empty list offers to bind a first watch by scanning:
 * the scanned code is checked (LinkDeviceCheck), then the relation screen opens or the watch is
 * named and bound (LinkDevice). The loading overlay and the disabled sign-in button last from the
 * tap until finishWaiting.
 */
#include "account/LoginViewController.h"

#include "account/BindingCheck.h"
#include "account/ForgetOneViewController.h"
#include "account/QRCodeViewController.h"
#include "account/RelationStep.h"
#include "account/ResignOneViewController.h"
#include "account/SignInSettings.h"
#include "account/WatchListImport.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserSettings.h"
#include "platform/device/Keychain.h"
#include "platform/gfx/Image.h"
#include "platform/net/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/kit/LoadingOverlay.h"
#include "platform/ui/kit/Toast.h"
#include "screenkit/AccountForm.h"
#include "service/ServiceActions.h"
#include "service/WebService.h"
#include "shell/SideslipViewController.h"
#include "store/DataManager.h"

#include <cstdio>

// Set by ForgetOneViewController::openFrom and cleared whenever this form is about to appear.
bool LoginViewController::isForgotPasswordFlow = false;

namespace {

constexpr double kToastOffset = 50;
constexpr double kKeyboardShiftY = -100.0;
constexpr double kLinkFontSize = 15;
// Raised while the keyboard is up, the form still stands whole between the navigation bar and the
// keyboard.
const double kFormTop = AccountForm::topBelowRaisedBar(kKeyboardShiftY);
constexpr double kFieldHeight = 40;

core::UserSettings& defaults() {
    return core::UserSettings::shared();
}

// Builds the white, rounded, grey-bordered field that both form rows use.
std::shared_ptr<ui::TextField> makeField(const ui::Rect& frame) {
    auto field = std::make_shared<ui::TextField>(frame);
    field->setBackgroundColor(ui::Color::white());
    field->layer().setCornerRadius(4);
    field->layer().setBorderWidth(1);
    field->layer().setBorderColor(ui::Color::lightGray());
    return field;
}

} // namespace

LoginViewController::LoginViewController() = default;

// Drops any notification-center observations registered under this screen's address.
LoginViewController::~LoginViewController() {
    core::NotificationCenter::shared().removeObserver(static_cast<const void*>(this));
}

// The screen as the WebServiceProtocol pointer that send() takes for its replies.
std::shared_ptr<WebServiceProtocol> LoginViewController::asDelegate() {
    return std::dynamic_pointer_cast<WebServiceProtocol>(shared_from_this());
}

void LoginViewController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::white());
    buildLayout();
    const auto self = std::dynamic_pointer_cast<ui::TextFieldDelegate>(shared_from_this());
    userTextfield_->setDelegate(self);
    passwordTextField_->setDelegate(self);
    // Starts hidden, matching the secure entry set in buildLayout and the closed icon.
    isShow_ = false;

    // The last signed-in account fills the user field; with none stored it stays empty.
    userTextfield_->setText(defaults().string("QVusername").value_or(""));
    prefillPassword();
    AccountForm::followKeyboard(*this, kKeyboardShiftY);

    forgotButton_->setTitle(core::localized("forget_password"));
    resignButton_->setTitle(core::localized("reg"));
    loginBtn_->setTitle(core::localized("login"));
    userTextfield_->setPlaceholder(core::localized("input_login_name"));
    passwordTextField_->setPlaceholder(core::localized("input_password"));
}

void LoginViewController::buildLayout() {
    const double width = view()->bounds().width();
    // Rows sit 52 apart, a 40-high field plus a 12 gap; the sign-in button follows at 114 and the
    // links at 170.
    userTextfield_ = makeField({30, kFormTop, width - 60, kFieldHeight});
    userTextfield_->setKeyboardType(ui::KeyboardType::NumbersAndPunctuation);
    view()->addSubview(userTextfield_);

    passwordTextField_ = makeField({30, kFormTop + 52, width - 60, kFieldHeight});
    passwordTextField_->setSecureTextEntry(true);
    view()->addSubview(passwordTextField_);

    const auto weakSelf = std::weak_ptr<ui::ViewController>(weak_from_this());
    // Actions hold the screen weakly: a strong capture would make the screen keep itself alive
    // through its own buttons.
    const auto wire = [weakSelf](ui::Button& button, void (LoginViewController::*action)()) {
        button.addAction(ui::ControlEventTouchUpInside, [weakSelf, action](ui::Control&) {
            if (const auto self = std::static_pointer_cast<LoginViewController>(weakSelf.lock()))
                ((*self).*action)();
        });
    };

    // Inside the password field, which keeps its dots clear of it.
    showPasswordBtn_ = std::make_shared<ui::Button>(ui::Rect{0, 0, 28, 28});
    showPasswordBtn_->setImage(gfx::Image::named("remember_icon_normal"));
    wire(*showPasswordBtn_, &LoginViewController::showPassword);
    passwordTextField_->setRightView(showPasswordBtn_);

    loginBtn_ = std::make_shared<ui::Button>(ui::Rect{30, kFormTop + 114, width - 60, 44});
    loginBtn_->setBackgroundImage(gfx::Image::named("login_button"));
    loginBtn_->setTitleColor(ui::Color::white());
    wire(*loginBtn_, &LoginViewController::login);
    view()->addSubview(loginBtn_);

    // The two links share the row under the sign-in button, each aligned with its edge of the form
    // and wide enough for its longest text ("Forgot password?").
    const double linkWidth = (width - 60) / 2;
    resignButton_ = std::make_shared<ui::Button>(ui::Rect{30, kFormTop + 170, linkWidth, 30});
    resignButton_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    wire(*resignButton_, &LoginViewController::doResign);

    forgotButton_ = std::make_shared<ui::Button>(ui::Rect{30 + linkWidth, kFormTop + 170, linkWidth, 30});
    forgotButton_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Right);
    wire(*forgotButton_, &LoginViewController::forgotAction);
    for (const auto& link : {resignButton_, forgotButton_}) {
        link->setTitleColor(ui::Color::fromRGB255(93, 0, 96));
        link->titleLabel()->setFont(ui::Font::systemFont(kLinkFontSize));
        view()->addSubview(link);
    }
}

void LoginViewController::viewWillAppear(bool) {
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    isForgotPasswordFlow = false;
    // Run on each appearance, so the form no longer offers a password that a recovery has removed
    // from the keychain.
    prefillPassword();
}

void LoginViewController::prefillPassword() {
    // The keychain password is offered only on systems older than 8.0 or when loginType is not 0;
    // a stored passType of 0 clears it either way, so loginType 1 with passType 0 leaves the field
    // empty.
    const bool remembered =
        ui::Device::shared().systemVersionNumber() < 8.0 || defaults().integer("loginType") != 0;
    passwordTextField_->setText(remembered ? device::Keychain::get(kPasswordItem).value_or("")
                                           : std::string());
    if (defaults().contains("passType") && defaults().integer("passType") == 0)
        passwordTextField_->setText("");
}

void LoginViewController::showPassword() {
    // isShow_ false means hidden: a tap shows the text with the open icon, and the next tap hides
    // it again.
    showPasswordBtn_->setImage(gfx::Image::named(isShow_ ? "remember_icon_normal" : "remember_icon"));
    passwordTextField_->setSecureTextEntry(isShow_);
    isShow_ = !isShow_;
}

bool LoginViewController::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

void LoginViewController::touchesBegan(const ui::Touches&) {
    view()->endEditing(true);
}

void LoginViewController::login() {
    userTextfield_->resignFirstResponder();
    passwordTextField_->resignFirstResponder();
    // An empty password is refused before any request is sent.
    if (passwordTextField_->text().empty()) {
        ui::kit::Toast::show(core::localized("input_password"), 1.0, kToastOffset);
        ui::kit::LoadingOverlay::hideFromView(*view());
        return;
    }
    ui::kit::LoadingOverlay::showInView(view(), core::localized("load"));
    // Stays disabled until finishWaiting, so a second tap cannot start another sign-in while one
    // runs.
    loginBtn_->setEnabled(false);
    signingIn_.await(ServiceActions::login(userTextfield_->text(), passwordTextField_->text())
                         .send(asDelegate(), kLoginTag));
}

void LoginViewController::getDeviceList() {
    signingIn_.await(ServiceActions::getDeviceList().send(asDelegate(), kGetDeviceListTag));
}

bool LoginViewController::answersItsStep(const WebService& request) {
    // Replies of other tags are always handled; sign-in and device-list replies only when
    // signingIn_ takes them.
    if (request.tag() != kLoginTag && request.tag() != kGetDeviceListTag)
        return true;
    return signingIn_.take(request);
}

void LoginViewController::doResign() {
    // Marks registration with reforType 0, where recovery sets 1.
    defaults().set("reforType", 0);
    auto screen = std::make_shared<ResignOneViewController>();
    screen->setTitle(core::localized("reg"));
    if (const auto navigation = navigationController())
        navigation->pushViewController(screen, true);
}

void LoginViewController::forgotAction() { ForgetOneViewController::openFrom(*this); }

void LoginViewController::finishWaiting() {
    ui::kit::LoadingOverlay::hideFromView(*view());
    loginBtn_->setEnabled(true);
}

void LoginViewController::toastMessage(const nlohmann::json& reply) {
    ui::kit::Toast::show(core::localized(net::jsonText(reply, "Message").value_or("")), 2.0, kToastOffset);
}

void LoginViewController::WebServiceGetCompleted(WebService& request) {
    if (!answersItsStep(request))
        return;
    const auto reply = net::parseJsonObject(request.soapResults().value_or(""));
    // A result that does not parse as a JSON object counts as no reply.
    if (!reply) {
        // Nothing to act on: the form is given back rather than left waiting.
        finishWaiting();
        return;
    }
    const long long code = net::jsonInteger(*reply, "Code");
    switch (request.tag()) {
    case kLoginTag:
        handleLogin(*reply, code);
        break;
    case kGetDeviceListTag:
        handleDeviceList(*reply, code);
        break;
    case kLinkDeviceCheckTag:
        handleLinkDeviceCheck(*reply, code);
        break;
    case kLinkDeviceTag:
        // The bind reply re-enables the button and closes the scanner whatever its code; only a
        // failure shows the message.
        loginBtn_->setEnabled(true);
        closeScanner();
        if (code != 1)
            toastMessage(*reply);
        break;
    default:
        break;
    }
}

void LoginViewController::handleLogin(const nlohmann::json& reply, long long code) {
    if (code != 1) {
        finishWaiting();
        toastMessage(reply);
        return;
    }
    // On success the overlay stays up and the button disabled through the device-list request.
    storeSignInSettings(reply);
    defaults().set("QVloginScaleKey", "1");
    getDeviceList();
}

void LoginViewController::handleDeviceList(const nlohmann::json& reply, long long code) {
    const std::vector<nlohmann::json> entries = WatchListImport::deviceEntries(reply);
    const bool listed = code == 1 && !entries.empty();
    // The tables are emptied whatever the reply, and filled in the same transaction.
    WatchListImport::replaceWatchList(DataManager::shareInstance(), listed ? entries : std::vector<nlohmann::json>{},
                                      true);
    if (listed) {
        const std::string account = userTextfield_->text();
        const std::string kept = defaults().string("binnumber").value_or("");
        const bool keptIsListed =
            std::any_of(entries.begin(), entries.end(), [&](const nlohmann::json& entry) {
                return net::jsonText(entry, "BindNumber").value_or("") == kept;
            });
        // The kept bind number survives only for the same account when it is in the new list: same
        // account, kept "A", list "B", "C" gives "B".
        if (account != defaults().string("QVusername").value_or("") || kept.empty() || !keptIsListed)
            defaults().set("binnumber", net::jsonText(entries.front(), "BindNumber"));
        finishWaiting();
        defaults().set("QVusername", account);
        // A keychain failure is only logged; sign-in goes on.
        if (!device::Keychain::set(kPasswordItem, passwordTextField_->text()))
            std::fprintf(stderr, "quorvane: sign-in: the password could not be kept in the keychain\n");
        const auto container = SideslipViewController::makeSignedIn();
        defaults().set("QVloginScaleKey", "1");
        if (const auto navigation = navigationController())
            navigation->pushViewController(container, true);
        return;
    }
    finishWaiting();
    // With no watch listed, codes 1 and 2 store resignType 1 and editWatch 2 and offer to bind
    // one; any other code only shows its message.
    if (code == 1 || code == 2) {
        defaults().set("resignType", 1);
        defaults().set("editWatch", 2);
        aletView_ = std::make_shared<ui::AlertView>(
            core::localized("prompt"), core::localized("add_equipment"),
            std::dynamic_pointer_cast<ui::AlertViewDelegate>(shared_from_this()), core::localized("cancel"),
            std::vector<std::string>{core::localized("OK")});
        aletView_->setTag(kAddEquipmentAlertTag);
        aletView_->show();
    }
    // Code 1 or 2 with an empty list also shows the reply's message alongside the alert.
    toastMessage(reply);
}

void LoginViewController::handleLinkDeviceCheck(const nlohmann::json& reply, long long code) {
    finishWaiting();
    switch (code) {
    case 1:
        defaults().set("editWatch", 2);
        // Code 1 opens the relation screen for a first binding and returns before any message.
        BindingCheck::openRelationScreen(*this, reply, RelationStep::kBindFirstWatch);
        return;
    case 2:
        aletView_ = BindingCheck::showNamePrompt(std::dynamic_pointer_cast<ui::AlertViewDelegate>(shared_from_this()));
        aletView_->setTag(kNamePromptAlertTag);
        break;
    case 3:
    case 4:
        // Codes 3 and 4 close the scanner; they, code 2 and any other code show the reply's
        // message.
        closeScanner();
        break;
    default:
        break;
    }
    toastMessage(reply);
}

void LoginViewController::WebServiceGetErrorError(WebService& request, const std::string&) {
    // A failure of a superseded sign-in step is ignored; others give the form back and warn of the
    // network.
    if (!answersItsStep(request))
        return;
    finishWaiting();
    ui::kit::Toast::show(core::localized("waring_internet_error"), 3.0, kToastOffset);
}

void LoginViewController::alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
    // Any button index but 1 is ignored.
    if (buttonIndex != 1)
        return;
    if (alertView.tag() == kAddEquipmentAlertTag) {
        defaults().set("edit", 0);
        openScanner();
    } else if (alertView.tag() == kNamePromptAlertTag) {
        // Sends the named watch with the phone's language; its reply arrives with the bind tag.
        BindingCheck::sendNamedWatch(alertView, ServiceActions::LanguageSource::Phone, asDelegate(), kLinkDeviceTag);
    }
}

void LoginViewController::openScanner() {
    auto scanner = std::make_shared<QRCodeViewController>(RelationStep::kBindFirstWatch);
    scanner->setTitle(core::localized("scan"));
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    scanner->setQRCodeSuncessBlock([weakSelf](QRCodeViewController&, const std::string& text) {
        const auto self = std::static_pointer_cast<LoginViewController>(weakSelf.lock());
        if (!self)
            return;
        BindingCheck::sendScanned(text, self->asDelegate(), kLinkDeviceCheckTag);
    });
    // Failing and cancelling both return to the form without animation.
    const auto close = [weakSelf](QRCodeViewController&) {
        if (const auto self = std::static_pointer_cast<LoginViewController>(weakSelf.lock()))
            self->popScanner(false);
    };
    scanner->setQRCodeFailBlock(close);
    scanner->setQRCodeCancleBlock(close);
    // Held weakly: once the scanner has left the stack, closeScanner finds nothing and does
    // nothing.
    scanner_ = scanner;
    if (const auto navigation = navigationController())
        navigation->pushViewController(scanner, true);
}

void LoginViewController::closeScanner() {
    const auto scanner = scanner_.lock();
    if (!scanner)
        return;
    // Asks the scanner to close through closeOnTop, whose callback pops back to this screen only
    // if it still exists.
    scanner->closeOnTop([weakSelf = weak_from_this()](ui::NavigationController& navigation) {
        if (const auto self = weakSelf.lock())
            navigation.popToViewController(self.get(), true);
    });
}

void LoginViewController::popScanner(bool animated) {
    const auto navigation = navigationController();
    if (!navigation)
        return;
    // Back to the sign-in form, whatever the scanner pushed above itself.
    navigation->popToViewController(this, animated);
}

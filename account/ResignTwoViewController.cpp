/*
 * Second registration step built on CodeAndPasswordViewController by overriding its hooks.
 * buildBox puts kLength character labels and a lines view inside checkButton_, with a change
 * button beneath. change_codes draws a fresh CheckCode from the shared random source and paints
 * it. acceptsCode compares the typed code with the drawn one, and sendChange registers with the
 * phone number saved by step one. A kRegisterTag reply goes through serviceReplyConvention; on
 * success the sign-in settings are stored and step three is pushed.
 */
#include "account/ResignTwoViewController.h"

#include "account/CheckCodeLinesView.h"
#include "account/ResignThreeViewController.h"
#include "account/SignInSettings.h"
#include "platform/core/Localization.h"
#include "platform/core/UserSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "screenkit/AccountForm.h"
#include "screenkit/ServiceReplyConvention.h"
#include "service/ServiceActions.h"
#include "service/ServiceReply.h"
#include "service/WebService.h"

namespace {

core::UserSettings& defaults() { return core::UserSettings::shared(); }

// A function-local static: one source for every instance, created on first use and replaced for
// all later draws by setRandomSource.
CheckCode::RandomSource& randomSource() {
    static CheckCode::RandomSource source = &CheckCode::systemRandom;
    return source;
}

// With kLength characters each label's slot is kBoxWidth / kLength wide; a length of 4 would give
// slots 25 wide at x 0, 25, 50 and 75.
constexpr double kBoxWidth = 100;
constexpr double kBoxHeight = 40;
// Beneath the drawn code: the button that draws another.
constexpr double kRoomForChangeCode = 22;

} // namespace

// The base gets a localized key, a literal string, an ASCII keyboard, the box width and the room
// left beneath the box for the change button.
ResignTwoViewController::ResignTwoViewController()
    : CodeAndPasswordViewController({"sent_identifying_code", "输入验证码", ui::KeyboardType::ASCIICapable,
                                     kBoxWidth, kRoomForChangeCode}) {}

void ResignTwoViewController::setRandomSource(CheckCode::RandomSource source) {
    // An empty source falls back to systemRandom, so a draw never runs without a source.
    randomSource() = source ? std::move(source) : CheckCode::RandomSource(&CheckCode::systemRandom);
}

void ResignTwoViewController::viewDidLoad() {
    // The base's loading must have built the box first: change_codes writes into codeLabels_ and
    // codeLines_, which only buildBox creates.
    CodeAndPasswordViewController::viewDidLoad();
    change_codes();
}

void ResignTwoViewController::buildBox(double top) {
    const double slot = kBoxWidth / CheckCode::kLength;
    for (std::size_t i = 0; i < CheckCode::kLength; ++i) {
        // Positions are inside checkButton_, so the labels sit side by side across the box.
        codeLabels_[i] = std::make_shared<ui::Label>(ui::Rect(slot * static_cast<double>(i), 0, slot, kBoxHeight));
        codeLabels_[i]->setTextAlignment(ui::TextAlignment::Center);
        codeLabels_[i]->setFont(ui::Font::boldSystemFont(22));
        checkButton_->addSubview(codeLabels_[i]);
    }
    codeLines_ = std::make_shared<CheckCodeLinesView>(ui::Rect(0, 0, kBoxWidth, kBoxHeight));
    // Drawn above the labels, but touches pass through it to checkButton_.
    codeLines_->setUserInteractionEnabled(false);
    checkButton_->addSubview(codeLines_);

    const auto self = std::static_pointer_cast<ResignTwoViewController>(shared_from_this());
    // Aligned with the box's left edge and as wide, at top + 96.
    checkCode_ = std::make_shared<ui::Button>(ui::Rect(checkButton_->frame().x(), top + 96, kBoxWidth, 24));
    checkCode_->setTitle(core::localized("Change_code"));
    checkCode_->setTitleColor(gfx::Color::fromRGB255(93, 0, 96));
    checkCode_->titleLabel()->setFont(ui::Font::systemFont(13));
    checkCode_->addTarget(self, &ResignTwoViewController::checkCode, ui::ControlEventTouchUpInside);
    view()->addSubview(checkCode_);
}

void ResignTwoViewController::change_codes() {
    const CheckCode drawn = CheckCode::draw(randomSource(), {kBoxWidth, kBoxHeight},
                                            view()->backgroundColor().value_or(gfx::Color::white()));
    checkButton_->setBackgroundColor(drawn.box);
    // Kept for acceptsCode; each label shows one character of it in its own drawn colour.
    changeString_ = drawn.code;
    for (std::size_t i = 0; i < CheckCode::kLength; ++i) {
        codeLabels_[i]->setText(std::string(1, drawn.code[i]));
        codeLabels_[i]->setTextColor(drawn.characters[i]);
    }
    codeLines_->setLines(drawn.lines);
}

void ResignTwoViewController::checkCode() { change_codes(); }

bool ResignTwoViewController::acceptsCode() {
    // An exact byte comparison: a typed code differing only in letter case, or with a blank, is
    // refused.
    if (checkNum_->text() == changeString_)
        return true;
    AccountForm::toast(core::localized("verification_code_error"));
    return false;
}

void ResignTwoViewController::sendChange() {
    // The phone number saved by step one, or an empty string when it is absent, is sent with the
    // typed code and the second password field.
    ServiceActions::registerAccount(defaults().string("phoneNum").value_or(""), checkNum_->text(),
                                    againPassWord_->text())
        .send(std::dynamic_pointer_cast<WebServiceProtocol>(shared_from_this()), kRegisterTag);
}

void ResignTwoViewController::WebServiceGetCompleted(WebService& request) {
    // Only the registration reply is handled; other tags are ignored.
    if (request.tag() != kRegisterTag)
        return;
    serviceReplyConvention(request, *this, [this](const ServiceReply& reply) {
        // Runs only for the reply the convention accepts; settings are stored before step three is
        // pushed.
        storeSignInSettings(reply.object);
        auto next = std::make_shared<ResignThreeViewController>();
        next->setTitle(core::localized("reg_suc"));
        if (const auto navigation = navigationController())
            navigation->pushViewController(next, true);
    });
}

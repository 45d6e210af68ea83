#include "account/ResignTwoViewController.h"

#include "account/AccountForm.h"
#include "account/CheckCodeLinesView.h"
#include "account/ResignThreeViewController.h"
#include "account/SignInSettings.h"
#include "location/ServiceReplyConvention.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "service/ServiceActions.h"
#include "service/ServiceReply.h"
#include "service/WebService.h"
#include "widgets/ScreenNavigationBar.h"

namespace {

core::UserSettings& defaults() { return core::UserSettings::shared(); }

CheckCode::RandomSource& randomSource() {
    static CheckCode::RandomSource source = &CheckCode::systemRandom;
    return source;
}

constexpr double kBoxWidth = 100;
constexpr double kBoxHeight = 40;

} // namespace

ResignTwoViewController::ResignTwoViewController() = default;

ResignTwoViewController::~ResignTwoViewController() {
    core::NotificationCenter::shared().removeObserver(static_cast<const void*>(this));
}

void ResignTwoViewController::setRandomSource(CheckCode::RandomSource source) {
    randomSource() = source ? std::move(source) : CheckCode::RandomSource(&CheckCode::systemRandom);
}

void ResignTwoViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::white());
    ScreenNavigationBar::apply(*this);
    buildForm();
    AccountForm::followKeyboard(*this, kKeyboardShiftY);
    change_codes();
}

void ResignTwoViewController::buildForm() {
    const auto self = std::static_pointer_cast<ResignTwoViewController>(shared_from_this());
    const double width = view()->bounds().width();
    phoneNumber_ = AccountForm::caption({30, 80, width - 60, 22}, core::localized("sent_identifying_code"));
    noticeLabel_ = AccountForm::caption({30, 104, width - 60, 22}, defaults().string("phoneNum").value_or(""));
    checkNum_ = AccountForm::field({30, 134, width - 170, 40}, "输入验证码", ui::KeyboardType::ASCIICapable);
    checkNum_->setDelegate(self);

    checkButton_ = std::make_shared<ui::Button>(ui::Rect(width - 130, 134, kBoxWidth, kBoxHeight));
    checkButton_->setUserInteractionEnabled(false);
    const double slot = kBoxWidth / CheckCode::kLength;
    for (std::size_t i = 0; i < CheckCode::kLength; ++i) {
        codeLabels_[i] = std::make_shared<ui::Label>(ui::Rect(slot * static_cast<double>(i), 0, slot, kBoxHeight));
        codeLabels_[i]->setTextAlignment(ui::TextAlignment::Center);
        codeLabels_[i]->setFont(ui::Font::boldSystemFont(22));
        checkButton_->addSubview(codeLabels_[i]);
    }
    codeLines_ = std::make_shared<CheckCodeLinesView>(ui::Rect(0, 0, kBoxWidth, kBoxHeight));
    codeLines_->setUserInteractionEnabled(false);
    checkButton_->addSubview(codeLines_);

    checkCode_ = std::make_shared<ui::Button>(ui::Rect(width - 130, 176, kBoxWidth, 24));
    checkCode_->setTitle(core::localized("Change_code"));
    checkCode_->setTitleColor(gfx::Color::fromRGB255(93, 0, 96));
    checkCode_->titleLabel()->setFont(ui::Font::systemFont(13));
    checkCode_->addTarget(self, &ResignTwoViewController::checkCode, ui::ControlEventTouchUpInside);

    passwordTextField_ = AccountForm::field({30, 206, width - 60, 40}, core::localized("your_pwd"),
                                            ui::KeyboardType::Default, true);
    againPassWord_ = AccountForm::field({30, 256, width - 60, 40}, core::localized("confirm_pwd"),
                                        ui::KeyboardType::Default, true);
    for (const auto& field : {passwordTextField_, againPassWord_})
        field->setDelegate(self);
    nextButton_ = AccountForm::actionButton({30, 312, width - 60, 44}, core::localized("next"));
    nextButton_->addTarget(self, &ResignTwoViewController::doNext, ui::ControlEventTouchUpInside);
    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{
             phoneNumber_, noticeLabel_, checkNum_, checkButton_, checkCode_, passwordTextField_, againPassWord_,
             nextButton_})
        view()->addSubview(part);
}

void ResignTwoViewController::change_codes() {
    const CheckCode drawn = CheckCode::draw(randomSource(), {kBoxWidth, kBoxHeight},
                                            view()->backgroundColor().value_or(gfx::Color::white()));
    checkButton_->setBackgroundColor(drawn.box);
    changeString_ = drawn.code;
    for (std::size_t i = 0; i < CheckCode::kLength; ++i) {
        codeLabels_[i]->setText(std::string(1, drawn.code[i]));
        codeLabels_[i]->setTextColor(drawn.characters[i]);
    }
    codeLines_->setLines(drawn.lines);
}

void ResignTwoViewController::checkCode() { change_codes(); }

void ResignTwoViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

bool ResignTwoViewController::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

void ResignTwoViewController::touchesBegan(const ui::Touches&) { view()->endEditing(true); }

void ResignTwoViewController::doNext() {
    passwordTextField_->resignFirstResponder();
    againPassWord_->resignFirstResponder();
    if (checkNum_->text() != changeString_) {
        AccountForm::toast(core::localized("verification_code_error"));
        return;
    }
    if (passwordTextField_->text().empty() || againPassWord_->text().empty()) {
        AccountForm::toast(core::localized("pwd_cannot_null"));
        return;
    }
    if (passwordTextField_->text() != againPassWord_->text()) {
        AccountForm::toast(core::localized("pwd_different"));
        return;
    }
    ServiceActions::registerAccount(defaults().string("phoneNum").value_or(""), checkNum_->text(),
                                    againPassWord_->text())
        .send(std::dynamic_pointer_cast<WebServiceProtocol>(shared_from_this()), kRegisterTag);
}

void ResignTwoViewController::WebServiceGetCompleted(WebService& request) {
    if (request.tag() != kRegisterTag)
        return;
    serviceReplyConvention(request, *this, [this](const ServiceReply& reply) {
        storeSignInSettings(reply.object);
        auto next = std::make_shared<ResignThreeViewController>();
        next->setTitle(core::localized("reg_suc"));
        if (const auto navigation = navigationController())
            navigation->pushViewController(next, true);
    });
}

#pragma once

#include "account/CheckCode.h"
#include "account/CodeAndPasswordViewController.h"

#include <array>
#include <memory>
#include <string>

class CheckCodeLinesView;
namespace ui {
class Label;
}

// The second step of registration: the parent types back the check code drawn here and the
// password twice; "Register" opens the account, whose sign-in settings are written as sign-in
// writes them, and the third step follows. Main thread only; a failed request shows nothing.
class ResignTwoViewController : public CodeAndPasswordViewController {
public:
    static constexpr int kRegisterTag = 3;

    ResignTwoViewController();

    // The source of the draws (tests give a seeded one); by default CheckCode::systemRandom.
    static void setRandomSource(CheckCode::RandomSource source);

    void viewDidLoad() override;
    void change_codes();
    void checkCode();

    void WebServiceGetCompleted(WebService& request) override;

    const std::string& changeString() const { return changeString_; }
    const std::array<std::shared_ptr<ui::Label>, CheckCode::kLength>& codeLabels() const { return codeLabels_; }
    const std::shared_ptr<CheckCodeLinesView>& codeLines() const { return codeLines_; }

private:
    void buildBox(double top) override;
    bool acceptsCode() override;
    void sendChange() override;

    std::string changeString_;
    std::array<std::shared_ptr<ui::Label>, CheckCode::kLength> codeLabels_;
    std::shared_ptr<CheckCodeLinesView> codeLines_;
    std::shared_ptr<ui::Button> checkCode_;
};

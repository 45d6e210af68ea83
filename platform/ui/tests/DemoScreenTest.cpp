// A small screen written the way the application's screens are, and its test written the way every
// screen test is: build the screen, find what it shows, tap, type, read the toast.

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/kit/Toast.h"
#include "platform/ui/testing/Harness.h"

#include <gtest/gtest.h>

namespace {

// Acts as its own text field delegate, so returning from the keyboard and tapping the button are
// both handled here.
class GreetingViewController : public ui::ViewController, public ui::TextFieldDelegate {
public:
    void viewDidLoad() override {
        view()->setBackgroundColor(ui::Color::white());
        nameField_ = std::make_shared<ui::TextField>(ui::Rect{20, 100, 280, 40});
        nameField_->setPlaceholder("Name");
        // shared_from_this yields a pointer typed as the base controller, so it is cast to pass
        // this class as the delegate.
        nameField_->setDelegate(std::static_pointer_cast<GreetingViewController>(shared_from_this()));
        view()->addSubview(nameField_);
        auto greet = std::make_shared<ui::Button>(ui::Rect{20, 160, 280, 44}, ui::ButtonType::System);
        greet->setTitle("Greet");
        greet->addTarget(shared_from_this(), &GreetingViewController::greet, ui::ControlEventTouchUpInside);
        view()->addSubview(greet);
    }

    // Resigning first responder on return dismisses the keyboard; returning true accepts the
    // return key.
    bool textFieldShouldReturn(ui::TextField& field) override {
        field.resignFirstResponder();
        return true;
    }

    void greet() {
        // Editing ends before the text is read, so the field no longer holds the keyboard when the
        // toast appears.
        view()->endEditing(true);
        if (nameField_->text().empty()) {
            // With an empty name the shorter one-second toast shows and no greeting follows.
            ui::kit::Toast::show("Type a name first", 1.0);
            return;
        }
        ui::kit::Toast::show("Hello, " + nameField_->text(), 2.0);
    }

private:
    std::shared_ptr<ui::TextField> nameField_;
};

TEST(DemoScreen, GreetsByTheTypedName) {
    ui::testing::Harness harness;
    auto screen = std::make_shared<GreetingViewController>();
    screen->setTitle("Greeting");
    harness.showInNavigation(screen);
    ASSERT_NE(harness.findText("Greeting"), nullptr) << "the bar shows the title";

    // Tapping before anything is typed takes the empty-name path.
    harness.tap("Greet");
    EXPECT_EQ(harness.lastToast(), "Type a name first");

    harness.typeInto("Name", "Lily");
    harness.tap("Greet");
    EXPECT_EQ(harness.toasts(), (std::vector<std::string>{"Type a name first", "Hello, Lily"}));
    EXPECT_EQ(ui::kit::Toast::shown().back().bottomOffset, 50);
    EXPECT_NE(harness.findText("Hello, Lily"), nullptr) << "the toast is on screen";
    // 2.1 seconds is just past the greeting toast's 2.0-second duration, so the toast should have
    // left the screen.
    harness.advance(2.1);
    EXPECT_EQ(harness.findText("Hello, Lily"), nullptr) << "and gone after its duration";
}

} // namespace

#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/kit/Toast.h"
#include "platform/ui/testing/Harness.h"

#include <gtest/gtest.h>

namespace {

ui::kit::Toast* toastOn(ui::Window& window) {
    for (const auto& view : window.subviews()) {
        if (auto* toast = dynamic_cast<ui::kit::Toast*>(view.get()))
            return toast;
    }
    return nullptr;
}

class ToastTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.show(std::make_shared<ui::ViewController>());
        ui::kit::Toast::clearShown();
    }

    ui::testing::Harness harness;
};

// A toast lies on the window for its duration on the clock, then goes, whatever that duration.
TEST_F(ToastTest, LiesOnTheWindowForItsDurationThenGoes) {
    for (const double duration : {1.0, 2.0, 3.0}) {
        SCOPED_TRACE(duration);
        ui::kit::Toast::show("The watch is released", duration);
        ASSERT_NE(toastOn(*harness.window()), nullptr);
        EXPECT_EQ(harness.findText("The watch is released"), toastOn(*harness.window()));
        harness.advance(duration - 0.1);
        EXPECT_NE(toastOn(*harness.window()), nullptr);
        harness.advance(0.2);
        EXPECT_EQ(toastOn(*harness.window()), nullptr);
        EXPECT_EQ(harness.findText("The watch is released"), nullptr);
    }
}

// A newer toast takes the place of the one shown, and lives its own duration: the earlier one's end
// does not take it away.
TEST_F(ToastTest, ANewerToastTakesThePlaceAndLivesItsOwnDuration) {
    ui::kit::Toast::show("first", 2.0);
    harness.advance(1.0);
    ui::kit::Toast::show("second", 3.0);
    EXPECT_EQ(harness.findText("first"), nullptr);
    ASSERT_NE(toastOn(*harness.window()), nullptr);
    EXPECT_EQ(toastOn(*harness.window())->text(), "second");
    harness.advance(1.5); // past the first one's end
    ASSERT_NE(toastOn(*harness.window()), nullptr);
    EXPECT_EQ(toastOn(*harness.window())->text(), "second");
    harness.advance(1.6);
    EXPECT_EQ(toastOn(*harness.window()), nullptr);
    EXPECT_EQ(harness.toasts(), (std::vector<std::string>{"first", "second"}));
}

} // namespace

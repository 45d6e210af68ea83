/*
 * Tests of alerts as a person meets them. An answer by button index or by title reaches the
 * delegate, a text-input alert brings up the keyboard and hands over what was typed, and a box
 * with a field stays above the keyboard while it shows. The Answers delegate records each call as
 * text, so the order of click and dismissal can be compared as one list.
 */
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Harness.h"

#include <gtest/gtest.h>

namespace {

// Records clicks with the alert's tag and dismissals with the button index. At click time it also
// reads the first text field, when the style gives one, so the typed text is captured as the
// answer is given.
struct Answers : ui::AlertViewDelegate {
    std::vector<std::string> calls;
    std::string typed;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override {
        calls.push_back("clicked " + std::to_string(index) + " tag " + std::to_string(alert.tag()));
        if (auto field = alert.textFieldAtIndex(0)) {
            typed = field->text();
        }
    }
    void alertViewDidDismissWithButtonIndex(ui::AlertView&, int index) override {
        calls.push_back("dismissed " + std::to_string(index));
    }
};

TEST(AlertView, AnAnswerByIndexReachesTheDelegate) {
    ui::testing::Harness harness;
    auto answers = std::make_shared<Answers>();
    auto alert = std::make_shared<ui::AlertView>("prompt", "Find the watch?", answers, "cancel",
                                                 std::vector<std::string>{"OK"});
    alert->setTag(12);
    // The cancel button takes index 0 and the other titles follow from 1, so answering 1 below
    // means OK.
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
    alert->show();
    EXPECT_EQ(harness.alert(), alert.get());
    EXPECT_NE(harness.findText("Find the watch?"), nullptr);
    harness.answerAlert(1);
    // The click comes before the dismissal, and the tag set on the alert reaches the delegate.
    EXPECT_EQ(answers->calls, (std::vector<std::string>{"clicked 1 tag 12", "dismissed 1"}));
    EXPECT_EQ(harness.alert(), nullptr);
    // Once answered, the alert has left the window, so its message is no longer found among the
    // visible views.
    EXPECT_EQ(harness.findText("Find the watch?"), nullptr);
}

TEST(AlertView, PlainTextInputTakesTheKeyboardAndTheTypedText) {
    ui::testing::Harness harness;
    auto answers = std::make_shared<Answers>();
    auto alert = std::make_shared<ui::AlertView>("prompt", "input_name", answers, "cancel",
                                                 std::vector<std::string>{"OK"});
    alert->setAlertViewStyle(ui::AlertViewStyle::PlainTextInput);
    alert->show();
    // The field takes the keyboard as soon as the alert shows, before any pending work runs.
    EXPECT_TRUE(ui::Keyboard::isVisible());
    harness.type(*alert->textFieldAtIndex(0), "Lily");
    harness.answerAlert("OK");
    // The typed text reaches the delegate through the click callback, and the keyboard goes away
    // with the alert.
    EXPECT_EQ(answers->typed, "Lily");
    EXPECT_FALSE(ui::Keyboard::isVisible());
}

// The box stands above the keyboard while it is up, so that its buttons can be seen, and goes back
// to the middle of the screen when it goes.
TEST(AlertView, ABoxWithAFieldRisesAboveTheKeyboardWhileItShows) {
    // One harness serves both styles. Each alert is answered with cancel at the end, so the next
    // style starts with no alert showing.
    ui::testing::Harness harness;
    for (const auto style : {ui::AlertViewStyle::PlainTextInput, ui::AlertViewStyle::LoginAndPasswordInput}) {
        auto alert =
            std::make_shared<ui::AlertView>("prompt", "input_name", std::weak_ptr<ui::AlertViewDelegate>(),
                                            "cancel", std::vector<std::string>{"OK"});
        alert->setAlertViewStyle(style);
        alert->show();
        // Pending work runs so that the box is laid out for the keyboard before it is measured.
        harness.runPending();
        ASSERT_TRUE(ui::Keyboard::isVisible());
        const ui::View& box = *alert->subviews().front();
        const ui::Rect risen = box.convertRectToView(box.bounds(), nullptr);
        EXPECT_LE(risen.maxY(), ui::Keyboard::frame().minY());
        EXPECT_GE(risen.minY(), 20);
        // The box is centred in the space above the keyboard: with the keyboard's top at 300, for
        // example, its middle would be at 150.
        EXPECT_NEAR(risen.midY(), ui::Keyboard::frame().minY() / 2, 0.5);
        for (const int index : {0, 1}) {
            const auto button = alert->buttonAtIndex(index);
            const ui::Rect frame = button->convertRectToView(button->bounds(), nullptr);
            EXPECT_LE(frame.maxY(), ui::Keyboard::frame().minY());
        }

        alert->textFieldAtIndex(0)->resignFirstResponder();
        harness.runPending();
        ASSERT_FALSE(ui::Keyboard::isVisible());
        const ui::Rect lowered = box.convertRectToView(box.bounds(), nullptr);
        EXPECT_NEAR(lowered.midY(), harness.window()->bounds().midY(), 0.5);
        harness.answerAlert("cancel");
    }
}

} // namespace

/*
 * Drives an `InputMapper` over the fixture's window with pointer, wheel, key and text calls given
 * in window points, and checks what reaches the views: taps, scrolling, pinch scale and a text
 * field's text. Taps and drags go through press, move and lift. Typing reaches only the first
 * responder.
 */
#include "RenderFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/InputMapper.h"

namespace ui::render::testing {
namespace {

class InputMapperTest : public RenderFixture {
protected:
    InputMapper input_{harness_.window()};
};

TEST_F(InputMapperTest, APressAndLiftOnAButtonTapsItAndADragAwayDoesNot) {
    auto button = add(std::make_shared<Button>(Rect{40, 100, 120, 44}));
    int taps = 0;
    button->addAction(ControlEventTouchUpInside, [&](Control&) { ++taps; });
    // (100, 120) lies inside the button at (40..160, 100..144), so the press highlights it.
    input_.pointerDown({100, 120});
    EXPECT_TRUE(button->isHighlighted());
    input_.pointerUp({100, 120});
    EXPECT_EQ(taps, 1);
    input_.pointerDown({100, 120});
    // y 300 is outside the button, so the lift is not a touch-up inside.
    input_.pointerMoved({100, 300});
    input_.pointerUp({100, 300});
    EXPECT_EQ(taps, 1);
    input_.pointerUp({100, 120}); // a lift without a press is nothing
    EXPECT_EQ(taps, 1);
}

TEST_F(InputMapperTest, DraggingAndTheWheelScrollContentButTheWheelNeverTaps) {
    auto scroller = add(std::make_shared<ScrollView>(Rect{0, 0, 320, 400}));
    scroller->setContentSize({320, 2000});
    auto button = add(std::make_shared<Button>(Rect{0, 420, 320, 140}));
    int taps = 0;
    button->addAction(ControlEventTouchUpInside, [&](Control&) { ++taps; });
    input_.pointerDown({160, 300});
    // Ten moves of 20 points, 0.02 seconds apart, drag the content up by 200 points in all.
    for (double y = 280; y >= 100; y -= 20) {
        harness_.advance(0.02);
        input_.pointerMoved({160, y});
    }
    input_.pointerUp({160, 100});
    const double dragged = scroller->contentOffset().y;
    EXPECT_GT(dragged, 150);
    // A negative vertical wheel step moves the content further down.
    input_.wheel({160, 200}, 0, -2); // towards the person: further down the content
    EXPECT_GT(scroller->contentOffset().y, dragged);
    // A wheel turn over the button at y 420..560 must not count as a tap.
    input_.wheel({160, 490}, 0, 3);
    EXPECT_EQ(taps, 0);
}

TEST_F(InputMapperTest, ControlMakesTheDragAPinchAboutTheWindowsCentre) {
    auto canvas = add(std::make_shared<View>(screen().bounds()));
    auto pinch = std::make_shared<PinchGestureRecognizer>();
    double lastScale = 0;
    pinch->addAction([&](GestureRecognizer& recognizer) {
        lastScale = static_cast<PinchGestureRecognizer&>(recognizer).scale();
    });
    canvas->addGestureRecognizer(pinch);
    const Point centre = harness_.window()->bounds().center();
    // The true flag makes the drag a pinch about the window's centre; it starts at 20 points along
    // each axis.
    input_.pointerDown({centre.x + 20, centre.y + 20}, true);
    for (double d = 30; d <= 80; d += 10) {
        harness_.advance(0.02);
        input_.pointerMoved({centre.x + d, centre.y + d});
    }
    input_.pointerUp({centre.x + 80, centre.y + 80});
    // The scale is the ratio of distances from the centre, 80 / 20 = 4.
    EXPECT_NEAR(lastScale, 4.0, 0.01);
}

TEST_F(InputMapperTest, TypingGoesToTheFieldWithTheKeyboard) {
    auto field = add(std::make_shared<TextField>(Rect{20, 100, 280, 40}));
    input_.typeText("lost"); // nobody has the keyboard yet
    EXPECT_EQ(field->text(), "");
    harness_.tap(*field);
    ASSERT_TRUE(field->isFirstResponder());
    input_.typeText("ab");
    // Composed text is held as marked text and is not yet part of the text.
    input_.composeText("ni");
    EXPECT_EQ(field->markedText(), "ni");
    input_.composeText("nih");
    // Committing replaces the marked text with the typed character.
    input_.typeText("你");
    EXPECT_EQ(field->text(), "ab你");
    EXPECT_FALSE(field->hasMarkedText());
    input_.composeText("x");
    // An empty composition drops the marked "x" and leaves the committed text as it was.
    input_.composeText(""); // the composition abandoned
    EXPECT_EQ(field->text(), "ab你");
    // The backspace removes the whole multi-byte character, leaving "ab".
    input_.pressKey(InputMapper::Key::Backspace);
    EXPECT_EQ(field->text(), "ab");
    int returns = 0;
    field->addAction(ControlEventEditingDidEndOnExit, [&](Control&) { ++returns; });
    input_.pressKey(InputMapper::Key::Return);
    EXPECT_EQ(returns, 1);
    input_.pressKey(InputMapper::Key::Escape);
    EXPECT_FALSE(field->isFirstResponder());
}

} // namespace
} // namespace ui::render::testing

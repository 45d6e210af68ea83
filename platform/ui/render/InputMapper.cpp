/*
 * Turns desktop pointer, wheel and keyboard calls into Window touch calls and TextField edits. The
 * window is held weakly, and the touch calls do nothing once it is gone. pressed_ and pinching_
 * make every begun touch end or be cancelled, and the second finger follows the first only while a
 * pinch is on.
 */
#include "platform/ui/render/InputMapper.h"

#include "platform/ui/Responder.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace ui::render {

namespace {
constexpr int kFinger = 0;
constexpr int kSecondFinger = 1;
constexpr int kWheelSteps = 4;
} // namespace

InputMapper::InputMapper(std::weak_ptr<Window> window) : window_(std::move(window)) {}

// Reflects the point through the window's centre: with bounds centred at (195, 422), (100, 300)
// becomes (290, 544). Without a window the centre is the origin.
Point InputMapper::mirrored(Point location) const {
    const auto window = window_.lock();
    const Point centre = window ? window->bounds().center() : Point{};
    return {2 * centre.x - location.x, 2 * centre.y - location.y};
}

void InputMapper::pointerDown(Point location, bool pinch) {
    const auto window = window_.lock();
    if (!window) {
        return;
    }
    // A press without a release before it first cancels the touches under way, so the window never
    // sees a finger begin twice.
    if (pressed_) {
        pointerCancelled();
    }
    pressed_ = true;
    pinching_ = pinch;
    window->beginTouch(kFinger, location);
    if (pinching_) {
        window->beginTouch(kSecondFinger, mirrored(location));
    }
}

void InputMapper::pointerMoved(Point location) {
    const auto window = window_.lock();
    if (!window || !pressed_) {
        return;
    }
    window->moveTouch(kFinger, location);
    if (pinching_) {
        window->moveTouch(kSecondFinger, mirrored(location));
    }
}

void InputMapper::pointerUp(Point location) {
    const auto window = window_.lock();
    if (!window || !pressed_) {
        return;
    }
    pressed_ = false;
    window->endTouch(kFinger, location);
    if (pinching_) {
        window->endTouch(kSecondFinger, mirrored(location));
    }
    pinching_ = false;
}

void InputMapper::pointerCancelled() {
    const auto window = window_.lock();
    if (!window || !pressed_) {
        return;
    }
    pressed_ = false;
    window->cancelTouch(kFinger);
    if (pinching_) {
        window->cancelTouch(kSecondFinger);
    }
    pinching_ = false;
}

void InputMapper::wheel(Point location, double notchesX, double notchesY) {
    const auto window = window_.lock();
    // There is no wheel drag while the button is held, because finger 0 is in use; a wheel event
    // of zero does nothing.
    if (!window || pressed_ || (notchesX == 0 && notchesY == 0)) {
        return;
    }
    // Only content that scrolls takes the drag: elsewhere it could end as a tap.
    bool overScrollView = false;
    // Climbs from the view under the pointer through its superviews until one of them is a scroll
    // view.
    for (View* view = window->hitTest(location); view && !overScrollView; view = view->superview().get()) {
        overScrollView = dynamic_cast<ScrollView*>(view) != nullptr;
    }
    if (!overScrollView) {
        return;
    }
    window->beginTouch(kFinger, location);
    Point at = location;
    // The drag is cut into kWheelSteps moves: one notch down is 40 points, so each step moves 10
    // points and the touch ends 40 points further on.
    for (int step = 0; step < kWheelSteps; ++step) {
        at = {at.x + notchesX * kWheelStep / kWheelSteps, at.y + notchesY * kWheelStep / kWheelSteps};
        window->moveTouch(kFinger, at);
    }
    window->endTouch(kFinger, at);
}

TextField* InputMapper::editedField() {
    return dynamic_cast<TextField*>(Responder::currentFirstResponder());
}

void InputMapper::typeText(const std::string& text) {
    TextField* field = editedField();
    if (!field || text.empty()) {
        return;
    }
    // Typed text replaces a composition under way and then ends it, rather than going in beside
    // it.
    if (field->hasMarkedText()) {
        field->setMarkedText(text);
        field->unmarkText();
    } else {
        field->insertText(text);
    }
}

void InputMapper::composeText(const std::string& composing) {
    // An empty composition is sent only to clear one that is marked.
    if (TextField* field = editedField(); field && (field->hasMarkedText() || !composing.empty())) {
        field->setMarkedText(composing);
    }
}

void InputMapper::pressKey(Key key) {
    TextField* field = editedField();
    if (!field) {
        return;
    }
    switch (key) {
    case Key::Backspace:
        field->deleteBackward();
        return;
    case Key::Return:
        field->pressReturn();
        return;
    case Key::Escape:
        field->resignFirstResponder();
        return;
    }
}

} // namespace ui::render

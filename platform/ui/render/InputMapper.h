#pragma once

#include "platform/ui/Types.h"

#include <memory>
#include <string>

namespace ui {
class TextField;
class Window;
} // namespace ui

namespace ui::render {

// Turns a desktop's mouse and keyboard into what a person does on the phone: the left button is a
// finger (press, drag, lift), with Ctrl held a second finger mirrored about the window's centre
// (a pinch), the wheel a short drag of the scrolling content under the pointer; typed text, the
// input method's composition, Backspace and Return go to the text field that has the keyboard, and
// Escape puts the keyboard away. Points are in the window's coordinates.
class InputMapper {
public:
    enum class Key { Backspace, Return, Escape };

    static constexpr double kWheelStep = 40; // points of drag per notch of the wheel

    explicit InputMapper(std::weak_ptr<Window> window);

    void pointerDown(Point location, bool pinch = false);
    void pointerMoved(Point location);
    void pointerUp(Point location);
    // The pointer left the window while pressed, or the host lost the focus.
    void pointerCancelled();
    bool isPressed() const { return pressed_; }

    // Notches of the wheel (positive y: away from the person, so the content comes down).
    void wheel(Point location, double notchesX, double notchesY);

    void typeText(const std::string& text);
    void composeText(const std::string& composing);
    void pressKey(Key key);

private:
    Point mirrored(Point location) const;
    static TextField* editedField();

    std::weak_ptr<Window> window_;
    bool pressed_ = false;
    bool pinching_ = false;
};

} // namespace ui::render

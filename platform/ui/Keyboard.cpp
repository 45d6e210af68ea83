/*
 * Stands in for the on-screen keyboard, using state kept in this file. show and hide flip a
 * visibility flag and post will and did notifications carrying a start frame and an end frame. The
 * shown frame sits at the bottom of the screen, and the hidden frame lies just below it.
 */
#include "platform/ui/Keyboard.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Screen.h"

namespace ui {

namespace {
bool visible = false;
KeyboardType shownType = KeyboardType::Default;

Rect offScreen() {
    const Rect screen = Screen::shared().bounds();
    // The top edge sits at the screen height, so this frame is fully off screen and has the same
    // size as the shown one.
    return {0, screen.height(), screen.width(), Keyboard::kHeight};
}
} // namespace

bool Keyboard::isVisible() {
    return visible;
}

Rect Keyboard::frame() {
    const Rect screen = Screen::shared().bounds();
    return {0, screen.height() - kHeight, screen.width(), kHeight};
}

KeyboardType Keyboard::type() {
    return shownType;
}

void Keyboard::show(KeyboardType type) {
    // The type is updated even while the keyboard is visible, but no notification is posted in
    // that case.
    shownType = type;
    if (visible) {
        return;
    }
    visible = true;
    // The frame starts off screen and ends docked, and both notifications carry it one right after
    // the other.
    const KeyboardInfo info{offScreen(), frame()};
    core::NotificationCenter::shared().post(kWillShowNotification, info);
    core::NotificationCenter::shared().post(kDidShowNotification, info);
}

void Keyboard::hide() {
    if (!visible) {
        return;
    }
    visible = false;
    const KeyboardInfo info{frame(), offScreen()};
    core::NotificationCenter::shared().post(kWillHideNotification, info);
    core::NotificationCenter::shared().post(kDidHideNotification, info);
}

void Keyboard::reset() {
    // Posts nothing; it only puts the state back.
    visible = false;
    shownType = KeyboardType::Default;
}

} // namespace ui

#pragma once

#include "platform/ui/Types.h"

namespace ui {

// The keys a field asks for: the keyboard shows them while that field has it.
enum class KeyboardType {
    Default,
    ASCIICapable,
    NumbersAndPunctuation,
    URL,
    NumberPad,
    PhonePad,
    NamePhonePad,
    EmailAddress,
    DecimalPad
};

// What the keyboard notifications carry (as their object).
struct KeyboardInfo {
    Rect frameBegin;
    Rect frameEnd;
    double animationDuration = 0.25;
    unsigned animationCurve = 7;
};

// The on-screen keyboard: it comes up when a text field becomes first responder and goes when no
// field is; each change is announced on the default notification centre (will, then did). It shows
// the keys of the field that has it: moving from one field to another changes the keys, not the
// frame, and announces nothing.
class Keyboard {
public:
    static constexpr const char* kWillShowNotification = "KeyboardWillShow";
    static constexpr const char* kDidShowNotification = "KeyboardDidShow";
    static constexpr const char* kWillHideNotification = "KeyboardWillHide";
    static constexpr const char* kDidHideNotification = "KeyboardDidHide";
    static constexpr double kHeight = 216;

    static bool isVisible();
    static void show(KeyboardType type = KeyboardType::Default);
    static void hide();
    // The keyboard's frame on the screen while shown.
    static Rect frame();
    // The keys shown, or last shown.
    static KeyboardType type();
    static void reset();
};

} // namespace ui

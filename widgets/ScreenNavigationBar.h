#pragma once

#include "platform/gfx/Color.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class Button;
class ViewController;
} // namespace ui

// The navigation bar every pushed screen shows: tinted red 117, green 199, blue 67 with white title
// text, a 30 x 30 "back_normal" button on the left, and, where a screen has one, a custom right button
// with a yellow title in the 13-point system font, 50 x 30. Screens call it from viewDidLoad (the bar
// is tinted once the screen is in a navigation stack) and again from viewWillAppear where they show
// the bar. Main thread only.
class ScreenNavigationBar {
public:
    static constexpr double kBackButtonSide = 30;
    static constexpr double kRightButtonWidth = 50;
    static constexpr double kRightButtonHeight = 30;
    static constexpr double kRightButtonFontSize = 13;

    static gfx::Color tintColor() { return gfx::Color::fromRGB255(117, 199, 67); }
    // The deeper green of the screens' buttons and of green text on white: white titles read on it,
    // and it on white, as body text must (7:1). The "login_button" picture is of the same green.
    static gfx::Color actionColor() { return gfx::Color::fromRGB255(38, 102, 24); }

    // Tints the bar of the screen's navigation controller and puts the back button on the screen's
    // item. The back button runs `back`, by default popping the screen, animated. The screen is held
    // weakly.
    static void apply(ui::ViewController& screen, std::function<void()> back = {});
    // Tints the bar alone (for a screen that shows the bar again as it appears).
    static void tint(ui::ViewController& screen);
    // The right button: its tap runs the action.
    static std::shared_ptr<ui::Button> setRightButton(ui::ViewController& screen, const std::string& title,
                                                      std::function<void()> action);
};

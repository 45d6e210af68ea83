#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ui {
class Button;
class ViewController;
} // namespace ui

// The navigation bar of a pushed screen: tinted red 117, green 199, blue 67 with white titles, and
// on its left a back button (image "back_normal", 30 by 30 points) that runs the screen's back action.
class PushedScreenBar {
public:
    // Puts the back button on the screen's item; the action holds the screen weakly.
    static void install(ui::ViewController& screen, std::function<void()> back);
    // Tints the bar of the screen's navigation controller, when it is in one (on each appearance).
    static void tint(ui::ViewController& screen);
    // A right button: a custom 50 by 30 point button with a yellow title in the 13-point system font.
    static std::shared_ptr<ui::Button> rightButton(ui::ViewController& screen, const std::string& title,
                                                   std::function<void()> action);
};

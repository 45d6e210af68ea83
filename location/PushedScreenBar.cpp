/*
 * Builds the navigation-bar parts of a pushed screen. The back button and the right title button
 * are each a custom button wrapped in a bar button item and set on the screen's navigation item;
 * each runs the closure it was given on touch up inside. tint colours the bar of the screen's
 * navigation controller and does nothing for a screen outside one.
 */
#include "location/PushedScreenBar.h"

#include "platform/gfx/Image.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

namespace {

// Set on the navigation controller's bar, which every screen in that controller shares, so it
// stays until something tints the bar again.
const ui::Color kBarColor = ui::Color::fromRGB255(117, 199, 67);

} // namespace

void PushedScreenBar::install(ui::ViewController& screen, std::function<void()> back) {
    auto button = std::make_shared<ui::Button>(ui::Rect{0, 0, 30, 30});
    button->setImage(gfx::Image::named("back_normal"));
    // The closure is moved into the action, so the button's action owns it and runs it on each
    // touch up inside.
    button->addAction(ui::ControlEventTouchUpInside, [back = std::move(back)](ui::Control&) { back(); });
    screen.navigationItem().setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(button));
}

void PushedScreenBar::tint(ui::ViewController& screen) {
    const auto navigation = screen.navigationController();
    // A screen not yet pushed has no bar to tint.
    if (!navigation)
        return;
    ui::NavigationBar& bar = navigation->navigationBar();
    bar.setBarTintColor(kBarColor);
    bar.setTintColor(ui::Color::white());
    bar.setTitleTextAttributes({ui::Color::white(), std::nullopt});
}

std::shared_ptr<ui::Button> PushedScreenBar::rightButton(ui::ViewController& screen, const std::string& title,
                                                         std::function<void()> action) {
    auto button = std::make_shared<ui::Button>(ui::Rect{0, 0, 50, 30});
    button->setTitle(title);
    button->setTitleColor(ui::Color::fromRGB255(255, 255, 0));
    button->titleLabel()->setFont(ui::Font::systemFont(13));
    button->addAction(ui::ControlEventTouchUpInside,
                      [action = std::move(action)](ui::Control&) { action(); });
    screen.navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(button));
    // Returned as well as placed on the bar, so the caller keeps a handle to the button.
    return button;
}

/*
 * Styles the navigation bar of a screen. `tint` recolours the bar of the screen's navigation
 * controller and makes its title white. `apply` tints, then installs an image back button.
 * `setRightButton` installs a titled right button. Both buttons run their closure on touch-up.
 */
#include "widgets/ScreenNavigationBar.h"

#include "platform/gfx/Font.h"
#include "platform/gfx/Image.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

void ScreenNavigationBar::tint(ui::ViewController& screen) {
    const auto navigation = screen.navigationController();
    // A screen outside a navigation stack has no bar, so nothing changes.
    if (!navigation)
        return;
    ui::NavigationBar& bar = navigation->navigationBar();
    bar.setBarTintColor(tintColor());
    // Only the title colour is changed; the bar's other title attributes are kept.
    ui::TitleTextAttributes attributes = bar.titleTextAttributes();
    attributes.foregroundColor = gfx::Color::white();
    bar.setTitleTextAttributes(attributes);
}

void ScreenNavigationBar::apply(ui::ViewController& screen, std::function<void()> back) {
    tint(screen);
    auto button = std::make_shared<ui::Button>(ui::Rect(0, 0, kBackButtonSide, kBackButtonSide));
    button->setImage(gfx::Image::named("back_normal"));
    // The screen owns its item, and the item owns this button, so a strong capture would make the
    // screen keep itself alive.
    std::weak_ptr<ui::ViewController> weakScreen = screen.weak_from_this();
    button->addAction(ui::ControlEventTouchUpInside, [weakScreen, back = std::move(back)](ui::Control&) {
        if (back) {
            // A given `back` replaces the pop entirely.
            back();
            return;
        }
        const auto shown = weakScreen.lock();
        // If the screen is gone or has left its stack, the tap does nothing.
        if (const auto navigation = shown ? shown->navigationController() : nullptr)
            navigation->popViewController(true);
    });
    screen.navigationItem().setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(button));
}

std::shared_ptr<ui::Button> ScreenNavigationBar::setRightButton(ui::ViewController& screen, const std::string& title,
                                                                std::function<void()> action) {
    auto button = std::make_shared<ui::Button>(ui::Rect(0, 0, kRightButtonWidth, kRightButtonHeight));
    button->setTitle(title);
    button->setTitleColor(gfx::Color::fromRGB255(255, 255, 0));
    button->titleLabel()->setFont(gfx::Font::systemFont(kRightButtonFontSize));
    button->addAction(ui::ControlEventTouchUpInside, [action = std::move(action)](ui::Control&) {
        if (action)
            action();
    });
    screen.navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(button));
    // The button is returned so the caller can change it later.
    return button;
}

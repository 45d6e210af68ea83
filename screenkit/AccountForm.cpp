/*
 * Builds the shared pieces of the account forms: a grey 15-point caption, a rounded text field
 * with a chosen keyboard and secure entry, and a titled action button. Each is returned as a new
 * view for the caller to place. followKeyboard moves a screen's view with the keyboard through
 * notification observers, topBelowRaisedBar computes where a raised form may start, and the toast
 * helpers show messages at one fixed offset.
 */
#include "screenkit/AccountForm.h"

#include "platform/core/NotificationCenter.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/kit/Toast.h"
#include "service/ServiceReply.h"

namespace AccountForm {

namespace {
constexpr double kToastOffset = 50;
// The bottom of the navigation bar under the status bar, and the room kept below it.
constexpr double kBarBottom = 64;
constexpr double kBelowBar = 8;
} // namespace

std::shared_ptr<ui::Label> caption(const gfx::Rect& frame, const std::string& text) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setText(text);
    label->setFont(ui::Font::systemFont(15));
    label->setTextColor(gfx::Color::fromRGB255(80, 80, 80));
    return label;
}

std::shared_ptr<ui::TextField> field(const gfx::Rect& frame, const std::string& placeholder,
                                     ui::KeyboardType keyboard, bool secure) {
    auto made = std::make_shared<ui::TextField>(frame);
    made->setPlaceholder(placeholder);
    made->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    made->setKeyboardType(keyboard);
    made->setSecureTextEntry(secure);
    return made;
}

std::shared_ptr<ui::Button> actionButton(const gfx::Rect& frame, const std::string& title) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(gfx::Color::white());
    // The dark grey is given to the disabled state, set over the white given first.
    button->setTitleColor(gfx::Color::fromRGB255(64, 64, 64), ui::ControlStateDisabled);
    button->setBackgroundImage(gfx::Image::named("login_button"));
    return button;
}

void followKeyboard(ui::ViewController& screen, double raisedY) {
    // The height is read once here, so each later move keeps the view as tall as it was at this
    // call.
    const double height = screen.view()->frame().height();
    // The closures hold the screen only weakly, so they do not keep it alive, and they do nothing
    // once it is gone.
    std::weak_ptr<ui::ViewController> weakScreen = screen.weak_from_this();
    const auto moveTo = [weakScreen, height](double y) {
        if (const auto shown = weakScreen.lock()) {
            const ui::Rect frame = shown->view()->frame();
            shown->view()->setFrame({frame.x(), y, frame.width(), height});
        }
    };
    auto& center = core::NotificationCenter::shared();
    // The view rises once the keyboard has shown, and drops back to y = 0 as the keyboard starts
    // to hide.
    center.addObserver(weakScreen, ui::Keyboard::kDidShowNotification,
                       [moveTo, raisedY](const core::Notification&) { moveTo(raisedY); });
    center.addObserver(weakScreen, ui::Keyboard::kWillHideNotification,
                       [moveTo](const core::Notification&) { moveTo(0.0); });
}

double topBelowRaisedBar(double raisedY) {
    // For raisedY = -100 this gives 64 + 100 + 8 = 172; once raised, that top sits at screen y 72,
    // 8 points below the bar.
    return kBarBottom - raisedY + kBelowBar;
}

void toast(const std::string& text, double seconds) {
    ui::kit::Toast::show(text, seconds, kToastOffset);
}

void toastMessage(const ServiceReply& reply) {
    toast(reply.shownMessage());
}

} // namespace AccountForm

/*
 * Shows one toast at a time in the key window. show records the request, then sizes a new label to
 * its wrapped text plus padding and centres it horizontally, bottomOffset above the window's
 * bottom. It replaces the previous toast, which is held weakly in a static, and schedules the new
 * one's removal after the duration. Requests with empty text or no key window are recorded but not
 * shown.
 */
#include "platform/ui/kit/Toast.h"

#include "platform/core/Timer.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainThread.h"
#include "platform/ui/Window.h"

namespace ui::kit {

namespace {
constexpr double kPadding = 10;
constexpr double kMaximumWidth = 280;

std::vector<Toast::Record>& records() {
    static std::vector<Toast::Record> shown;
    return shown;
}

// The toast on screen: a newer one takes its place rather than being drawn over it.
std::weak_ptr<View>& current() {
    static std::weak_ptr<View> showing;
    return showing;
}
} // namespace

Toast::Toast(const std::string& text) {
    setText(text);
    setFont(Font::systemFont(15));
    setTextColor(Color::white());
    setTextAlignment(TextAlignment::Center);
    // Zero lines lets the text wrap onto as many lines as it needs.
    setNumberOfLines(0);
    // Opaque, so that the screen beneath does not show through its text.
    setBackgroundColor(Color{0.25, 0.25, 0.25});
    layer().setCornerRadius(5);
    setClipsToBounds(true);
}

void Toast::show(const std::string& text, double duration, double bottomOffset) {
    assertMainThread();
    records().push_back({text, duration, bottomOffset});
    auto window = Application::shared().keyWindow();
    if (!window || text.empty()) {
        return;
    }
    auto toast = std::make_shared<Toast>(text);
    // The text wraps within 260 points, the 280 maximum less the padding on both sides. Text
    // measuring 200 by 18 gives a toast 220 by 38.
    const Size fitted = toast->font().sizeOfText(text, kMaximumWidth - 2 * kPadding, 0);
    const Rect area = window->bounds();
    const double width = fitted.width + 2 * kPadding;
    const double height = fitted.height + 2 * kPadding;
    // The toast's bottom edge sits bottomOffset above the window's bottom edge.
    toast->setFrame({(area.width() - width) / 2, area.height() - bottomOffset - height, width, height});
    if (const auto earlier = current().lock()) {
        earlier->removeFromSuperview();
    }
    window->addSubview(toast);
    current() = toast;
    // Weak, so the timer does not keep the toast alive.
    std::weak_ptr<View> weak = toast;
    core::Timer::scheduledTimer(duration, false, [weak](core::Timer&) {
        if (auto shownToast = weak.lock()) {
            shownToast->removeFromSuperview();
        }
    });
}

const std::vector<Toast::Record>& Toast::shown() {
    return records();
}

void Toast::clearShown() {
    records().clear();
}

} // namespace ui::kit

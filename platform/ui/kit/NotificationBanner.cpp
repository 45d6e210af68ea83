/*
 * Shows the in-app banner and keeps the record of shown banners. show first records the request,
 * even when there is no key window. It then builds a banner just above the window's top edge,
 * slides it down, and starts a one-shot timer. When the timer fires, the banner slides back up and
 * is removed once that animation completes. The timer and the completion hold the banner weakly,
 * so a banner nobody holds any more is skipped.
 */
#include "platform/ui/kit/NotificationBanner.h"

#include "platform/core/Timer.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MainThread.h"
#include "platform/ui/Window.h"

namespace ui::kit {

namespace {
std::vector<NotificationBanner::Record>& records() {
    // A function-local static is built on first use and shared by show, shown and clearShown.
    static std::vector<NotificationBanner::Record> shown;
    return shown;
}
} // namespace

NotificationBanner::NotificationBanner(const std::string& title, const std::string& detail,
                                       const std::string& imageName)
    : image_(std::make_shared<ImageView>(gfx::Image::named(imageName))), title_(std::make_shared<Label>()),
      detail_(std::make_shared<Label>()) {
    setBackgroundColor(Color::black(0.85));
    image_->layer().setCornerRadius(6);
    image_->setClipsToBounds(true);
    title_->setText(title);
    title_->setFont(Font::boldSystemFont(14));
    title_->setTextColor(Color::white());
    detail_->setText(detail);
    detail_->setFont(Font::systemFont(13));
    detail_->setTextColor(Color::white());
    addSubview(image_);
    addSubview(title_);
    addSubview(detail_);
}

void NotificationBanner::layoutSubviews() {
    const Rect area = bounds();
    image_->setFrame({10, 22, 30, 30});
    // Title and detail start 10 points past the picture's right edge at 40 and keep 10 points
    // clear on the right.
    title_->setFrame({50, 20, area.width() - 60, 18});
    detail_->setFrame({50, 38, area.width() - 60, 18});
}

void NotificationBanner::show(const std::string& title, const std::string& detail,
                              const std::string& imageName, double duration) {
    assertMainThread();
    // Recorded before the window check, so tests see every call even with no key window.
    records().push_back({title, detail, imageName, duration});
    auto window = Application::shared().keyWindow();
    if (!window)
        return;
    auto banner = std::make_shared<NotificationBanner>(title, detail, imageName);
    const double width = window->bounds().width();
    // Starts one full height above the window's top, out of sight, then animates to y 0.
    banner->setFrame({0, -kHeight, width, kHeight});
    window->addSubview(banner);
    View::animate(kSlideDuration, [&] { banner->setFrame({0, 0, width, kHeight}); });
    // Weak, so the pending timer does not keep the banner alive.
    std::weak_ptr<View> weak = banner;
    core::Timer::scheduledTimer(duration, false, [weak, width](core::Timer&) {
        auto shownBanner = weak.lock();
        if (!shownBanner)
            return;
        View::animate(
            kSlideDuration,
            [&] {
                shownBanner->setFrame({0, -kHeight, width, kHeight});
            },
            [weak](bool) {
                if (auto gone = weak.lock())
                    gone->removeFromSuperview();
            });
    });
}

const std::vector<NotificationBanner::Record>& NotificationBanner::shown() {
    return records();
}

void NotificationBanner::clearShown() {
    records().clear();
}

} // namespace ui::kit

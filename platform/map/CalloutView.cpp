/*
 * Builds a callout bubble from a title and an optional subtitle. make creates one centred label
 * per text, each measured within the padded width limit, then sizes the bubble to the widest label
 * and the sum of their heights. Finally it lays the labels out inside the padding, stacked one
 * under the other.
 */
#include "platform/map/CalloutView.h"

#include <algorithm>

namespace map {

namespace {
constexpr double kHorizontalPadding = 12;
constexpr double kVerticalPadding = 7;
} // namespace

CalloutView::CalloutView() {
    setBackgroundColor(ui::Color::white(0.95));
    layer().setCornerRadius(8);
    layer().setBorderWidth(0.5);
    layer().setBorderColor(ui::Color::lightGray());
    setUserInteractionEnabled(false);
}

std::shared_ptr<CalloutView> CalloutView::make(const std::string& title, const std::string& subtitle,
                                               double maximumWidth) {
    std::shared_ptr<CalloutView> callout(new CalloutView());
    // Clamped at 0: a maximumWidth of 20 leaves 20 - 24, so labels get no width rather than a
    // negative one.
    const double textLimit = std::max(0.0, maximumWidth - 2 * kHorizontalPadding);
    auto label = [&](const std::string& text, ui::Font font, ui::Color color) {
        auto made = std::make_shared<ui::Label>();
        made->setText(text);
        made->setFont(std::move(font));
        made->setTextColor(color);
        made->setTextAlignment(ui::TextAlignment::Center);
        // 100 points is the height offered for measuring.
        const ui::Size size = made->sizeThatFits({textLimit, 100});
        // Capped at textLimit in case the label measures wider than it was offered.
        made->setFrame({0, 0, std::min(size.width, textLimit), size.height});
        callout->addSubview(made);
        return made;
    };
    callout->titleLabel_ = label(title, ui::Font::boldSystemFont(16), ui::Color::black());
    if (!subtitle.empty()) {
        callout->subtitleLabel_ = label(subtitle, ui::Font::systemFont(12), ui::Color::darkGray());
    }

    // The bubble is as wide as the widest label and as tall as both stacked: a 80 by 19 title over
    // a 120 by 14 subtitle gives 144 by 47 with padding.
    double width = callout->titleLabel_->bounds().width();
    double height = callout->titleLabel_->bounds().height();
    if (callout->subtitleLabel_) {
        width = std::max(width, callout->subtitleLabel_->bounds().width());
        height += callout->subtitleLabel_->bounds().height();
    }
    callout->setBounds({0, 0, width + 2 * kHorizontalPadding, height + 2 * kVerticalPadding});
    // Both labels span the full inner width so that their centred texts line up.
    callout->titleLabel_->setFrame(
        {kHorizontalPadding, kVerticalPadding, width, callout->titleLabel_->bounds().height()});
    if (callout->subtitleLabel_) {
        // The subtitle starts where the title ends.
        callout->subtitleLabel_->setFrame({kHorizontalPadding, callout->titleLabel_->frame().maxY(), width,
                                           callout->subtitleLabel_->bounds().height()});
    }
    return callout;
}

} // namespace map

/*
 * Shows a scale as a label above a bar. make builds the fixed-size view with both parts, and
 * showScale picks a round distance that fits kMaximumBarLength and sizes the bar and text to it.
 * setOverPicture recolours both parts with one ink. The bar starts zero points wide, so nothing
 * shows until showScale first accepts a value.
 */
#include "platform/map/ScaleView.h"

#include "platform/core/Text.h"

#include <cmath>

namespace map {

namespace {
constexpr double kBarHeight = 3;
constexpr double kLabelHeight = 14;

// 1, 2 or 5 times a power of ten, not above the limit.
double roundDistanceAtMost(double limit) {
    // power is the largest power of ten not above limit. For example, with limit 730, floor(log10
    // 730) = 2 gives power 100, and 5 × 100 = 500 is the first step not above 730.
    const double power = std::pow(10.0, std::floor(std::log10(limit)));
    for (double step : {5.0, 2.0, 1.0}) {
        if (step * power <= limit) {
            return step * power;
        }
    }
    return power;
}

// Round distances are whole metres (the closest zoom shows a few metres) or whole kilometres.
std::string distanceText(double metres) {
    if (metres >= 1000) {
        return core::numberText(std::llround(metres / 1000)) + " km";
    }
    return core::numberText(std::llround(metres)) + " m";
}
} // namespace

ScaleView::ScaleView() {
    setUserInteractionEnabled(false);
}

std::shared_ptr<ScaleView> ScaleView::make() {
    std::shared_ptr<ScaleView> scale(new ScaleView());
    scale->setBounds({0, 0, kMaximumBarLength, kLabelHeight + kBarHeight});
    scale->label_ = std::make_shared<ui::Label>(ui::Rect{0, 0, kMaximumBarLength, kLabelHeight});
    scale->label_->setFont(ui::Font::systemFont(11));
    scale->label_->setTextColor(ui::Color::darkGray());
    scale->addSubview(scale->label_);
    scale->bar_ = std::make_shared<ui::View>(ui::Rect{0, kLabelHeight, 0, kBarHeight});
    scale->bar_->setBackgroundColor(ui::Color::darkGray());
    scale->addSubview(scale->bar_);
    return scale;
}

void ScaleView::showScale(double metresPerPoint) {
    // Writing the test as !(x > 0) turns away NaN as well as zero and negative values. A rejected
    // value leaves the last scale shown.
    if (!(metresPerPoint > 0) || !std::isfinite(metresPerPoint)) {
        return;
    }
    // For example, 3.7 metres per point allows 370 m across the bar. The round distance is 200 m,
    // so the bar is drawn 200 / 3.7 ≈ 54 points long and labelled "200 m".
    const double metres = roundDistanceAtMost(metresPerPoint * kMaximumBarLength);
    bar_->setFrame({0, kLabelHeight, metres / metresPerPoint, kBarHeight});
    label_->setText(distanceText(metres));
}

void ScaleView::setOverPicture(bool overPicture) {
    const ui::Color ink = overPicture ? ui::Color::white() : ui::Color::darkGray();
    label_->setTextColor(ink);
    bar_->setBackgroundColor(ink);
}

} // namespace map

/*
 * Sizes a label as a red pill around its text, or as a round dot of half the height when there is
 * no text, and centres it on another view's corner.
 */
#include "platform/ui/kit/BadgeView.h"

#include <algorithm>

namespace ui::kit {

BadgeView::BadgeView(std::string text) {
    // For "123" the width is max(18, 8 × 3 + 8) = 32; a single character stays at 18 and makes a
    // circle.
    const double width = text.empty() ? kHeight / 2 : std::max(kHeight, 8.0 * static_cast<double>(text.size()) + 8);
    const double height = text.empty() ? kHeight / 2 : kHeight;
    setText(std::move(text));
    setFrame({0, 0, width, height});
    setTextAlignment(TextAlignment::Center);
    setTextColor(Color::white());
    setFont(Font::systemFont(11));
    setBackgroundColor(Color{0.9, 0.1, 0.1, 1});
    layer().setCornerRadius(height / 2);
    setClipsToBounds(true);
}

void BadgeView::placeAtTopRightOf(const View& view) { setCenter({view.bounds().size.width, 0}); }

} // namespace ui::kit

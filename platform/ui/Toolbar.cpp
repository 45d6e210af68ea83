/*
 * Lays out a toolbar's items left to right. setItems swaps the item list, removes the views this
 * bar added before and adds each item's view as a subview, then runs layoutSubviews.
 * layoutSubviews makes two passes over the same items: the first measures every non-flexible item
 * and counts the flexible spaces, the second places the views. Each flexible space gets an equal
 * share of the width left after the margins, the item widths and the spacing. shown_ remembers
 * which views this bar attached, so a later setItems removes only those still attached here.
 */
#include "platform/ui/Toolbar.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Screen.h"

namespace ui {

Toolbar::Toolbar() = default;

Toolbar::Toolbar(const Rect& frame) : View(frame) {}

void Toolbar::setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool) {
    for (const auto& view : shown_) {
        // A shown view may have been moved to another superview since; only views still in this
        // bar are removed.
        if (view->superviewPointer() == this) {
            view->removeFromSuperview();
        }
    }
    shown_.clear();
    items_ = std::move(items);
    for (const auto& item : items_) {
        // Items without a view (the spaces) take part only in layout, through their system item
        // and width.
        if (auto view = item->view()) {
            shown_.push_back(view);
            addSubview(view);
        }
    }
    layoutSubviews();
}

Size Toolbar::sizeThatFits(Size) const {
    const double width = bounds().width() > 0 ? bounds().width() : Screen::shared().bounds().width();
    return {width, kHeight};
}

void Toolbar::layoutSubviews() {
    const double height = bounds().height();
    double fixed = 0;
    int flexible = 0;
    int spaced = 0;
    for (const auto& item : items_) {
        if (item->systemItem() == BarButtonSystemItem::FlexibleSpace) {
            ++flexible;
            continue;
        }
        // Fixed spaces count their own width; other items count their view's current frame width,
        // or zero without a view.
        fixed += item->systemItem() == BarButtonSystemItem::FixedSpace
                     ? item->width()
                     : (item->view() ? item->view()->frame().width() : 0);
        ++spaced;
    }
    // Example: a 320-wide bar with items 60, 100 and 60 wide and two flexible spaces: fixed 220,
    // spaced 3, gaps 16, spare 320 - 16 - 220 - 16 = 68, share 34; the items land at x 8, 110 and
    // 252, ending at 312, one margin from the edge.
    const double gaps = spaced > 1 ? (spaced - 1) * kItemSpacing : 0;
    // Clamped to zero, so when items overflow, flexible spaces add nothing and the last items run
    // past the right margin.
    const double spare = std::max(0.0, bounds().width() - 2 * kEdgeMargin - fixed - gaps);
    const double share = flexible > 0 ? spare / flexible : 0;
    double x = kEdgeMargin;
    bool first = true;
    for (const auto& item : items_) {
        if (item->systemItem() == BarButtonSystemItem::FlexibleSpace) {
            x += share;
            continue;
        }
        // Spacing goes only between non-flexible items; leading flexible spaces leave first true,
        // so no spacing is added before the first real item.
        if (!first) {
            x += kItemSpacing;
        }
        first = false;
        if (item->systemItem() == BarButtonSystemItem::FixedSpace) {
            x += item->width();
            continue;
        }
        if (auto view = item->view()) {
            const Size size = view->frame().size;
            // Each view keeps its size and is centred vertically in the bar.
            view->setFrame({x, (height - size.height) / 2, size.width, size.height});
            x += size.width;
        }
    }
}

} // namespace ui

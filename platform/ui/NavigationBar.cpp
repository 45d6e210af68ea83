/*
 * refresh rebuilds the bar from the top item: it detaches the views it last showed, gathers the
 * left views or a back button, the right views and the title view or label, styles the title and
 * back button, adds them and lays them out. layoutSubviews packs the left views from the left edge
 * and the right ones from the right edge, and centres the title.
 */
#include "platform/ui/NavigationBar.h"

#include "platform/core/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace ui {

namespace {
constexpr double kEdgeMargin = 8;
constexpr double kItemSpacing = 8;
} // namespace

// Spans the screen width just below the status bar; the mask keeps the width following the
// superview.
NavigationBar::NavigationBar()
    : View(Rect{0, kStatusBarHeight, Screen::shared().bounds().width(), kHeight}),
      titleLabel_(std::make_shared<Label>()), backButton_(std::make_shared<Button>(ButtonType::System)) {
    setAutoresizingMask(FlexibleWidth);
    titleLabel_->setFont(Font::boldSystemFont(17));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    backButton_->addAction(ControlEventTouchUpInside, [this](Control&) {
        if (onBack_) {
            onBack_();
        }
    });
}

void NavigationBar::setTintColor(std::optional<Color> color) {
    tintColor_ = color;
    refresh();
}

void NavigationBar::setTitleTextAttributes(TitleTextAttributes attributes) {
    titleAttributes_ = std::move(attributes);
    refresh();
}

void NavigationBar::setItems(std::vector<NavigationItem*> items) {
    items_ = std::move(items);
    refresh();
}

std::vector<std::shared_ptr<View>> NavigationBar::leftViews() const {
    std::vector<std::shared_ptr<View>> views;
    if (NavigationItem* top = topItem()) {
        for (const auto& item : top->leftBarButtonItems()) {
            if (auto view = item->view()) {
                views.push_back(view);
            }
        }
    }
    return views;
}

std::vector<std::shared_ptr<View>> NavigationBar::rightViews() const {
    std::vector<std::shared_ptr<View>> views;
    if (NavigationItem* top = topItem()) {
        for (const auto& item : top->rightBarButtonItems()) {
            if (auto view = item->view()) {
                views.push_back(view);
            }
        }
    }
    return views;
}

void NavigationBar::refresh() {
    for (const auto& view : shown_) {
        // Only views still inside this bar are detached; a view that has since moved to another
        // superview stays where it is.
        if (view->superviewPointer() == this) {
            view->removeFromSuperview();
        }
    }
    shown_.clear();
    NavigationItem* top = topItem();
    showingBack_ = false;
    if (top) {
        shown_ = leftViews();
        // The back button appears only when the top item has no left views, an item lies below it
        // and the top item does not hide it.
        if (shown_.empty() && backItem() && !top->hidesBackButton()) {
            const NavigationItem* back = backItem();
            // Title order: the lower item's back button title, else its title, else the localized
            // ui_back; for example, an empty back title and a title of Settings give "‹ Settings".
            const std::string title = !back->backButtonTitle().empty() ? back->backButtonTitle()
                                      : !back->title().empty()         ? back->title()
                                                                       : core::localized("ui_back");
            backButton_->setTitle("‹ " + title);
            backButton_->setFrame({0, 0, backButton_->sizeThatFits({}).width, 30});
            shown_.push_back(backButton_);
            showingBack_ = true;
        }
        for (const auto& view : rightViews()) {
            shown_.push_back(view);
        }
        titleLabel_->setText(top->title());
        // A custom title view takes the label's place, though the label still receives the text.
        shown_.push_back(top->titleView() ? top->titleView() : titleLabel_);
    }
    // These are applied even with no top item; unset attributes fall back to black and bold 17.
    titleLabel_->setTextColor(titleAttributes_.foregroundColor.value_or(Color::black()));
    titleLabel_->setFont(titleAttributes_.font.value_or(Font::boldSystemFont(17)));
    if (tintColor_) {
        backButton_->setTitleColor(*tintColor_);
    }
    for (const auto& view : shown_) {
        addSubview(view);
    }
    layoutSubviews();
}

void NavigationBar::layoutSubviews() {
    NavigationItem* top = topItem();
    if (!top) {
        return;
    }
    const double width = bounds().width();
    double left = kEdgeMargin;
    // While the back button shows, it stands in for the left views, which are empty in that case.
    auto lefts = showingBack_ ? std::vector<std::shared_ptr<View>>{backButton_} : leftViews();
    for (const auto& view : lefts) {
        const Size size = view->frame().size;
        // Each view keeps its size and is centred in the 44 points; a 30-high view sits at y 7.
        view->setFrame({left, (kHeight - size.height) / 2, size.width, size.height});
        left += size.width + kItemSpacing;
    }
    double right = width - kEdgeMargin;
    for (const auto& view : rightViews()) {
        const Size size = view->frame().size;
        // The right views are placed leftwards from the edge, so the first one is the rightmost.
        right -= size.width;
        view->setFrame({right, (kHeight - size.height) / 2, size.width, size.height});
        right -= kItemSpacing;
    }
    if (const auto& custom = top->titleView()) {
        const Size size = custom->frame().size;
        custom->setFrame({(width - size.width) / 2, (kHeight - size.height) / 2, size.width, size.height});
    } else {
        titleLabel_->setFrame(titleFrame(left, right));
    }
}

Rect NavigationBar::titleFrame(double left, double right) const {
    // Centred on the bar while that leaves it clear of the items; a longer title moves towards the
    // side with more room, and only one longer than all the room between the items is cut.
    const double width = bounds().width();
    const double side = std::max(left, width - right);
    const double centred = std::max(0.0, width - 2 * side);
    const double needed = titleLabel_->font().sizeOfText(titleLabel_->text()).width;
    // Example: width 320, one 44-wide left item (left 60) and no right items (right 312) give side
    // 60 and centred 200; a 150-wide title gets {60, 0, 200, 44}.
    if (needed <= centred) {
        return {side, 0, centred, kHeight};
    }
    const double room = std::max(0.0, right - left);
    // A 240-wide title: room 252, x = max(60, min(40, 72)) = 60, giving {60, 0, 240, 44}; a
    // 300-wide title is cut to 252.
    const double shown = std::min(needed, room);
    const double x = std::max(left, std::min((width - shown) / 2, right - shown));
    return {x, 0, shown, kHeight};
}

} // namespace ui

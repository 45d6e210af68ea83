#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <optional>
#include <vector>

namespace ui {

class Button;
class Label;
class NavigationItem;

enum class BarStyle { Default, Black };

struct TitleTextAttributes {
    std::optional<Color> foregroundColor;
    std::optional<Font> font;
};

// The bar across the top of a navigation controller, 44 points high below the status bar. It shows
// the top item: the left items (or a back button to the item below), the title and the right items.
class NavigationBar : public View {
public:
    static constexpr double kHeight = 44;
    static constexpr double kStatusBarHeight = 20;

    NavigationBar();

    // The colour of the items' titles.
    std::optional<Color> tintColor() const { return tintColor_; }
    void setTintColor(std::optional<Color> color);
    // The bar's own background colour.
    std::optional<Color> barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::optional<Color> color) { barTintColor_ = color; }
    const TitleTextAttributes& titleTextAttributes() const { return titleAttributes_; }
    void setTitleTextAttributes(TitleTextAttributes attributes);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent) { translucent_ = translucent; }
    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle style) { barStyle_ = style; }

    // The items from the bottom of the stack to the top; the bar shows the last.
    void setItems(std::vector<NavigationItem*> items);
    NavigationItem* topItem() const { return items_.empty() ? nullptr : items_.back(); }
    NavigationItem* backItem() const { return items_.size() < 2 ? nullptr : items_[items_.size() - 2]; }
    // What the back button does (the navigation controller pops).
    void setOnBack(std::function<void()> onBack) { onBack_ = std::move(onBack); }

    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    // The back button while one is shown.
    std::shared_ptr<Button> backButton() const { return showingBack_ ? backButton_ : nullptr; }
    // Rebuilds the shown views from the top item.
    void refresh();

    void layoutSubviews() override;

private:
    std::vector<std::shared_ptr<View>> leftViews() const;
    std::vector<std::shared_ptr<View>> rightViews() const;
    // The title label's frame between the left items, which end at left, and the right ones, which
    // begin at right.
    Rect titleFrame(double left, double right) const;

    std::optional<Color> tintColor_;
    std::optional<Color> barTintColor_;
    TitleTextAttributes titleAttributes_;
    bool translucent_ = true;
    BarStyle barStyle_ = BarStyle::Default;
    std::vector<NavigationItem*> items_;
    std::function<void()> onBack_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Button> backButton_;
    bool showingBack_ = false;
    std::vector<std::shared_ptr<View>> shown_;
};

} // namespace ui

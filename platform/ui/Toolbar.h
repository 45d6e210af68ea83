#pragma once

#include "platform/ui/NavigationBar.h"

#include <memory>
#include <vector>

namespace ui {

class BarButtonItem;

// A bar of items, left to right: buttons and custom views keep their widths, fixed spaces take
// theirs, flexible spaces share what is left.
class Toolbar : public View {
public:
    static constexpr double kHeight = 44;
    // With these, the picker sheet's Cancel, 181-point title and Done fit a 320-point bar.
    static constexpr double kEdgeMargin = 8;
    static constexpr double kItemSpacing = 8;

    Toolbar();
    explicit Toolbar(const Rect& frame);

    const std::vector<std::shared_ptr<BarButtonItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);
    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle style) { barStyle_ = style; }
    std::optional<Color> tintColor() const { return tintColor_; }
    void setTintColor(std::optional<Color> color) { tintColor_ = color; }
    std::optional<Color> barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::optional<Color> color) { barTintColor_ = color; }
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent) { translucent_ = translucent; }

    // As wide as it is (the screen's width when it has none yet), 44 high.
    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;

private:
    std::vector<std::shared_ptr<BarButtonItem>> items_;
    std::vector<std::shared_ptr<View>> shown_;
    BarStyle barStyle_ = BarStyle::Default;
    std::optional<Color> tintColor_;
    std::optional<Color> barTintColor_;
    bool translucent_ = true;
};

} // namespace ui

#pragma once

#include "platform/ui/View.h"

#include <string>

namespace ui {
class Label;
}

namespace ui::kit {

// A dark rounded box with a turning circle and a title, centred over a view while it waits; it
// takes the touches of the view it covers.
class LoadingOverlay : public View {
public:
    static constexpr double kBoxSize = 100;

    static std::shared_ptr<LoadingOverlay> showInView(const std::shared_ptr<View>& view,
                                                      const std::string& title);
    // Removes the overlay of the view; answers whether there was one.
    static bool hideFromView(const View& view);
    static std::shared_ptr<LoadingOverlay> overlayForView(const View& view);

    explicit LoadingOverlay(const std::string& title);

    const std::string& title() const;
    void layoutSubviews() override;

private:
    std::shared_ptr<View> box_;
    std::shared_ptr<View> circle_;
    std::shared_ptr<Label> titleLabel_;
};

} // namespace ui::kit

#pragma once

#include "platform/ui/Label.h"

#include <string>

namespace ui::kit {

// A small red count on the corner of another view; without text it is a plain dot.
class BadgeView : public Label {
public:
    static constexpr double kHeight = 18;

    explicit BadgeView(std::string text);
    // Centres the badge on the view's top-right corner (in the view's own coordinates).
    void placeAtTopRightOf(const View& view);
};

} // namespace ui::kit

#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

// The status box a screen lays over its view while it waits for something outside the phone: a
// background picture, an animated icon and its text, across the middle of the screen, 120 points
// high. A text too long for one line wraps to as many as it needs (the box grows when they do not
// fit). It is made, found and removed only through the class operations; it stays until hidden.
class StatusHUDView : public ui::View {
public:
    static constexpr double kHeight = 120;
    static constexpr double kSideMargin = 30;
    static constexpr double kIconCycle = 0.8; // seconds per turn of the eight frames

    // Adds a new box as the last subview of the view and answers it. The time and the animation
    // flag have no effect: the box shows at once and stays.
    static std::shared_ptr<StatusHUDView>
    setOnViewWithTitleAndTimeWithTypeAnimated(const std::shared_ptr<ui::View>& view, const std::string& title,
                                              float time, const std::string& type, bool animated);
    // Removes the topmost box of the view; answers whether there was one.
    static bool hideFromViewAnimated(const ui::View& view, bool animated);
    // The last direct subview of the view that is a box, if any.
    static std::shared_ptr<StatusHUDView> HUDForView(const ui::View& view);

    StatusHUDView(const std::string& title, const std::string& type);
};

#pragma once

#include "platform/ui/Types.h"

#include <memory>
#include <vector>

namespace ui {

class View;

// One finger on the screen, from touch-down to lift-off; locations are kept in window coordinates.
class Touch {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };

    Touch(std::shared_ptr<View> view, Point windowLocation, double timestamp, int tapCount);

    Phase phase() const { return phase_; }
    // The view the touch went down in (kept alive while the touch lasts).
    const std::shared_ptr<View>& view() const { return view_; }
    double timestamp() const { return timestamp_; }
    int tapCount() const { return tapCount_; }

    // In the view's coordinates; a null view means the window's.
    Point locationInView(const View* view) const;
    Point previousLocationInView(const View* view) const;
    Point windowLocation() const { return location_; }
    Point previousWindowLocation() const { return previous_; }

    // For the window that dispatches it.
    void update(Phase phase, Point windowLocation, double timestamp);

private:
    std::shared_ptr<View> view_;
    Phase phase_ = Phase::Began;
    Point location_;
    Point previous_;
    double timestamp_;
    int tapCount_;
};

using Touches = std::vector<std::shared_ptr<Touch>>;

} // namespace ui

#pragma once

#include "platform/ui/View.h"

// The small busy indicator of two filled circles on top of each other, each growing from nothing
// to full size and back, the second a fixed delay behind the first. Stopped it is hidden and empty;
// started it is shown with the two circles.
class PulseSpinnerView : public ui::View {
public:
    static constexpr double kDefaultRadius = 20.0;
    static constexpr double kDefaultDelay = 1.0;
    static constexpr double kDefaultDuration = 1.0;

    PulseSpinnerView();
    // The defaults apply here too, so the frame's size becomes 2 · radius square.
    explicit PulseSpinnerView(const ui::Rect& frame);

    ui::Color bounceColor() const { return bounceColor_; }
    void setBounceColor(ui::Color color) { bounceColor_ = color; }
    double radius() const { return radius_; }
    // Resizes the view to 2 · radius square at once, keeping its origin; running circles keep theirs.
    void setRadius(double radius);
    double delay() const { return delay_; }
    void setDelay(double delay) { delay_ = delay; }
    double duration() const { return duration_; }
    void setDuration(double duration) { duration_ = duration; }
    bool isAnimating() const { return animating_; }

    void startAnimating();
    void stopAnimating();

private:
    void setupDefaults();
    std::shared_ptr<ui::View> makeCircle(int index) const;

    ui::Color bounceColor_;
    double radius_ = kDefaultRadius;
    double delay_ = kDefaultDelay;
    double duration_ = kDefaultDuration;
    bool animating_ = false;
};

#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace ui {

// A thin bar filled from the left to its progress, 0 to 1 (clamped); a value not finite is ignored.
// An animated change moves the fill over kAnimationDuration (its end state is the model at once).
class ProgressView : public View {
public:
    static constexpr double kHeight = 2;
    static constexpr double kAnimationDuration = 0.25;

    ProgressView();
    explicit ProgressView(const Rect& frame);

    float progress() const { return progress_; }
    void setProgress(float progress, bool animated = false);
    // Whether the last change that took effect was animated.
    bool lastChangeAnimated() const { return lastAnimated_; }
    Color progressTintColor() const { return progressTint_; }
    void setProgressTintColor(Color color);
    Color trackTintColor() const { return trackTint_; }
    void setTrackTintColor(Color color);

    void layoutSubviews() override;

private:
    void placeFill();

    float progress_ = 0;
    bool lastAnimated_ = false;
    Color progressTint_ = kSystemTint;
    Color trackTint_ = Color::fromRGB255(183, 183, 183);
    std::shared_ptr<View> fill_;
};

} // namespace ui

#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace ui {

// Recognises a drag: it begins on the first movement of at least minimumMovement points (1 by
// default, so that small synthetic drags report too) and reports every further movement.
class PanGestureRecognizer : public GestureRecognizer {
public:
    // The movement since the start or the last setTranslation, in the view's coordinates
    // (null: the window's).
    Point translationInView(const View* view) const;
    void setTranslation(Point translation, const View* view);
    // Points per second of the last movement.
    Point velocityInView(const View* view) const;

    double minimumMovement() const { return minimumMovement_; }
    void setMinimumMovement(double points) { minimumMovement_ = points; }
    std::size_t minimumNumberOfTouches() const { return minimumTouches_; }
    void setMinimumNumberOfTouches(std::size_t touches) {
        minimumTouches_ = std::max<std::size_t>(1, touches);
    }
    std::size_t maximumNumberOfTouches() const { return maximumTouches_; }
    void setMaximumNumberOfTouches(std::size_t touches) { maximumTouches_ = touches; }

protected:
    void began(const Touches& touches) override;
    void moved(const Touches& touches) override;
    void ended(const Touches& touches) override;
    void didReset() override;

private:
    Point toWindowVector(Point vector, const View* view) const;

    double minimumMovement_ = 1;
    std::size_t minimumTouches_ = 1;
    std::size_t maximumTouches_ = 10;
    Point start_;
    Point current_;
    Point velocity_;
    double lastTime_ = 0;
};

} // namespace ui

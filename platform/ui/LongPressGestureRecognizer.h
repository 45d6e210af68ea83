#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace core {
class Timer;
}

namespace ui {

// Recognises a finger held still (within allowableMovement) for minimumPressDuration seconds; it
// then reports each movement and the lift-off.
class LongPressGestureRecognizer : public GestureRecognizer {
public:
    ~LongPressGestureRecognizer() override;

    double minimumPressDuration() const { return minimumPressDuration_; }
    void setMinimumPressDuration(double seconds) { minimumPressDuration_ = seconds; }
    double allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(double points) { allowableMovement_ = points; }

protected:
    void began(const Touches& touches) override;
    void moved(const Touches& touches) override;
    void ended(const Touches& touches) override;
    void didReset() override;

private:
    void stopTimer();

    double minimumPressDuration_ = 0.5;
    double allowableMovement_ = 10;
    Point start_;
    std::shared_ptr<core::Timer> timer_;
};

} // namespace ui

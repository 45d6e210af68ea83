#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace core {
class Timer;
}

namespace ui {

// Recognises one or more taps that stay within 10 points of where they went down. A tap on a
// control is the control's: a tap recogniser on a superview does not take it.
class TapGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double kAllowableMovement = 10;
    static constexpr double kMultiTapInterval = 0.35;

    ~TapGestureRecognizer() override;

    int numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(int taps) { tapsRequired_ = std::max(1, taps); }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = std::max(1, touches); }

protected:
    void began(const Touches& touches) override;
    void moved(const Touches& touches) override;
    void ended(const Touches& touches) override;
    void didReset() override;

private:
    void stopWaiting();

    int tapsRequired_ = 1;
    int touchesRequired_ = 1;
    int taps_ = 0;
    std::size_t mostTouches_ = 0;
    Point start_;
    std::shared_ptr<core::Timer> waitForNextTap_;
};

} // namespace ui

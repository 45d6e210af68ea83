#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace ui {

// Recognises two fingers moving apart or together; scale() is the ratio of their distance to the
// distance when the scale was last set (1 at the start).
class PinchGestureRecognizer : public GestureRecognizer {
public:
    double scale() const;
    void setScale(double scale);

protected:
    void began(const Touches& touches) override;
    void moved(const Touches& touches) override;
    void ended(const Touches& touches) override;
    void didReset() override;

private:
    double distance() const;

    double scaleAtReference_ = 1;
    double referenceDistance_ = 0;
    double lastDistance_ = 0;
};

} // namespace ui

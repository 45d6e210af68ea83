#pragma once

#include "platform/ui/Types.h"

namespace ui {

// The phone's screen: 320 by 568 points at scale 2 unless a test or the host sets another.
class Screen {
public:
    static Screen& shared();

    Rect bounds() const { return {0, 0, size_.width, size_.height}; }
    double scale() const { return scale_; }

    void setSize(Size size) { size_ = size; }
    void setScale(double scale) { scale_ = scale; }
    void reset() { *this = Screen(); }

private:
    Size size_{320, 568};
    double scale_ = 2.0;
};

} // namespace ui

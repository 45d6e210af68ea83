#pragma once

#include "platform/ui/Control.h"

namespace ui {

// An on/off switch, 51 by 31 points; a tap turns it over and sends ValueChanged.
class Switch : public Control {
public:
    static constexpr Size kSize{51, 31};

    Switch();
    explicit Switch(const Rect& frame);

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);
    Color onTintColor() const { return onTint_; }
    void setOnTintColor(Color color) { onTint_ = color; }
    void setFrame(const Rect& frame) override;

protected:
    void didTapInside() override;

private:
    bool on_ = false;
    Color onTint_ = Color::fromRGB255(76, 217, 100);
};

} // namespace ui

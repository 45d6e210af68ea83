/*
 * Keeps an on/off flag in a control whose frame size is always forced to kSize; each tap inside
 * flips the flag and sends ValueChanged.
 */
#include "platform/ui/Switch.h"

namespace ui {

Switch::Switch() : Switch(Rect{}) {}

Switch::Switch(const Rect& frame) {
    Switch::setFrame(frame);
}

void Switch::setFrame(const Rect& frame) {
    Control::setFrame({frame.origin, kSize});
}

void Switch::setOn(bool on, bool) {
    on_ = on;
}

void Switch::didTapInside() {
    on_ = !on_;
    sendActionsForControlEvents(ControlEventValueChanged);
}

} // namespace ui

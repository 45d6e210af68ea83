/*
 * Labels refuse touches from construction and measure their text on one line, or wrapped to the
 * offered width otherwise.
 */
#include "platform/ui/Label.h"

namespace ui {

Label::Label() {
    setUserInteractionEnabled(false);
}

Label::Label(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
}

Size Label::sizeThatFits(Size size) const {
    return lines_ == 1 ? font_.sizeOfText(text_) : font_.sizeOfText(text_, size.width, lines_);
}

} // namespace ui

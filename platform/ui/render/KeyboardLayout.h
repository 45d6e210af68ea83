#pragma once

#include "platform/ui/Keyboard.h"
#include "platform/ui/Types.h"

#include <string>
#include <vector>

namespace ui::render {

// One key of the on-screen keyboard, where it stands in the keyboard's frame.
struct KeyboardKey {
    Rect frame;
    std::string label;
    // The letters under a pad's digit ("ABC"); empty elsewhere.
    std::string caption;
    double fontSize = 20;
    // Shift, delete, the mode keys and return: grey where the others are white.
    bool function = false;
};

// The keys a person sees for the kind of keyboard a field asks for: a pad of digits for the number,
// decimal and phone pads; digits and punctuation for numbers and punctuation; the letters for every
// other kind.
std::vector<KeyboardKey> keyboardKeys(KeyboardType type, const Rect& frame);

} // namespace ui::render

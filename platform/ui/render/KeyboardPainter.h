#pragma once

#include "platform/ui/Keyboard.h"
#include "platform/ui/Types.h"

typedef struct _cairo cairo_t;

namespace ui::render {

// The on-screen keyboard in its frame with the keys of its kind (KeyboardLayout.h), as a person sees
// it while a field has the keyboard (typing itself comes from the desktop's keyboard).
void paintKeyboard(cairo_t* cr, const Rect& frame, KeyboardType type);

} // namespace ui::render

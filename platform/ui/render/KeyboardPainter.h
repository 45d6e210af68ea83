#pragma once

#include "platform/ui/Types.h"

typedef struct _cairo cairo_t;

namespace ui::render {

// The on-screen keyboard in its frame: rows of letter keys over the space bar, as a person sees
// it while a field has the keyboard (typing itself comes from the desktop's keyboard).
void paintKeyboard(cairo_t* cr, const Rect& frame);

} // namespace ui::render

#pragma once

#include "platform/ui/View.h"

#include <string>
#include <vector>

namespace ui::render {

// A label whose text the renderer draws cut (with an ellipsis or lines left out): the room its
// frame gives and what the whole text needs in the font that draws it.
struct CutText {
    const View* view = nullptr;
    std::string text;
    Size room;
    Size needed;
};

// The labels of the visible tree under the root (button titles too) that do not show their whole
// text, measured by pango as they are drawn. Lays the tree out first, as a picture of it would.
std::vector<CutText> cutTexts(View& root);

} // namespace ui::render

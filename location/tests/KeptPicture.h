#pragma once

#include <string>

namespace ui {
class View;
}

// Writes a picture of the view into the test output folder, as the name with ".png".
void keepPicture(ui::View& view, const std::string& name);

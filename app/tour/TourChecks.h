#pragma once

#include <string>
#include <vector>

namespace ui {
class Window;
}

// What the screenshot checks find on the window as it shows now, one sentence each; none when the
// picture passes.
std::vector<std::string> screenFindings(ui::Window& window);

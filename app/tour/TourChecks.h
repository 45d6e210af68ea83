#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ui {
class View;
class Window;
} // namespace ui

// What the screenshot checks find on the window as it shows now, one sentence each; none when the
// picture passes.
std::vector<std::string> screenFindings(ui::Window& window);

// Whether the window's picture, as drawn now, shows the view: a tenth of the pixels of its frame
// or more differ from the picture drawn without it. What a step claims to be visible is checked
// so, in its picture, not by the view's state (a spinner that runs may be drawn at scale 0).
bool drawnInPicture(ui::Window& window, ui::View& view);

// The texts the window shows (labels, fields' texts and placeholders), as drawn.
std::vector<std::string> shownTexts(ui::Window& window);

// The toasts on the window now.
std::vector<std::weak_ptr<ui::View>> toastsShown(ui::Window& window);
// The toasts on the window that were there already when the screen shown was opened: another
// screen raised them, and they tell of what happened there. One sentence each.
std::vector<std::string> strayToastFindings(ui::Window& window,
                                            const std::vector<std::weak_ptr<ui::View>>& raisedBefore);

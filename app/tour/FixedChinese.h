#pragma once

#include <string>
#include <vector>

namespace ui {
class Window;
}

// The Chinese a screen shows whatever the language, because its design fixes it there: exact texts
// (a whole label, or the fixed part of one beside a value, as "来源: " before a photo's source), and
// on the home screen the dates of its "y年M月d日" form. Each is shown as it is on its own screen
// only: anywhere else it is a text in the wrong script.
struct FixedChinese {
    std::vector<std::string> texts;
    bool chineseDates = false;
};

// What the screens shown in the window fix: the top screen of each navigation stack, what it
// presents, and the home screen beneath the root container.
FixedChinese fixedChineseShownIn(const ui::Window& window);
